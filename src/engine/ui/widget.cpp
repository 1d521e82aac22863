/*
 * Keeps the widget tree and walks it for layout, drawing, lookup and hit testing. Parents own
 * children through shared pointers and children point back with a raw pointer, so whatever
 * detaches a child must also clear that pointer. Drawing and hit testing apply the same position
 * and children offset, which keeps touches in line with what is seen.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/ui/painter.h"

namespace ui {

Widget::~Widget() {
    // A child may outlive this widget through another shared pointer and must not keep a dangling
    // parent.
    for (auto& child : _children) child->_parent = nullptr;
}

Widget* Widget::add_child(std::shared_ptr<Widget> child) {
    if (!child) return nullptr;
    // The `child` argument keeps the widget alive while its old parent lets go. Adding it again to
    // the same parent moves it to the end, on top.
    if (child->_parent) child->_parent->remove_child(child.get());
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

bool Widget::remove_child(const Widget* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return false;
    (*it)->_parent = nullptr;
    _children.erase(it);
    return true;
}

void Widget::clear_children() {
    for (auto& child : _children) child->_parent = nullptr;
    _children.clear();
}

Widget* Widget::find(std::string_view widget_name) {
    if (name == widget_name) return this;
    for (auto& child : _children)
        if (Widget* found = child->find(widget_name)) return found;
    return nullptr;
}

glm::vec2 Widget::min_size() const {
    return glm::max(custom_min_size, content_min_size());
}

void Widget::layout() {
    arrange_children();
    for (auto& child : _children)
        if (child->visible) child->layout();
}

void Widget::arrange_children() {
    for (auto& child : _children) {
        if (child->fill_parent) {
            child->position = glm::vec2(0.0f);
            child->size = size;
        }
        // This only grows: a child that does not fill its parent keeps its size when its minimum
        // shrinks.
        child->size = glm::max(child->size, child->min_size());
    }
}

glm::vec2 Widget::global_position() const {
    glm::vec2 p = position;
    // A widget at y 300 in an area at y 20 scrolled by 100 ends up at 300 + 20 - 100 = 220.
    for (const Widget* w = _parent; w; w = w->_parent) p += w->position + w->children_offset();
    return p;
}

bool Widget::is_visible_in_tree() const {
    for (const Widget* w = this; w; w = w->_parent)
        if (!w->visible) return false;
    return true;
}

void Widget::draw_tree(Painter& painter) const {
    if (!visible) return;
    painter.enter(position, modulate);
    draw(painter);
    // Set after the widget's own drawing and before the children's offset, so the clip stays in
    // place while the content scrolls.
    if (clips_children()) painter.clip_to(local_rect());
    painter.enter(children_offset(), Color(1, 1, 1, 1));
    for (const auto& child : _children) child->draw_tree(painter);
    painter.leave();
    painter.leave();
}

Widget* Widget::hit_test(glm::vec2 point_in_parent) {
    if (!visible) return nullptr;
    glm::vec2 local = point_in_parent - position;
    bool inside = local_rect().contains(local);
    // Without clipping, children that stick out of this rectangle can still be hit.
    if (inside || !clips_children()) {
        glm::vec2 in_children = local - children_offset();
        // Reverse of the drawing order, so the child on top is asked first.
        for (auto it = _children.rbegin(); it != _children.rend(); ++it)
            if (Widget* hit = (*it)->hit_test(in_children)) return hit;
    }
    return inside && mouse_filter == MouseFilter::Stop ? this : nullptr;
}

}  // namespace ui
