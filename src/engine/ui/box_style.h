#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/color.h"

namespace ui {

// A styled box: fill, a border with its own width on every side, rounded corners, a soft drop
// shadow and the inner margins that keep content off the border.
struct BoxStyle {
    Color fill = Color(0, 0, 0, 0);
    Color border = Color(0, 0, 0, 0);
    glm::vec4 border_width{0.0f};  // left, top, right, bottom
    float radius = 0.0f;
    Color shadow = Color(0, 0, 0, 0);
    float shadow_size = 0.0f;
    glm::vec2 shadow_offset{0.0f};
    glm::vec4 margin{0.0f};  // left, top, right, bottom

    void set_border(float width, Color color) {
        border_width = glm::vec4(width);
        border = color;
    }
    void set_margin(float horizontal, float vertical) {
        margin = glm::vec4(horizontal, vertical, horizontal, vertical);
    }
    glm::vec2 margin_size() const { return {margin.x + margin.z, margin.y + margin.w}; }
};

// Towards white or black by `amount` (0–1), alpha kept.
Color lightened(Color c, float amount);
Color darkened(Color c, float amount);

}  // namespace ui
