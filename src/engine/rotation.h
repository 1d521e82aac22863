#pragma once
#include <glm/glm.hpp>

// Rotations are Euler angles in radians, applied as roll about z, then pitch about x, then yaw
// about y (the basis is Ry · Rx · Rz), so (pitch, yaw, 0) is what a first-person view needs.
// Things face −z when unturned.
glm::mat3 rotation_basis(glm::vec3 rotation);

// The upright rotation (no roll) whose −z axis points from `from` towards `to`; zero when the two
// points coincide.
glm::vec3 rotation_facing(glm::vec3 from, glm::vec3 to);
