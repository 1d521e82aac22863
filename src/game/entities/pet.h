#pragma once
#include <string>

#include <glm/vec3.hpp>

class Node;
class Particles;
class WorldData;

// The child's companion that trots (or, as the star dragon, flies) after the player in every
// realm, and the star egg in the overworld that the dragon hatches from.
class Pet {
  public:
    static constexpr float TELEPORT_DISTANCE = 11.0f;  // farther than this it jumps to the player
    static constexpr float STOP_DISTANCE = 1.8f;
    static constexpr float HATCH_REACH = 3.8f;

    explicit Pet(Node& root);

    // A "dragon" before the egg has hatched becomes the dog. A hidden pet has no model.
    void rebuild(const std::string& p_type, bool vis, bool hatched, glm::vec3 at);
    void follow(float dt, glm::vec3 ppos, float anim_t, const WorldData& w);
    // The height a ground pet stands at on (x, z), searched down from one cell over `y`, so a
    // roof overhead (the nether's, the ancient city's, a house's) is never taken for the ground;
    // over open void, the column's surface.
    static float ground_at(const WorldData& w, float x, float y, float z);
    void clear();

    void build_star_egg(const WorldData& w);
    void spin_star_egg(float dt);
    bool can_hatch_star_egg(glm::vec3 ppos) const;
    // Hatches the egg near the player into a visible dragon; false when it cannot hatch.
    bool hatch_star_egg(glm::vec3 ppos, Particles& fx);

    bool has_model() const { return _model != nullptr; }
    bool star_egg_shown() const;

    std::string type = "dog";
    bool shown = true;
    bool dragon_hatched = false;
    glm::vec3 pos{49.5f, 15.0f, 49.5f};
    float yaw = 0.0f;
    float phase = 0.0f;  // the hop
    float assist_cd = 0.0f;
    glm::vec3 star_egg_pos{20.5f, 15.0f, 103.5f};

  private:
    void _build_ground_pet();
    void _build_dragon();
    void _place_model();
    void _follow_flying(float dt, glm::vec3 ppos, float anim_t);
    void _follow_on_ground(float dt, glm::vec3 ppos, const WorldData& w);

    Node* _group;
    Node* _model = nullptr;
    Node* _star_egg = nullptr;
};
