#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;

// The end's boss fight: four end crystals float over the obsidian towers and heal the ender
// dragon while any of them stands; the dragon circles the island, swooping low now and then, and
// strikes a survival player who comes close. Every kind of damage goes through `damage`.
class EnderDragon {
  public:
    static constexpr int MAX_HP = 24;
    static constexpr int CRYSTALS = 4;
    static constexpr float MELEE_REACH = 9.5f;
    static constexpr float CRYSTAL_MELEE_REACH = 7.5f;
    static constexpr float START_COOLDOWN = 2.6f;
    static constexpr float HEAL_PERIOD = 4.5f;
    static constexpr float STRIKE_PERIOD = 2.6f;
    static constexpr float STRIKE_REACH = 3.8f;

    struct Crystal {
        Node* node = nullptr;
        glm::vec3 pos{0.0f};
        bool alive = true;  // a broken crystal is hidden; records are never removed
    };

    explicit EnderDragon(Node& root);

    // The four crystals and a dragon at full health, at its start point.
    void build();
    void clear();
    // One frame: crystals spin; the flying dragon circles, flaps, heals from the crystals and
    // strikes a survival player within reach through `on_hurt`.
    void update(float dt, float anim_t, glm::vec3 ppos, bool survival, Particles& fx,
                const std::function<void(int)>& on_hurt);
    // "" when the dragon is not flying, else "dragon_hit" or, when it falls, "dragon_dead".
    std::string damage(int amount, Particles& fx);
    // Breaks crystal `i` if it stands; false otherwise.
    bool break_crystal(int i, Particles& fx);
    // The last standing crystal within `reach` of `at`, or −1.
    int crystal_near(glm::vec3 at, float reach) const;
    int alive_crystals() const;

    const std::vector<Crystal>& crystals() const { return _crystals; }

    bool active = false;
    int hp = MAX_HP;
    glm::vec3 pos{64.5f, 24.5f, 56.5f};
    float angle = 0.0f;  // on its circle round the island's centre, radians
    float yaw = 0.0f;
    float cd = START_COOLDOWN;  // healing and striking share it

  private:
    void _build_crystal(glm::vec3 at);
    void _build_model();
    void _fly(float dt, float anim_t);

    Node* _group;
    Node* _body = nullptr;
    Node* _wing_l = nullptr;
    Node* _wing_r = nullptr;
    std::vector<Crystal> _crystals;
};
