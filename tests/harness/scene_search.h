#pragma once
// Finding what the game put into its scene tree, for tests that check what a child would see.
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera.h"
#include "engine/node.h"

// The first node named `name` under `node` (itself included), depth first; null when none is.
inline const Node* find_named(const Node& node, const std::string& name) {
    if (node.name == name) return &node;
    for (const auto& child : node.children())
        if (const Node* found = find_named(*child, name)) return found;
    return nullptr;
}

// The first label reading `text` under `node`, depth first; null when none is.
inline const Node* find_label(const Node& node, const std::string& text) {
    if (const Label3D* label = node.label(); label && label->text == text) return &node;
    for (const auto& child : node.children())
        if (const Node* found = find_label(*child, text)) return found;
    return nullptr;
}

// Where `p` falls on a screen of `aspect` as `camera` sees it: -1 to 1 across, y up, as the GL
// places it.
inline glm::vec2 screen_point(const Camera& camera, float aspect, glm::vec3 p) {
    glm::vec4 clip = camera.projection_matrix(aspect) * camera.view_matrix() * glm::vec4(p, 1.0f);
    return glm::vec2(clip) / clip.w;
}
