/*
 * Measures, arranges and draws a box around its children. They all start at the same corner, so
 * several children overlap instead of following one another.
 */
#include "engine/ui/panel.h"

#include "engine/ui/painter.h"

namespace ui {

glm::vec2 Panel::content_min_size() const {
    glm::vec2 inner(0.0f);
    for (const auto& child : children())
        if (child->visible) inner = glm::max(inner, child->min_size());
    return inner + style.margin_size();
}

void Panel::arrange_children() {
    glm::vec2 origin(style.margin.x, style.margin.y);
    glm::vec2 room = glm::max(size - style.margin_size(), glm::vec2(0.0f));
    for (const auto& child : children()) {
        child->position = origin;
        // A child whose minimum exceeds the room keeps it and runs past the margins.
        child->size = glm::max(room, child->min_size());
    }
}

void Panel::draw(Painter& painter) const {
    painter.box(local_rect(), style);
}

}  // namespace ui
