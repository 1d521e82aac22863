#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

class Node;
class Particles;
class WorldData;

// The guardian of the ancient city. It waits hidden under the floor until the alarm summons it,
// then hunts by sound alone: it walks to the last noise it heard, not to the player, and strikes
// with a sonic blast whoever stands close. A snowball's landing lures it as a decoy, faster and
// harmless until a real noise or a hit ends the lure. Heard nothing for long enough, it burrows;
// beaten (14 hit points), it goes until the alarm summons it anew.
class Warden {
  public:
    static constexpr int START_HP = 14;
    static constexpr float HEIGHT_Y = 15.0f;  // its feet stand at the city's street level
    static constexpr float REACH = 5.6f;      // of the player's melee against it
    static constexpr float SONIC_REACH = 3.6f;
    static constexpr float SONIC_PERIOD = 2.8f;
    static constexpr float HEARTBEAT_PERIOD = 1.65f;
    static constexpr float ALERT_AFTER_NOISE = 15.0f;
    static constexpr float ALERT_AFTER_RISE = 18.0f;  // also after a hit
    static constexpr float HUNT_SPEED = 2.55f, LURED_SPEED = 3.0f;

    using EventFn = std::function<void(const std::string& name, int data)>;

    explicit Warden(Node& root);

    // Builds the model, hidden; only the ancient city has one.
    void build();
    void clear();
    bool has_model() const { return _node != nullptr; }

    // Rises near `at` (clamped into the city) with full hit points; false without a model.
    // The shrieker that summons it is solid, so it rises on the nearest open ground beside.
    bool summon(glm::vec3 at, const WorldData& w, Particles& fx);
    // A noise while risen: the warden makes for it; `decoy` lures it.
    void alert(glm::vec3 at, bool decoy, Particles& fx);
    // Once a frame while risen: heartbeat, walking, the sonic strike and burrowing.
    void hunt(float dt, float anim_t, glm::vec3 ppos, bool survival, const WorldData& w,
              Particles& fx, const std::function<void(int)>& on_hurt, const EventFn& on_event);
    // A hit for `damage`; a melee hit (`by_player` at `attacker`) also turns it on the attacker.
    // True when it was beaten.
    bool hurt(int damage, bool by_player, glm::vec3 attacker, Particles& fx);

    bool active = false;
    int hp = START_HP;
    glm::vec3 pos{0.0f};
    glm::vec3 target{0.0f};
    float yaw = 0.0f;
    float alert_t = 0.0f;
    float cd = 0.0f;    // until the next sonic strike may come
    float hb_t = 0.0f;  // until the next heartbeat
    float phase = 0.0f;
    bool lured = false;

  private:
    void _walk(float dt, const WorldData& w);
    void _burrow(Particles& fx, const EventFn& on_event);

    Node* _group;
    Node* _node = nullptr;
    Node *_leg_l = nullptr, *_leg_r = nullptr, *_arm_l = nullptr, *_arm_r = nullptr;
    Node* _core = nullptr;
};
