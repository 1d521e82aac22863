#include "engine/shadow_cascades.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// The light's view: looking along the light, with an up that is never parallel to it.
glm::mat4 light_view_of(const SunLight& sun) {
    glm::vec3 dir = glm::normalize(sun.direction);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAt(glm::vec3(0.0f), dir, up);
}

}  // namespace

void ShadowCascades::fit(const Camera& camera, float aspect, const SunLight& sun, int map_size) {
    _count = std::clamp(sun.shadow_splits, 1, MAX);
    float max_d = std::max(sun.shadow_max_distance, camera.near * 2.0f);
    float split_d = std::max(camera.near, max_d * sun.shadow_split);
    if (_count == 2) _cascades[0] = _fit_slice(camera, aspect, sun, map_size, camera.near, split_d);
    _cascades[_count - 1] =
        _fit_wide(camera, sun, map_size, _count == 2 ? split_d : camera.near, max_d);
}

ShadowCascade ShadowCascades::_fit_slice(const Camera& camera, float aspect, const SunLight& sun,
                                         int map_size, float begin, float end) {
    // The slice's bounding sphere: its centre lies on the view axis, so it is the same for every
    // view direction.
    float tan_y = std::tan(glm::radians(camera.fov_degrees) * 0.5f);
    float k2 = tan_y * tan_y * (1.0f + aspect * aspect);  // squared corner spread per unit depth
    float centre_d = std::min(end, 0.5f * (begin + end) * (1.0f + k2));
    float r_far = std::sqrt((end - centre_d) * (end - centre_d) + k2 * end * end);
    float r_near = std::sqrt((centre_d - begin) * (centre_d - begin) + k2 * begin * begin);
    float radius = std::ceil(std::max(r_far, r_near) * 16.0f) / 16.0f;
    glm::vec3 centre = camera.position + camera.forward() * centre_d;

    glm::mat4 light_view = light_view_of(sun);
    // Snap the centre to whole texels in the light's plane.
    float texel = 2.0f * radius / static_cast<float>(map_size);
    glm::vec3 c = glm::vec3(light_view * glm::vec4(centre, 1.0f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;

    // Light view space looks down −z; the near plane sits `radius + pancake` towards the sun.
    float back = radius + sun.shadow_pancake;
    glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - back,
                                -c.z + radius);
    return {proj * light_view, begin, end, texel, false};
}

ShadowCascade ShadowCascades::_fit_wide(const Camera& camera, const SunLight& sun, int map_size,
                                        float begin, float radius) {
    glm::mat4 light_view = light_view_of(sun);
    // The centre moves in steps of whole texels; the square is grown so the camera's sphere
    // stays inside wherever in its step the camera is.
    float texel = 2.0f * (radius + 1.5f * WIDE_STEP) / static_cast<float>(map_size);
    float step = std::max(1.0f, std::round(WIDE_STEP / texel)) * texel;
    float half = 0.5f * texel * static_cast<float>(map_size);
    glm::vec3 c = glm::vec3(light_view * glm::vec4(camera.position, 1.0f));
    c.x = (std::floor(c.x / step) + 0.5f) * step;
    c.y = (std::floor(c.y / step) + 0.5f) * step;

    // Depth across the fixed bounds, so it does not depend on where the camera is.
    float nearest = 1e30f, farthest = -1e30f;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? sun.shadow_bounds_max.x : sun.shadow_bounds_min.x,
                         (i & 2) ? sun.shadow_bounds_max.y : sun.shadow_bounds_min.y,
                         (i & 4) ? sun.shadow_bounds_max.z : sun.shadow_bounds_min.z);
        float d = -(light_view * glm::vec4(corner, 1.0f)).z;
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    glm::mat4 proj = glm::ortho(c.x - half, c.x + half, c.y - half, c.y + half, nearest, farthest);
    return {proj * light_view, begin, radius, texel, true};
}
