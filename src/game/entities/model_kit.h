#pragma once
// Small helpers every creature and effect of the entity manager builds with: boxes hung under a
// model, the heading convention and the ground under a point.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/color.h"
#include "engine/node.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace model_kit {

// A full turn in radians: random headings and phases are drawn from 0..TWO_PI.
constexpr float TWO_PI = 6.2831853f;

// A box of `size` centred at `at` in the model's space.
inline Node* add_box(Node& to, glm::vec3 size, glm::vec3 at, Color color, float emissive = 0.0f,
                     bool casts_shadow = true, float alpha = 1.0f) {
    Node* box = to.add_child(Node::make_box(size, color, emissive, alpha, casts_shadow));
    box->position = at;
    return box;
}

// Models face −z at yaw 0: this is the yaw that faces a point (dx, dz) away on the ground.
inline float yaw_toward(float dx, float dz) {
    return std::atan2(-dx, -dz);
}

inline glm::vec3 forward_of(float yaw) {
    return glm::vec3(-std::sin(yaw), 0.0f, -std::cos(yaw));
}

inline float ground_distance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline int cell_of(float v) {
    return static_cast<int>(std::floor(v));
}

// The standing height of the column under a point.
inline float surface_at(const WorldData& w, float x, float z) {
    return static_cast<float>(w.get_surface_y(cell_of(x), cell_of(z)));
}

inline int surface_block_at(const WorldData& w, float x, float z) {
    return w.get_surface_type(cell_of(x), cell_of(z));
}

// What a walker at height `y` finds underfoot at (x, z): the first cell, from one over its feet
// downward, that is solid or liquid, with the height one stands at on it. A roof overhead (the
// nether's, the top of its surface map) is never seen, and lava or water stops the search as
// ground does, so a walker knows it is at a shore. Nothing below: the id is air.
struct Ground {
    float y = 0.0f;
    int id = Blocks::AIR;
};

inline Ground ground_below(const WorldData& w, float x, float y, float z) {
    int cx = cell_of(x), cz = cell_of(z);
    for (int cy = std::min(cell_of(y) + 1, WorldData::H - 1); cy >= 0; --cy) {
        int id = w.get_block(cx, cy, cz);
        if (Blocks::is_solid(id) || Blocks::get_def(id).liquid)
            return {static_cast<float>(cy + 1), id};
    }
    return {};
}

}  // namespace model_kit
