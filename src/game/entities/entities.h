#pragma once
// game/entities/: every moving or decorative model of the current realm. The entity manager
// (this file) and, as they arrive, one file pair per kind of creature or effect.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/color.h"

class Node;
class WorldData;

// Every 3D model of the current realm that is not a block. For now: the props that stand for the
// grid's door, torch, bed and chest records, and the box and label builders every model uses.
// The player's body, the pet and the creatures join it as their systems arrive.
class EntityMgr {
  public:
    static constexpr int MAX_TORCH_LIGHTS = 8;

    // Models hang under `parent` (the scene's root) for the whole run.
    explicit EntityMgr(Node& parent);

    // A new realm: every model goes and the props of `w` are built afresh.
    void setup(WorldData* w);
    // Rebuilds every prop from the current grid's records; called after each record change.
    void sync_props();

    std::vector<Node*> chest_nodes;

    static std::unique_ptr<Node> _make_box(glm::vec3 size, Color color, float emissive = 0.0f,
                                           float alpha = 1.0f, bool casts_shadow = true);
    static std::unique_ptr<Node> _make_label(const std::string& text, glm::vec3 at,
                                             float yaw_degrees, Color color, int font_size = 68);
    // A fixed sign (font size 68), owned by the entity manager.
    Node* _add_sign(const std::string& text, glm::vec3 at, float yaw_degrees, Color color);

  private:
    void _build_torches();
    void _build_doors();
    void _build_beds();
    void _build_chests();

    Node* _root = nullptr;   // everything the entity manager shows
    Node* _props = nullptr;  // door, torch, bed and chest models, rebuilt together
    WorldData* _world = nullptr;
};
