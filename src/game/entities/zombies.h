#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;
class Rng;
class WorldData;

// The night's monsters: in survival after dark they rise out of sight around the player, shuffle
// after them and bite; at daybreak (or in creative) they vanish in a puff.
class Zombies {
  public:
    static constexpr int MAX_ALIVE = 4;
    static constexpr int START_HP = 3;
    static constexpr float SPAWN_PERIOD = 4.5f;
    static constexpr float BITE_REACH = 1.45f;
    static constexpr float BITE_PERIOD = 1.8f;

    struct Record {
        Node* node = nullptr;
        Node* leg_l = nullptr;
        Node* leg_r = nullptr;
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
        int hp = START_HP;
        float cd = 0.8f;  // until it may bite
        float phase = 0.0f;
        bool dead = false;  // marked while the list is walked, removed after
    };

    Zombies(Node& root, Rng& rng);

    // A survival night: the spawn timer runs, then each zombie chases and may bite through
    // `on_hurt`, which may itself kill zombies (the pet's assist).
    void hunt(float dt, glm::vec3 ppos, const WorldData& w,
              const std::function<void(int)>& on_hurt);
    // Every zombie goes in a grey puff.
    void vanish(Particles& fx);
    // Builds one zombie 14 to 22 away on open ground outside the safe zone; false if none fits.
    bool spawn_one(glm::vec3 ppos, const WorldData& w);
    // A zombie standing at `at`.
    void add(glm::vec3 at);
    // Takes `damage` from zombie `i`; true when that killed it.
    bool hurt(int i, int damage);
    void clear();

    static bool blocked(const WorldData& w, float x, float y, float z);

    // Alive zombies only count; a killed one waits in the list until the walk ends.
    bool alive(int i) const;
    int size() const { return static_cast<int>(_pack.size()); }
    bool empty() const { return _pack.empty(); }
    const std::vector<Record>& records() const { return _pack; }

  private:
    void _chase(std::size_t i, float dt, glm::vec3 ppos, const WorldData& w);
    void _sweep();

    Node* _group;
    Rng& _rng;
    std::vector<Record> _pack;
    float _spawn_cd = 2.0f;  // never reset: it only runs on survival nights
    bool _walking = false;
};
