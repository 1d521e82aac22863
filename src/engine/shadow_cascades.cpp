#include "engine/shadow_cascades.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

void ShadowCascades::fit(const Camera& camera, float aspect, const SunLight& sun, int map_size) {
    _count = std::clamp(sun.shadow_splits, 1, MAX);
    float max_d = std::max(sun.shadow_max_distance, camera.near * 2.0f);
    float split_d = _count == 1 ? max_d : std::max(camera.near, max_d * sun.shadow_split);
    float bounds[MAX + 1] = {camera.near, split_d, max_d};
    for (int i = 0; i < _count; ++i)
        _cascades[i] = _fit_one(camera, aspect, sun, map_size, bounds[i], bounds[i + 1]);
}

ShadowCascade ShadowCascades::_fit_one(const Camera& camera, float aspect, const SunLight& sun,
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

    glm::vec3 dir = glm::normalize(sun.direction);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 light_view = glm::lookAt(glm::vec3(0.0f), dir, up);

    // Snap the centre to whole texels in the light's plane.
    float texel = 2.0f * radius / static_cast<float>(map_size);
    glm::vec3 c = glm::vec3(light_view * glm::vec4(centre, 1.0f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;

    // Light view space looks down −z; the near plane sits `radius + pancake` towards the sun.
    float back = radius + sun.shadow_pancake;
    glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - back,
                                -c.z + radius);
    return {proj * light_view, begin, end, texel};
}
