#pragma once
#include <glm/vec2.hpp>

// A rounded rectangle on the screen, in the interface's units (y down from the top).
struct ScreenArea {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
    float radius = 0.0f;
};
