#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Rng;
class WorldData;

// The nether's zombified piglins: they amble about the platform, the bridge and the valley and
// leave the player alone until one is hit; then it chases and swipes with its golden sword for
// a while before it calms down. None ever walks into lava.
class Piglins {
  public:
    static constexpr int START_HP = 4;
    static constexpr float REACH = 4.6f;  // of the player's melee against one
    static constexpr float ANGER_SECONDS = 12.0f;
    static constexpr float CHASE_SPEED = 2.2f, AMBLE_SPEED = 1.0f;
    static constexpr float CHASE_NEAR = 1.5f, CHASE_FAR = 14.0f;
    static constexpr float SWIPE_REACH = 1.6f, SWIPE_PERIOD = 1.6f;

    struct Record {
        Node* node = nullptr;
        Node* leg_l = nullptr;
        Node* leg_r = nullptr;
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
        int hp = START_HP;
        float angry = 0.0f;  // seconds of anger left
        float cd = 1.2f;     // until it may swipe
        float timer = 2.0f;  // until the next amble decision
        bool moving = false;
        float phase = 0.0f;
    };

    Piglins(Node& root, Rng& rng);

    // A calm piglin standing at `at`, facing a random way.
    void add(glm::vec3 at);
    // Once a frame in the nether: ambling, or chasing and, in survival, swiping via `on_hurt`.
    void update(float dt, glm::vec3 ppos, bool survival, const WorldData& w,
                const std::function<void(int)>& on_hurt);
    // Takes `damage` from piglin `i` and angers it; true when that beat it (it is gone at once).
    bool hurt(int i, int damage);
    void clear();

    int size() const { return static_cast<int>(_band.size()); }
    const std::vector<Record>& records() const { return _band; }

  private:
    void _decide(Record& p, float dt, glm::vec3 ppos);
    void _walk(Record& p, float dt, const WorldData& w);
    void _pose(Record& p);

    Node* _group;
    Rng& _rng;
    std::vector<Record> _band;
};
