#include "engine/label_fit.h"

#include <algorithm>
#include <cmath>

LabelFit LabelFit::fit(const glm::mat4& transform, glm::vec2 size, bool billboard,
                       const Camera& camera, float aspect) {
    LabelFit out;
    glm::vec3 centre(transform[3]);
    glm::vec3 to_camera = camera.position - centre;
    float depth = -glm::dot(to_camera, camera.forward());
    float distance = glm::length(to_camera);
    if (depth <= camera.near || distance <= GONE_AT) return out;

    glm::vec3 axis[3] = {glm::vec3(transform[0]), glm::vec3(transform[1]), glm::vec3(transform[2])};
    if (billboard) {
        // Face the camera, keeping the node's own scale.
        for (int c = 0; c < 3; ++c) axis[c] = camera.basis[c] * glm::length(axis[c]);
    } else if (glm::dot(axis[2], to_camera) < 0.0f) {
        // Seen from the back: turned over about its vertical axis, so it reads the right way.
        axis[0] = -axis[0];
        axis[2] = -axis[2];
    }
    glm::vec2 world_size(size.x * glm::length(axis[0]), size.y * glm::length(axis[1]));
    float view_height = 2.0f * depth * std::tan(glm::radians(camera.fov_degrees) * 0.5f);
    float shrink =
        std::min({1.0f, MAX_SCREEN_HEIGHT * view_height / std::max(world_size.y, 1e-6f),
                  MAX_SCREEN_WIDTH * view_height * aspect / std::max(world_size.x, 1e-6f)});
    out.model = glm::mat4(1.0f);
    out.model[0] = glm::vec4(axis[0] * (size.x * shrink), 0.0f);
    out.model[1] = glm::vec4(axis[1] * (size.y * shrink), 0.0f);
    out.model[2] = glm::vec4(axis[2], 0.0f);
    out.model[3] = glm::vec4(centre, 1.0f);
    out.alpha = std::clamp((distance - GONE_AT) / (FADE_FROM - GONE_AT), 0.0f, 1.0f) *
                _on_screen_fade(out.model, camera, view_height, aspect);
    return out;
}

float LabelFit::_on_screen_fade(const glm::mat4& model, const Camera& camera, float view_height,
                                float aspect) {
    // Where the label lies across the view at its depth, in halves of the view (−1 … 1 on
    // screen), and how much of it that keeps on screen each way.
    glm::vec3 offset = glm::vec3(model[3]) - camera.position;
    glm::vec2 half_view(0.5f * view_height * aspect, 0.5f * view_height);
    float share = 1.0f;
    for (int k = 0; k < 2; ++k) {
        glm::vec3 along = camera.basis[k];
        float centre = glm::dot(offset, along) / half_view[k];
        float half = 0.5f *
                     (std::abs(glm::dot(glm::vec3(model[0]), along)) +
                      std::abs(glm::dot(glm::vec3(model[1]), along))) /
                     half_view[k];
        if (half <= 1e-6f) continue;
        float shown = std::min(centre + half, 1.0f) - std::max(centre - half, -1.0f);
        share = std::min(share, std::max(0.0f, shown) / (2.0f * half));
    }
    return std::clamp((share - EDGE_GONE_AT) / (EDGE_FADE_FROM - EDGE_GONE_AT), 0.0f, 1.0f);
}
