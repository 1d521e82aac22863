// Travel between the realms: the switch itself with its arrivals, the portals' charge and
// cooldown, the realm selector's choice, falling out of a realm, and the jumps to the
// overworld's landmarks.
#include <algorithm>
#include <cmath>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/controller/realm_rules.h"
#include "game/controller/teleport_targets.h"
#include "game/controller/travel.h"
#include "game/entities/entities.h"
#include "game/look/chunk_mesher.h"
#include "game/places/fun_play.h"
#include "game/world/blocks.h"

namespace {

using B = Blocks;

constexpr int CHARGE_START_BUZZ_MS = 35;
constexpr float RETURN_BEHIND = 2.2f;  // cells behind the player when leaving the overworld
constexpr float GROUND_LIFT = 0.1f;    // feet this far over the ground they land on
constexpr float WALL_MIN = 2.0f, WALL_MAX = 126.0f;
// In front of the ancient city's entrance in the overworld: a trip from the ancient city to the
// mountain-and-sea realm comes home here, not where the overworld was left.
constexpr glm::vec3 ANCIENT_GATE_RETURN{38.5f, 15.2f, 26.5f};

constexpr float CLOUD_FLOOR = 3.5f;  // below this the aether and the end catch a falling player
constexpr float CLOUD_LANDING_DROP = 4.0f;
constexpr float WORLD_FLOOR = -4.0f;
constexpr glm::vec3 END_ISLAND_RESCUE{64.5f, 19.5f, 80.5f};

constexpr const char* AETHER_FALL_TOAST =
    "☁️ 你穿过云海，安全飘回青禾街道主世界啦！";
constexpr const char* END_FALL_TOAST = "🌌 末影星光把你安全托回末地主岛啦！";

}  // namespace

// ---------------------------------------------------------------------------------------------
// The switch

bool Main::switch_realm(Realm target, bool announce) {
    if (target == realm) return false;
    Realm from = realm;
    if (from == Realm::OVERWORLD) travel.return_pos = _return_position();
    fun_play->end_rides();
    realm = target;
    ++scene.place;
    world = &grid(target);
    _forget_old_realm();
    mesher->set_world(world);
    // The eggs and villains as the entity manager has them now, not as they were loaded, so a
    // trip never takes back one found since.
    EntitySetup carried = _entity_setup();
    carried.eggs = entities->eggs_collected;
    carried.villains = entities->villains_shoo;
    entities->setup(world, target, carried);
    setup_attractions();  // active only in the overworld, from their own running state
    _arrive(from, announce);
    return true;
}

glm::vec3 Main::_return_position() const {
    glm::vec3 back(std::sin(motion.state.yaw), 0.0f, std::cos(motion.state.yaw));
    glm::vec3 at = motion.state.feet + back * RETURN_BEHIND;
    at.x = std::clamp(at.x, WALL_MIN, WALL_MAX);
    at.z = std::clamp(at.z, WALL_MIN, WALL_MAX);
    float ground = static_cast<float>(
        overworld.get_surface_y(WorldData::cell_of(at.x), WorldData::cell_of(at.z)));
    at.y = std::max(motion.state.feet.y, ground) + GROUND_LIFT;
    return at;
}

void Main::_forget_old_realm() {
    // Nothing aimed at, mined or stood by in the realm left behind may act in the new one: its
    // record indices and cells mean other things here.
    _reset_mining();
    current_hit = RayHit{};
    flint_target = water_target = eye_target = ToolTarget{};
    near_door_idx = near_torch_idx = near_bed_idx = -1;
    motion.state.sneaking = false;
    motion.state.velocity = glm::vec3(0.0f);
    motion.state.step_ease = 0.0f;
    travel.left_realm();
    stack_anchor = glm::ivec3(-1, -1, -1);
}

