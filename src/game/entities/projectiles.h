#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class EnderDragon;
class Node;
class Particles;
class WorldData;

// Thrown snowballs and wind charges: each flies until it meets a solid cell or its life runs
// out, then bursts and reports its landing by name ("snowball_land", "wind_burst"). In the end
// they also break the crystals they pass ("crystal_boom") and hurt the dragon ("dragon_dead"
// when that beats it).
class Projectiles {
  public:
    enum class Kind { Snowball, WindCharge };

    struct Record {
        Kind kind = Kind::Snowball;
        Node* node = nullptr;
        glm::vec3 pos{0.0f};
        glm::vec3 vel{0.0f};
        float life = 0.0f;
    };

    using EventFn = std::function<void(const std::string& name, int data)>;

    explicit Projectiles(Node& root);

    void launch(Kind kind, glm::vec3 origin, glm::vec3 direction);
    // Moves every projectile of `kind`; a landing bursts, sets the last landing point and calls
    // `on_event` once the list is settled. `dragon` is the end's fight, or null elsewhere.
    void update(Kind kind, float dt, const WorldData& w, Particles& fx, const EventFn& on_event,
                EnderDragon* dragon = nullptr);
    void clear();

    const std::vector<Record>& records() const { return _flying; }
    glm::vec3 last_landing(Kind kind) const { return _last_landing[static_cast<int>(kind)]; }
    static const char* name_of(Kind kind);

  private:
    Node* _group;
    std::vector<Record> _flying;
    glm::vec3 _last_landing[2] = {glm::vec3(0.0f), glm::vec3(0.0f)};
};
