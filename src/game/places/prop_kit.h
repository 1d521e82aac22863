#pragma once
// game/places/: the overworld's attractions, each one object the controller keeps for the
// whole run: fun play (the ghast, the coaster, parkour, the lava floor, lucky blocks) and the
// easter-egg attractions with the flash cards. They draw their own props, report through result
// records and event callbacks, and leave the grid to the generator (and the candy hut).
// This file: what their props are built from.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/color.h"
#include "engine/node.h"

namespace prop_kit {

constexpr float ROUGHNESS = 0.72f;
constexpr int LABEL_OUTLINE = 14;
constexpr Color LABEL_OUTLINE_COLOR = Color::hex(0x241710);
constexpr int LABEL_SIZE = 44;

// A box of `size` centred at `at` under `to`: no shadow, see-through below alpha 0.99, glowing
// in its own colour when `glow` is above 0.
inline Node* box(Node& to, glm::vec3 size, glm::vec3 at, Color color, float glow = 0.0f,
                 float alpha = 1.0f) {
    Node* b = to.add_child(Node::make_box(size, color, glow, alpha, false));
    b->box()->material->roughness = ROUGHNESS;
    b->position = at;
    return b;
}

// A billboard text with the attractions' dark outline.
inline Node* label(Node& to, const std::string& text, glm::vec3 at, Color color,
                   int font_size = LABEL_SIZE) {
    Node* l = to.add_child(Node::make_label(text, at, 0.0f, color, font_size));
    Label3D& t = *l->label();
    t.billboard = true;
    t.outline_size = LABEL_OUTLINE;
    t.outline_color = LABEL_OUTLINE_COLOR;
    t.pixel_size = Label3D::PIXEL_SIZE;
    return l;
}

}  // namespace prop_kit
