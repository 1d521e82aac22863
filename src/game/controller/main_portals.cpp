// Portals: lighting a frame and what the player sees and hears when it lights or does not.
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"

namespace {

// What lighting each kind of frame says and does; the realm frame is lit by the ancient city.
struct PortalFeedback {
    const PortalFrameKind* kind;
    PortalGlow glow;
    int buzz_ms;
    float shake;
    const char* lit_toast;
    const char* unsealed_toast;
};

const PortalFeedback FEEDBACK[] = {
    {&PortalFrames::NETHER, PortalGlow::Nether, 140, 0.45f,
     "🟣 嗡——！地狱传送门激活啦！走进紫色光幕就能穿越到下界堡垒！",
     "🟣 黑曜石门框还没封好口哦！搭成 4宽×5高 "
     "的空心门框，再用打火石点一下就能开启地狱门！"},
    {&PortalFrames::AETHER, PortalGlow::Aether, 130, 0.4f,
     "☁️ "
     "嗡——！天堂传送门点亮啦！走进天蓝色光幕就能飞向云端天境！",
     "☁️ 萤石门框还没封好口哦！用『萤石』搭成 4宽×5高 "
     "的空心门框，再拿『水桶』倒水就能开启天堂门！"},
};

const PortalFeedback& feedback_of(const PortalFrameKind& kind) {
    for (const PortalFeedback& f : FEEDBACK)
        if (f.kind == &kind) return f;
    return FEEDBACK[0];
}

}  // namespace

void Main::_light_portal(const PortalFrameKind& kind, glm::ivec3 cell) {
    PortalLit lit = PortalFrames::try_ignite(*world, kind, cell);
    if (!lit.ok) return _notify(feedback_of(kind).unsealed_toast);
    _show_portal_lit(kind, lit);
}

void Main::_show_portal_lit(const PortalFrameKind& kind, const PortalLit& lit) {
    const PortalFeedback& f = feedback_of(kind);
    // Relighting a lit frame adds no cells, and no second light on top of the first.
    if (lit.new_cells > 0) entities->spawn_portal_fx(f.glow, lit.center);
    audio->play_sfx("portal_ignite");
    audio->buzz(f.buzz_ms);
    shake = f.shake;
    _notify(f.lit_toast);
    _mark_save_dirty();
}
