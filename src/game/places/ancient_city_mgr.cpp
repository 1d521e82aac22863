/*
 * Turns the noises a player makes near the sculk sites into pings, shrieks and a warden summons,
 * all reported through the caller's callback. emit_sound looks for the nearest active sensor, then
 * for a shrieker near that sensor, and only then does _shriek raise the warning level. update runs
 * down the timers they set and lowers the level after enough quiet. Blocks are read from the grid
 * at each search, so a broken or wool-covered site drops out by itself.
 */
#include "game/places/ancient_city_mgr.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

constexpr glm::vec3 PING_AT{0.5f, 0.9f, 0.5f};  // on top of the sensor
constexpr glm::vec3 SHRIEK_AT{0.5f, 1.0f, 0.5f};

constexpr const char* SHRIEK_EVENTS[AncientCityMgr::MAX_LEVEL] = {"shriek_1", "shriek_2",
                                                                  "summon_warden"};

}  // namespace

void AncientCityMgr::reset() {
    *this = AncientCityMgr{};
}

// silence_t can keep its value, since a heard noise zeroes it before the level can rise again.
void AncientCityMgr::calm() {
    warning_level = 0;
    darkness_pulse = 0.0f;
}

void AncientCityMgr::update(float dt) {
    shriek_cd = std::max(0.0f, shriek_cd - dt);
    sensor_cd = std::max(0.0f, sensor_cd - dt);
    // A full pulse fades in 1 / 0.36, about 2.8 seconds, so it is gone before the 3.2-second
    // shriek cooldown ends.
    darkness_pulse = std::max(0.0f, darkness_pulse - DARKNESS_FADE * dt);
    if (warning_level <= 0) return;
    silence_t += dt;
    // Each step down needs its own 30 quiet seconds: from level 2 it takes 60 to reach 0.
    if (silence_t < QUIET_TO_CALM) return;
    silence_t = 0.0f;
    --warning_level;
}

glm::ivec3 AncientCityMgr::cell_of(Kind kind, int site) {
    const ancient_city::SculkSite& s = ancient_city::SCULK_SITES[static_cast<std::size_t>(site)];
    return kind == Kind::Sensor ? ancient_city::sensor_cell(s) : ancient_city::shrieker_cell(s);
}

int AncientCityMgr::nearest_active(const WorldData& w, Kind kind, glm::vec3 at, float reach) {
    int block = kind == Kind::Sensor ? Blocks::SCULK_SENSOR : Blocks::SCULK_SHRIEKER;
    int best = -1;
    float best_d = reach;
    for (int i = 0; i < static_cast<int>(ancient_city::SCULK_SITES.size()); ++i) {
        glm::ivec3 c = cell_of(kind, i);
        if (w.get_block(c.x, c.y, c.z) != block) continue;
        if (Blocks::is_wool(w.get_block(c.x, c.y + 1, c.z))) continue;  // muffled
        float d = glm::distance(glm::vec3(c) + glm::vec3(0.5f), at);
        if (d < best_d) {  // strictly closer: a tie keeps the earlier site
            best_d = d;
            best = i;
        }
    }
    return best;
}

void AncientCityMgr::emit_sound(const WorldData& w, glm::vec3 at, Noise source,
                                const EventFn& on_event) {
    if (source == Noise::Snowball) {
        // A decoy: it may ping a sensor and lure the warden, but never raises the alarm.
        int s = nearest_active(w, Kind::Sensor, at, SNOWBALL_REACH);
        if (s >= 0) on_event("sensor_ping", glm::vec3(cell_of(Kind::Sensor, s)) + PING_AT);
        on_event("snowball_lure", at);
        return;
    }
    // Only footsteps wait for the cooldown; a heard jump or broken block gets through and starts
    // it anew.
    if (source == Noise::Step && sensor_cd > 0.0f) return;
    int s = nearest_active(w, Kind::Sensor, at, SENSOR_REACH);
    if (s < 0) return;
    sensor_cd = STEP_COOLDOWN;
    silence_t = 0.0f;
    glm::vec3 ping = glm::vec3(cell_of(Kind::Sensor, s)) + PING_AT;
    on_event("sensor_ping", ping);
    int k = nearest_active(w, Kind::Shrieker, ping, SHRIEKER_REACH);
    if (k < 0 || shriek_cd > 0.0f) return on_event("warden_hear", at);
    _shriek(glm::vec3(cell_of(Kind::Shrieker, k)) + SHRIEK_AT, at, on_event);
}

void AncientCityMgr::_shriek(glm::vec3 shrieker, glm::vec3 noise, const EventFn& on_event) {
    shriek_cd = SHRIEK_COOLDOWN;
    darkness_pulse = 1.0f;
    // Held at 3, so a further shriek there sends "summon_warden" again.
    warning_level = std::min(MAX_LEVEL, warning_level + 1);
    ++shriek_count;
    on_event(SHRIEK_EVENTS[warning_level - 1], shrieker);
    if (warning_level == MAX_LEVEL) on_event("warden_hear", noise);
}
