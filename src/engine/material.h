#pragma once
#include <memory>

#include "engine/color.h"
#include "engine/texture.h"

// How a surface is drawn. Vertex colours multiply the albedo (texture × albedo colour).
struct Material {
    enum class Transparency { None, AlphaCut, AlphaBlend };

    Transparency transparency = Transparency::None;
    float alpha_cut = 0.45f;  // AlphaCut: fragments below are discarded
    bool cull_back = true;    // false draws both sides
    float roughness = 1.0f;
    float metallic = 0.0f;
    Color albedo = Color(1, 1, 1, 1);
    Color emission = Color(0, 0, 0, 1);
    float emission_energy = 0.0f;
    bool casts_shadow = true;
    bool unshaded = false;
    float light_floor = 0.0f;  // the least light it gets, so it reads in the dark (0: none)
    TextureRef texture;        // null: albedo colour only
};

using MaterialRef = std::shared_ptr<Material>;
