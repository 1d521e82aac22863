/*
 * The light travels along the negated z axis, the basis's third column.
 */
#include "engine/sun_light.h"

#include "engine/rotation.h"

glm::vec3 SunLight::direction_of(glm::vec3 rotation) {
    return -rotation_basis(rotation)[2];
}
