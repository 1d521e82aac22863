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
    out.alpha = std::clamp((distance - GONE_AT) / (FADE_FROM - GONE_AT), 0.0f, 1.0f);
    return out;
}
