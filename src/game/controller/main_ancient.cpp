// The ancient city: what its sculk sensors hear of the player, what the alarm and the warden
// report back, and the warden's defeat.
#include <algorithm>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

namespace {

using Noise = AncientCityMgr::Noise;

constexpr float STEP_PERIOD = 0.65f;  // a footstep the sensors may hear, while walking
constexpr Color CYAN = Color::hex(0x26f0ff), SENSOR_CYAN = Color::hex(0x26e8f0);
constexpr Color PALE_CYAN = Color::hex(0x80faff);

// How each shriek sounds and shows; the third summons the warden.
struct ShriekFeedback {
    const char* event;
    int buzz_ms;
    float shake;
    Color color;
    int particles;
    const char* toast;
};

const ShriekFeedback SHRIEKS[] = {
    {"shriek_1", 65, 0.25f, PALE_CYAN, 22,
     "⚠️ 幽匿尖啸体响了！(1/3) "
     "走在蓝色羊毛上或点『潜行静音』就不会惊动它！"},
    {"shriek_2", 95, 0.4f, CYAN, 28,
     "⚠️ 地底传来咚咚的心跳声！(2/3) "
     "再吵醒一次，监守者就要钻出来啦！"},
    {"summon_warden", 150, 0.65f, CYAN, 36,
     "👹 咚咚咚！远古城市监守者破土而出！快扔『雪球』引开它，或者拿圣剑打败它！"},
};

}  // namespace

void Main::_start_ancient_alarm() {
    ancient_city.reset();
    _step_sound_t = 0.0f;
}

bool Main::_quiet_underfoot() const {
    int below = world->get_block(WorldData::cell_of(ppos.x), WorldData::cell_of(ppos.y - 0.15f),
                                 WorldData::cell_of(ppos.z));
    return sneaking || Blocks::is_wool(below);
}

void Main::_emit_ancient_sound(glm::vec3 at, Noise noise) {
    if (realm != Realm::ANCIENT) return;
    ancient_city.emit_sound(*world, at, noise, [this](const std::string& name, glm::vec3 p) {
        _on_ancient_event(name, p);
    });
}

void Main::_count_ancient_steps(float dt, bool walking) {
    if (realm != Realm::ANCIENT || !walking || _quiet_underfoot()) {
        _step_sound_t = 0.0f;
        return;
    }
    _step_sound_t += dt;
    if (_step_sound_t < STEP_PERIOD) return;
    _step_sound_t = 0.0f;
    _emit_ancient_sound(ppos, Noise::Step);
}

void Main::_on_ancient_event(const std::string& name, glm::vec3 at) {
    Warden& warden = entities->warden;
    if (name == "sensor_ping") {
        audio->play_sfx("sculk_ping");
        entities->spawn_particles(at, SENSOR_CYAN, 12);
        return;
    }
    if (name == "snowball_lure") {
        if (!warden.active) return;
        entities->alert_warden(at, true);
        return _notify("❄️ 声东击西成功！监守者被雪球声音引走啦！");
    }
    if (name == "warden_hear") return entities->alert_warden(at, false);
    for (const ShriekFeedback& f : SHRIEKS) {
        if (name != f.event) continue;
        audio->play_sfx("sculk_shriek");
        audio->buzz(f.buzz_ms);
        shake = std::max(shake, f.shake);
        entities->spawn_particles(at, f.color, f.particles);
        if (name != "summon_warden") return _notify(f.toast);
        // A third shriek while it is already up sounds the same but calls no second warden.
        audio->play_sfx("warden_hb");
        if (!warden.active && entities->summon_warden(at)) _notify(f.toast);
        return;
    }
    _platform.log("no handler for ancient city event " + name);
}

void Main::_on_warden_defeated(const char* toast) {
    progress.ancient_warden_defeated = true;
    ancient_city.calm();
    _mark_save_dirty();
    audio->play_sfx("victory");
    audio->buzz(150);
    _notify(toast);
}
