#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;
class WorldData;

// The home district's small finds, built with the overworld only: six glowing eggs to pick up,
// three comic villains in the camp who turn into friends after three shoos each, the signs that
// name the landmarks, four rings on the plaza that swing when the player jumps under them, the
// mystery crate, the meme wall, and the temple's sign and beam while the temple stands. The
// entity manager keeps the egg and villain progress and hands it in.
class Collectibles {
  public:
    using EventFn = std::function<void(const std::string& name, int data)>;

    static constexpr int EGG_COUNT = 6, VILLAIN_COUNT = 3, SHOOS_TO_REFORM = 3;
    static constexpr float EGG_REACH = 1.85f;
    static constexpr float VILLAIN_REACH = 4.2f;
    static constexpr float CRATE_REACH = 3.0f;
    static constexpr float RING_COOLDOWN = 1.1f, CRATE_COOLDOWN = 24.0f, MEME_COOLDOWN = 25.0f;
    static constexpr std::array<const char*, VILLAIN_COUNT> VILLAIN_NAMES{
        "💨 臭屁怪", "🤎 泥巴怪", "🤪 捣蛋鬼"};

    explicit Collectibles(Node& root);

    // Everything of the overworld, showing the progress handed in.
    void build(const WorldData& w, const std::vector<bool>& eggs, const std::vector<int>& villains);
    // The models go; the cooldowns stay, so a crate just found keeps quiet across a trip.
    void clear();

    // The cooldowns run in every realm.
    void cool_down(float dt);
    // One overworld frame: the temple's sign and beam, eggs picked up, the rings, the crate, the
    // meme wall and the villains turning to the player. Events: "egg" (index), "ring",
    // "laoliu", "meme".
    void update(float dt, float anim_t, glm::vec3 ppos, float pvel_y, bool temple_summoned,
                std::vector<bool>& eggs, Particles& fx, const EventFn& on_event);

    // The first villain not yet reformed within reach, or −1.
    int find_nearby_villain(glm::vec3 ppos, const std::vector<int>& villains) const;
    // One more shoo of villain `i` (at most three); returns its count, 0 for no such villain.
    int shoo_villain(int i, std::vector<int>& villains, Particles& fx);

    bool built() const { return !_eggs.empty(); }
    const std::vector<glm::vec3>& egg_positions() const { return _egg_pos; }
    const std::vector<glm::vec3>& villain_positions() const { return _villain_pos; }
    glm::vec3 crate_position() const { return _crate_pos; }

    float ring_sway = 0.0f;
    float ring_cd = 0.0f, laoliu_cd = 0.0f, meme_cd = 0.0f;

  private:
    struct Villain {
        Node* node = nullptr;
        Node* halo = nullptr;
        Node* tag = nullptr;
    };

    void _build_signs_and_rings(const WorldData& w);
    void _build_rings(const WorldData& w);
    void _build_crate(const WorldData& w);
    void _build_eggs(const WorldData& w, const std::vector<bool>& eggs);
    void _build_villains(const WorldData& w, const std::vector<int>& villains);
    void _build_beacon();
    void _show_reformed(int i, bool reformed);
    void _update_eggs(float anim_t, glm::vec3 ppos, std::vector<bool>& eggs, Particles& fx,
                      const EventFn& on_event);
    void _update_rings(float dt, float anim_t, glm::vec3 ppos, float pvel_y,
                       const EventFn& on_event);
    void _update_crate_and_wall(float anim_t, glm::vec3 ppos, Particles& fx,
                                const EventFn& on_event);
    void _update_villains(float anim_t, glm::vec3 ppos);

    Node* _group;
    std::vector<Node*> _eggs;
    std::vector<glm::vec3> _egg_pos;
    std::vector<Villain> _villains;
    std::vector<glm::vec3> _villain_pos;
    std::vector<Node*> _ring_pivots;
    Node* _crate = nullptr;
    glm::vec3 _crate_pos{0.0f};
    Node* _temple_sign = nullptr;
    std::vector<Node*> _summon_signs;  // shown only until the temple stands
    Node* _beacon = nullptr;
};
