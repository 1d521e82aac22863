#pragma once
#include <functional>

#include <glm/vec3.hpp>

class Node;
class Particles;
class WorldData;

// The overworld's two bosses, one model each, built hidden with the overworld and woken by the
// game: the temple guardian, who flies through walls after the player around the standing
// temple, and HIM, called by a lit gold altar, who walks after the player over the ground.
// Neither is saved; every new overworld builds them asleep with full health.
class Bosses {
  public:
    enum class State { Asleep, Hunting, Beaten };

    struct Boss {
        Node* node = nullptr;
        State state = State::Asleep;
        int hp = 0;
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
        float cd = 0.0f;  // until it may strike again
        bool active() const { return state == State::Hunting; }
    };

    static constexpr int GUARDIAN_HP = 8, HIM_HP = 6;
    static constexpr float GUARDIAN_REACH = 5.2f, HIM_REACH = 5.0f;
    static constexpr float GUARDIAN_STRIKE_PERIOD = 1.8f, HIM_STRIKE_PERIOD = 1.6f;
    static constexpr float GUARDIAN_LEASH = 24.0f;  // from the temple's centre column

    explicit Bosses(Node& root);

    // Both models, hidden, with full health: the overworld's population.
    void build();
    void clear();

    // The temple rose or its trap was armed: the guardian appears in the chamber with full
    // health. Nothing happens where there is no guardian (outside the overworld).
    void awaken_guardian(Particles& fx);
    // Flint on the gold block at (x, y, z): true when it tops a 3 × 3 gold layer with a torch
    // on each corner, and HIM then stands on it with full health.
    bool check_him_altar(const WorldData& w, int x, int y, int z, Particles& fx);

    using HurtFn = std::function<void(int damage)>;
    // One frame of both hunts; a boss strikes through `on_hurt` in survival only.
    void update(float dt, float anim_t, glm::vec3 ppos, bool is_survival, bool temple_summoned,
                const WorldData& w, const HurtFn& on_hurt);

    static const char* state_name(State s);

    // Takes `damage` from a boss; true when that beat it (it vanishes).
    bool hurt(Boss& boss, int damage);

    Boss guardian, him;

  private:
    void _hunt_guardian(float dt, float anim_t, glm::vec3 ppos, bool is_survival,
                        bool temple_summoned, const HurtFn& on_hurt);
    void _hunt_him(float dt, glm::vec3 ppos, bool is_survival, const WorldData& w,
                   const HurtFn& on_hurt);
    void _build_guardian();
    void _build_him();

    Node* _group;
};
