// Portals: lighting a frame and what the player sees and hears when it lights or does not.
#include <algorithm>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

namespace {

// What lighting each kind of frame says and does; the realm frame has its own, below.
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
    mark_save_dirty();
}

bool Main::_aims_at_unlit_realm_frame() const {
    return current_hit.hit && current_hit.id == Blocks::REINFORCED_DEEPSLATE &&
           PortalFrames::unlit_frame_at(*world, PortalFrames::REALM, current_hit.pos);
}

void Main::_light_realm_frame() {
    PortalLit lit = PortalFrames::try_ignite(*world, PortalFrames::REALM, current_hit.pos);
    if (lit.ok) _show_realm_portal_lit(lit.center);
}

// The ancient city's gate and a frame built anywhere light alike.
void Main::_show_realm_portal_lit(glm::vec3 centre) {
    entities->spawn_portal_fx(PortalGlow::Realm, centre);
    audio->play_sfx("portal_ignite");
    audio->play_sfx("victory");
    audio->buzz(180);
    shake = std::max(shake, 0.6f);
    mark_save_dirty();
    _notify(
        "⛰️ "
        "轰隆——！远古山界传送门激活啦！走进彩光光幕即可穿越到『山界 "
        "· "
        "山海大陆』！");
}
