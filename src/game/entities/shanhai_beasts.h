#pragma once
#include <array>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;
class WorldData;

// The four legendary beasts of the mountain-and-sea realm. The nine-tailed fox on Penglai and the
// baize at the mountain's foot stand at home, turn to watch a child who comes near and greet one
// who comes close with a shower of sparkles; the whale and the dragon circle the sky at their own
// speeds whoever watches. None of them can be hurt, and none touches the player.
class ShanhaiBeasts {
  public:
    enum class Kind { Fox, Kun, Qinglong, Baize };
    static constexpr int FOX_TAILS = 9;
    static constexpr float GREET_PERIOD = 6.0f;  // seconds between two greetings of one beast

    struct Beast {
        Kind kind = Kind::Fox;
        Node* node = nullptr;
        glm::vec3 pos{0.0f};  // where it is drawn
        float yaw = 0.0f;
        bool watching = false;  // turned toward the player
        // The fox and the baize: their home and the time until they may greet again.
        glm::vec3 base_pos{0.0f};
        float cd = 0.0f;
        std::array<Node*, FOX_TAILS> tails{};
        // The whale's fins and the dragon's wings, and the circle they fly.
        Node* wing_l = nullptr;
        Node* wing_r = nullptr;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
    };

    explicit ShanhaiBeasts(Node& root);

    // The four beasts at their homes; the fox and the baize stand on the ground of theirs.
    void build(const WorldData& w);
    void clear();
    // Once a frame in the realm: bobbing, watching, greeting and flying. `anim_t` is the entity
    // manager's ever-growing clock, which sets where the flyers are on their circles.
    void update(float dt, float anim_t, glm::vec3 ppos, Particles& fx);

    const std::vector<Beast>& records() const { return _beasts; }
    static const char* name_of(Kind kind);

  private:
    void _build_fox(glm::vec3 base);
    void _build_kun(glm::vec3 center, float radius);
    void _build_qinglong(glm::vec3 center, float radius);
    void _build_baize(glm::vec3 base);
    Beast& _add(Kind kind);
    // Where a beast is drawn and which way it looks at `anim_t`.
    static void _pose(Beast& b, float anim_t, glm::vec3 ppos);

    Node* _group;
    std::vector<Beast> _beasts;
};