void Main::_arrive(Realm from, bool announce) {
    const RealmArrival& a = realm_rules(realm).arrival;
    motion.state.feet = realm == Realm::OVERWORLD ? travel.return_pos : a.pos;
    if (!a.keeps_view) {
        motion.state.yaw = a.yaw;
        ppitch = a.pitch;
    }
    travel.arrived(a.cooldown);
    audio->play_sfx(a.sfx);
    audio->buzz(a.buzz_ms);
    shake = a.shake;
    audio->nether_mood = a.nether_mood;
    audio->ancient_mood = a.ancient_mood;
    // The temple's mood is the overworld's to set, from the next frame on.
    if (realm != Realm::OVERWORLD) audio->temple_mood = false;
    // Every way into the ancient city starts its alarm again from silence.
    if (realm == Realm::ANCIENT) _start_ancient_alarm();
    if (announce) _announce_arrival(from);
    if (him_mode) _rebuild_body_and_pet();  // the realm's new body is never the powered one
}

void Main::_announce_arrival(Realm from) {
    if (realm == Realm::OVERWORLD) return _notify(realm_rules(from).arrival.home_toast);
    // The end's welcome sends the child after the crystals and the dragon: once they are beaten
    // it says nothing, and the banner tells what is left to do there.
    if (realm == Realm::END && end_dragon_defeated) return;
    _notify(realm_rules(realm).arrival.arrive_toast);
}

// ---------------------------------------------------------------------------------------------
// Portals

void Main::_update_portal_travel(float dt) {
    Travel::Step step = travel.update(*world, motion.state.feet, realm, dt);
    if (step.hum) {
        audio->play_sfx("portal_ignite");
        audio->buzz(CHARGE_START_BUZZ_MS);
    }
    if (step.offer_realms) return _offer_realm_choice();
    if (step.travels) switch_realm(step.to, true);
}

void Main::_offer_realm_choice() {
    travel.hold_at_gate();
    hud->open(HudPanel::Realm);
}

void Main::_on_realm_panel_closed() {
    travel.hold_at_gate();
}

void Main::_select_realm_destination(const std::string& id) {
    hud->close(HudPanel::Realm);
    std::optional<Realm> chosen = realm_from_id(id);
    if (!chosen) _platform.log("realm_selected for \"" + id + "\", no realm: going home");
    if (realm == Realm::ANCIENT) travel.return_pos = ANCIENT_GATE_RETURN;
    travel.chose_realm();
    switch_realm(chosen.value_or(Realm::OVERWORLD), true);
}

// ---------------------------------------------------------------------------------------------
// Teleports and falls

void Main::teleport_to(const std::string& target) {
    if (target == realm_id(Realm::SHANHAI)) {
        fun_play->end_rides();
        switch_realm(Realm::SHANHAI, true);
        return;
    }
    if (!TeleportTargets::is_known(target))
        _platform.log("teleport to \"" + target + "\", no such place: going to the spawn");
    const TeleportTarget& t = TeleportTargets::find(target);
    switch_realm(Realm::OVERWORLD, false);
    fun_play->end_rides();
    motion.state.velocity = glm::vec3(0.0f);
    float ground = static_cast<float>(
        overworld.get_surface_y(WorldData::cell_of(t.pos.x), WorldData::cell_of(t.pos.y)));
    motion.state.feet = glm::vec3(t.pos.x, ground + GROUND_LIFT, t.pos.y);
    motion.state.yaw = t.yaw;
    ppitch = t.pitch;
    if (t.id == TeleportTargets::SPAWN) {
        respawn_pos = motion.state.feet;
        return;
    }
    _notify(t.toast);
}

void Main::_catch_fall() {
    if (realm == Realm::AETHER && motion.state.feet.y < CLOUD_FLOOR) {
        switch_realm(Realm::OVERWORLD, false);
        motion.state.feet = travel.return_pos + glm::vec3(0.0f, CLOUD_LANDING_DROP, 0.0f);
        motion.state.velocity = glm::vec3(0.0f);
        entities->spawn_particles(motion.state.feet, Color::hex(0xe1f5fe), 22);
        _notify(AETHER_FALL_TOAST);
    } else if (realm == Realm::END && motion.state.feet.y < CLOUD_FLOOR) {
        motion.state.feet = END_ISLAND_RESCUE;
        motion.state.velocity = glm::vec3(0.0f);
        entities->spawn_particles(motion.state.feet, Color::hex(0xe040fb), 20);
        _notify(END_FALL_TOAST);
    } else if (motion.state.feet.y < WORLD_FLOOR) {
        teleport_to(std::string(TeleportTargets::SPAWN));
    }
}
