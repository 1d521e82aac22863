#pragma once
#include <string>

#include <glm/vec3.hpp>

// What the look ray found: the first cell that stops it, the side it came in through (the
// previous cell minus the hit cell, so it may have two or three non-zero parts when the ray
// crosses an edge or a corner between samples) and the block there. A miss holds only hit false.
struct RayHit {
    bool hit = false;
    glm::ivec3 pos{0};
    glm::ivec3 nor{0};
    int id = 0;
};

// The cell a held tool would act on (flint and steel, water bucket, eye of ender), found even
// when the ray misses so a small child need not aim exactly. `kind` is "tnt", "obsidian", "gold",
// "glowstone" or "end_frame".
struct ToolTarget {
    bool hit = false;
    std::string kind;
    glm::ivec3 pos{0};
};
