#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;
class Rng;

// The nether fortress's guards: glowing heads in a spinning ring of rods that float at their
// own height, drift through walls toward a player in sight and burn one who comes too close.
// They keep their distance, so a child who steps back is never burnt.
class Blazes {
  public:
    static constexpr int START_HP = 4;
    static constexpr float REACH = 5.2f;       // of the player's melee against one
    static constexpr float BURN_REACH = 2.2f;  // it burns inside this and never comes closer
    static constexpr float SIGHT = 14.0f;      // it hunts a player nearer than this
    static constexpr float SPEED = 1.8f;
    static constexpr float BURN_PERIOD = 2.0f;

    struct Record {
        Node* node = nullptr;
        Node* ring = nullptr;  // the rods' pivot
        glm::vec3 pos{0.0f};   // its home point, at its flying height; moves as it hunts
        float yaw = 0.0f;
        int hp = START_HP;
        float cd = 1.2f;  // until it may burn
        float phase = 0.0f;
    };

    Blazes(Node& root, Rng& rng);

    // A blaze floating at `at`.
    void add(glm::vec3 at);
    // Once a frame in the nether: spin, bob, hunt and, in survival, burn through `on_hurt`.
    void update(float dt, float anim_t, glm::vec3 ppos, bool survival, Particles& fx,
                const std::function<void(int)>& on_hurt);
    // Takes `damage` from blaze `i`; true when that beat it (it is gone at once).
    bool hurt(int i, int damage);
    void clear();

    int size() const { return static_cast<int>(_flock.size()); }
    const std::vector<Record>& records() const { return _flock; }

  private:
    Node* _group;
    Rng& _rng;
    std::vector<Record> _flock;
};
