#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/color.h"

class Node;
class Particles;
class Rng;
class WorldData;

// The harmless creatures: farm animals that wander the overworld's fields, the two capybaras
// of the plaza that never move, and whatever else a realm or a lucky block sets down. A pat
// makes an animal follow the player for a while.
class Animals {
  public:
    static constexpr float PET_REACH = 3.8f;
    static constexpr float FOLLOW_SECONDS = 18.0f;

    struct Record {
        Node* node = nullptr;
        std::array<Node*, 4> legs{};  // (−x, −z), (−x, +z), (+x, −z), (+x, +z)
        std::string type;
        glm::vec3 pos{0.0f};
        float yaw = 0.0f;
        float phase = 0.0f;
        bool moving = false;
        float timer = 0.0f;
        float follow = 0.0f;
    };

    Animals(Node& root, Rng& rng);

    // The overworld's twenty farm animals (placed the same in every world) and two capybaras.
    void spawn_overworld(const WorldData& w);
    // The aether's six: two flying pigs, two cloud sheep and two blue birds, each on the ground
    // at its own spot (or beside it, where a tree's crown overhangs it), facing a random way.
    void spawn_aether(const WorldData& w);
    void create(const std::string& type, Color body, Color head, glm::vec3 size, glm::vec3 at,
                float yaw);
    // Three coloured sheep around `at`, standing on the ground.
    void spawn_rainbow_sheep(glm::vec3 at, const WorldData& w);
    void update(float dt, glm::vec3 ppos, const WorldData& w);
    void clear();

    // The nearest animal within reach, or −1.
    int find_nearby(glm::vec3 ppos) const;
    // Pats animal `i`: it follows (a capybara just enjoys it); the text to show, "" for no animal.
    std::string pet(int i, Particles& fx);

    const std::vector<Record>& records() const { return _herd; }

  private:
    void _walk(Record& a, float dt, glm::vec3 ppos, const WorldData& w);
    void _pose(Record& a);
    void _add_wings(Node& m, const std::string& type, glm::vec3 size);

    Node* _group;
    Rng& _rng;
    std::vector<Record> _herd;
};
