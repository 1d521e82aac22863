// The ancient city: what its sculk sensors hear of the player, what the alarm and the warden
// report back, and the warden's defeat.

#include <glm/geometric.hpp>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"

namespace {

using Noise = AncientCityMgr::Noise;

constexpr float STEP_PERIOD = 0.65f;  // a footstep the sensors may hear, while walking
constexpr float ALTAR_REACH = 4.8f;
constexpr int MONUMENT_FRONT_Z = 64;  // aiming at its reinforced deepslate from here on counts
constexpr glm::vec3 REALM_PORTAL_CENTRE{64.5f, 19.5f, 66.5f};
}  // namespace

void Main::_start_ancient_alarm() {
    ancient_city.reset();
    _step_sound_t = 0.0f;
}

bool Main::_quiet_underfoot(glm::vec3 feet) const {
    int below = world->get_block(WorldData::cell_of(feet.x), WorldData::cell_of(feet.y - 0.15f),
                                 WorldData::cell_of(feet.z));
    return motion.state.sneaking || Blocks::is_wool(below);
}

void Main::emit_ancient_sound(glm::vec3 at, Noise noise) {
    if (realm != Realm::ANCIENT) return;
    ancient_city.emit_sound(*world, at, noise, [this](const std::string& name, glm::vec3 p) {
        _on_ancient_event(name, p);
    });
}

void Main::_count_ancient_steps(float dt, bool walking) {
    if (realm != Realm::ANCIENT || !walking || _quiet_underfoot(motion.state.feet)) {
        _step_sound_t = 0.0f;
        return;
    }
    _step_sound_t += dt;
    if (_step_sound_t < STEP_PERIOD) return;
    _step_sound_t = 0.0f;
    emit_ancient_sound(motion.state.feet, Noise::Step);
}

// The alarm's events have their rows in the game events' table.
void Main::_on_ancient_event(const std::string& name, glm::vec3 at) {
    fire_game_event(GameEvent{name, at, 0, ""});
}

void Main::_on_snowball_land(const GameEvent&) {
    emit_ancient_sound(entities->last_snowball_pos(), Noise::Snowball);
}

void Main::_on_snowball_lure(const GameEvent& e) {
    if (!entities->warden.active) return;
    entities->alert_warden(e.pos, true);
    _notify("❄️ 声东击西成功！监守者被雪球声音引走啦！");
}

void Main::_on_warden_hear(const GameEvent& e) {
    entities->alert_warden(e.pos, false);
}

// A third shriek while the warden is already up sounds the same but calls no second one.
void Main::_on_summon_warden(const GameEvent& e) {
    if (entities->warden.active || !entities->summon_warden(e.pos)) return;
    _notify("👹 咚咚咚！远古城市监守者破土而出！快扔『雪球』引开它，或者拿圣剑打败它！");
}

bool Main::_at_ancient_altar() const {
    if (realm != Realm::ANCIENT || progress.ancient_portal_lit) return false;
    if (glm::distance(motion.state.feet, ancient_city::ALTAR_POS) < ALTAR_REACH) return true;
    return current_hit.hit && current_hit.id == Blocks::REINFORCED_DEEPSLATE &&
           current_hit.pos.z >= MONUMENT_FRONT_Z;
}

void Main::_light_ancient_realm_portal() {
    progress.ancient_portal_lit = true;
    ancient_city::fill_monument_portal(*world, true);
    _show_realm_portal_lit(REALM_PORTAL_CENTRE);
}

void Main::_on_warden_defeated(const char* toast) {
    progress.ancient_warden_defeated = true;
    ancient_city.calm();
    mark_save_dirty();
    audio->play_sfx("victory");
    audio->buzz(150);
    _notify(toast);
}
