/*
 * Turns the touches a button is given into a hold by one finger and draws the box and caption to
 * match. touch_down records the finger, touch_move tracks whether it is over the button, and
 * touch_up or touch_cancel ends the hold. Measuring and arranging use the normal style's margins,
 * so hovering or pressing does not move the content.
 */
#include "engine/ui/button.h"

#include "engine/ui/painter.h"

namespace ui {

Button::Button(const FontMetrics& metrics, std::string caption)
    : _caption(metrics, std::move(caption)) {
    mouse_filter = MouseFilter::Stop;
    _caption.h_align = Align::Center;
    _caption.v_align = Align::Center;
}

const BoxStyle& Button::current_style() const {
    // A held button whose finger has slid off shows hover or normal until the finger slides back.
    if (is_held() && _inside) return pressed;
    return _hovered ? hover : normal;
}

Rect Button::_content_rect() const {
    glm::vec2 origin(normal.margin.x, normal.margin.y);
    return Rect(origin, glm::max(size - normal.margin_size(), glm::vec2(0.0f)));
}

glm::vec2 Button::content_min_size() const {
    // An empty Label still asks for one line's height, so an empty caption is counted as zero
    // here.
    glm::vec2 inner = text().empty() ? glm::vec2(0.0f) : _caption.min_size();
    for (const auto& child : children())
        if (child->visible) inner = glm::max(inner, child->min_size());
    return inner + normal.margin_size();
}

void Button::arrange_children() {
    Rect content = _content_rect();
    _caption.position = content.pos;
    _caption.size = content.size;
    for (const auto& child : children()) {
        child->position = content.pos;
        child->size = glm::max(content.size, child->min_size());
    }
}

void Button::touch_down(const Touch& touch) {
    if (is_held()) return;
    _finger = touch.finger;
    _inside = true;
    if (on_down) on_down();
}

void Button::touch_move(const Touch& touch) {
    if (touch.finger == _finger) _inside = global_rect().contains(touch.pos);
}

void Button::touch_up(const Touch& touch, bool inside) {
    if (touch.finger != _finger) return;
    // Cleared before the callbacks run, so is_held() is already false inside them.
    _finger = -1;
    _inside = false;
    if (on_up) on_up();
    if (inside && on_pressed) on_pressed();
}

void Button::touch_cancel() {
    if (!is_held()) return;
    _finger = -1;
    _inside = false;
    if (on_up) on_up();
}

void Button::draw(Painter& painter) const {
    painter.box(local_rect(), current_style());
    if (!text().empty()) _caption.draw_tree(painter);
}

}  // namespace ui
