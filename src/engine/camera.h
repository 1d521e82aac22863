#pragma once
#include <glm/glm.hpp>

// A perspective camera looking along −z of its basis. The field of view is vertical, so a wider
// window shows more to the sides rather than less above and below.
struct Camera {
    static constexpr float FOV_DEGREES = 70.0f;
    static constexpr float NEAR = 0.12f;
    static constexpr float FAR = 260.0f;

    glm::vec3 position{0.0f};
    glm::mat3 basis{1.0f};
    float fov_degrees = FOV_DEGREES;
    float near = NEAR;
    float far = FAR;

    void set_rotation(glm::vec3 rotation);  // Euler angles, see engine/rotation.h
    // Turns to look at `target` with `up` as near to the top of the view as it goes; keeps the
    // current basis when the target sits on the camera or straight along `up`.
    void look_at(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

    glm::vec3 forward() const { return -basis[2]; }
    glm::mat4 transform() const;  // camera space → world
    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix(float aspect) const;
};
