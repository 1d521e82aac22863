#pragma once
#include <glm/glm.hpp>

#include "engine/color.h"

// The directional sun (or moon) with its shadow settings. `direction` is the way the light
// travels; the defaults are the overworld's daytime set-up.
struct SunLight {
    static constexpr glm::vec3 DEFAULT_ROTATION{-0.92f, 0.58f, 0.0f};

    glm::vec3 direction = direction_of(DEFAULT_ROTATION);
    Color color = Color::hex(0xfff4dc);
    float energy = 1.12f;

    bool shadows = true;
    int shadow_splits = 2;              // 1 or 2 cascades
    float shadow_max_distance = 52.0f;  // beyond this from the camera nothing is shadowed
    float shadow_split = 0.28f;         // the first cascade's share of the distance
    bool shadow_blend_splits = true;
    float shadow_fade_start = 0.8f;   // share of the distance where shadows start to fade
    float shadow_pancake = 24.0f;     // casters further back towards the sun are flattened
    float shadow_bias = 0.08f;        // world units along the light
    float shadow_normal_bias = 2.6f;  // shadow-map texels along the surface normal
    float shadow_blur = 1.8f;         // filter radius in texels
    float shadow_opacity = 0.56f;     // how much of the sun a shadow takes away
    // Where the casters of the wide cascade can be: the whole realm with room above. Depth in
    // that cascade is measured across this box, so its map stays valid while the camera moves.
    glm::vec3 shadow_bounds_min{-16.0f, -16.0f, -16.0f};
    glm::vec3 shadow_bounds_max{144.0f, 96.0f, 144.0f};

    void set_rotation(glm::vec3 rotation) { direction = direction_of(rotation); }
    // −z of the rotation's basis (see engine/rotation.h).
    static glm::vec3 direction_of(glm::vec3 rotation);
};
