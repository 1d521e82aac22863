/*
 * Turns a position and a basis into the matrices for viewing and projecting a scene.
 */
#include "engine/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/rotation.h"

void Camera::set_rotation(glm::vec3 rotation) {
    basis = rotation_basis(rotation);
}

void Camera::look_at(glm::vec3 target, glm::vec3 up) {
    glm::vec3 dir = target - position;
    float len = glm::length(dir);
    // Both early returns come before `basis` is written, so a zero-length vector is never divided
    // by.
    if (len < 1e-6f) return;
    glm::vec3 back = -dir / len;
    glm::vec3 right = glm::cross(up, back);
    float right_len = glm::length(right);
    if (right_len < 1e-6f) return;
    right /= right_len;
    basis = glm::mat3(right, glm::cross(back, right), back);
}

glm::mat4 Camera::transform() const {
    glm::mat4 m(basis);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 Camera::view_matrix() const {
    // The transpose equals the inverse only while the basis columns stay perpendicular and of unit
    // length.
    glm::mat3 inv = glm::transpose(basis);
    glm::mat4 m(inv);
    m[3] = glm::vec4(-(inv * position), 1.0f);
    return m;
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    return glm::perspective(glm::radians(fov_degrees), aspect, near, far);
}
