/*
 * Turns Euler angles into a basis matrix, and finds the pitch and yaw that aim −z along a line.
 */
#include "engine/rotation.h"

#include <cmath>

glm::mat3 rotation_basis(glm::vec3 rotation) {
    float cx = std::cos(rotation.x), sx = std::sin(rotation.x);
    float cy = std::cos(rotation.y), sy = std::sin(rotation.y);
    float cz = std::cos(rotation.z), sz = std::sin(rotation.z);
    // glm fills a matrix column by column, so each three numbers are a column.
    glm::mat3 rx(1, 0, 0, 0, cx, sx, 0, -sx, cx);
    glm::mat3 ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy);
    glm::mat3 rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
    return ry * rx * rz;
}

glm::vec3 rotation_facing(glm::vec3 from, glm::vec3 to) {
    glm::vec3 d = to - from;
    float ground = std::sqrt(d.x * d.x + d.z * d.z);
    if (ground < 1e-6f && std::abs(d.y) < 1e-6f) return glm::vec3(0.0f);
    // Straight up or down fits every yaw, so 0 is taken.
    float yaw = ground < 1e-6f ? 0.0f : std::atan2(-d.x, -d.z);
    return glm::vec3(std::atan2(d.y, ground), yaw, 0.0f);
}
