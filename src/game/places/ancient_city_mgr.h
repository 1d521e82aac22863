#pragma once
// game/places/: the overworld's attractions and the realms' places that keep state of their own
// while the player is there. AncientCityMgr: the ancient city's sculk alarm.

#include <functional>
#include <string>

#include <glm/vec3.hpp>

class WorldData;

// The ancient city's sculk alarm. The noises the player makes (footsteps, jumps, broken blocks)
// reach the generated sculk sensors; a sensor that hears one pings, and a shrieker near the
// sensor shrieks. Each shriek raises the warning level and darkens the screen; the third
// summons the warden. A thrown snowball pings a sensor too, but only lures the warden.
//
// The alarm lives only while the player is in the city: the controller resets it on every
// entry and updates it there once a frame. What the city gives to keep (the boots, the shards,
// the warden's defeat) is the controller's saved progress, not kept here.
class AncientCityMgr {
  public:
    static constexpr int MAX_LEVEL = 3;
    static constexpr float SENSOR_REACH = 7.5f;
    static constexpr float SNOWBALL_REACH = 12.0f;
    static constexpr float SHRIEKER_REACH = 10.0f;
    static constexpr float STEP_COOLDOWN = 0.95f;  // a sensor hears a footstep at most this often
    static constexpr float SHRIEK_COOLDOWN = 3.2f;
    static constexpr float QUIET_TO_CALM = 30.0f;  // without a ping the level falls one step
    static constexpr float DARKNESS_FADE = 0.36f;  // per second, from a full pulse of 1

    enum class Noise { Step, Jump, Break, Snowball };

    // An event with its 3D position: "sensor_ping", "snowball_lure", "warden_hear", "shriek_1",
    // "shriek_2" and "summon_warden".
    using EventFn = std::function<void(const std::string& name, glm::vec3 at)>;

    int warning_level = 0;  // shrieks heard, 0..3
    int shriek_count = 0;   // shrieks since the player came in
    float shriek_cd = 0.0f;
    float sensor_cd = 0.0f;
    float silence_t = 0.0f;
    float darkness_pulse = 0.0f;  // 0..1: the HUD's darkness tint after a shriek

    // On every way into the city.
    void reset();
    // The warden was beaten: the alarm falls silent (a new summons can still come).
    void calm();
    // Once a frame while the player is in the city.
    void update(float dt);
    // A noise at `at` in the city's grid `w`.
    void emit_sound(const WorldData& w, glm::vec3 at, Noise source, const EventFn& on_event);

    // A generated sensor or shrieker hears while its block is still there and no wool lies on
    // top of it; -1 when none of `kind`'s cells within `reach` of `at` is active.
    enum class Kind { Sensor, Shrieker };
    static int nearest_active(const WorldData& w, Kind kind, glm::vec3 at, float reach);
    static glm::ivec3 cell_of(Kind kind, int site);

  private:
    void _shriek(glm::vec3 shrieker, glm::vec3 noise, const EventFn& on_event);
};
