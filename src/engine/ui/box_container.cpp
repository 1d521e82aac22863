/*
 * Lays out visible children in two stages: _lines splits them into lines, then _place_line sets
 * each child's position and size. Measuring and arranging share the same split and line sizes, so
 * they agree. The sums are done as (along, across), and to_axes converts at the edges, which lets
 * one set of code serve rows and columns.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

namespace ui {

namespace {

// A vector as (along the row, across the row) and back.
glm::vec2 to_axes(glm::vec2 v, bool vertical) {
    // Swapping twice gives the vector back, so the same call converts both ways.
    return vertical ? glm::vec2(v.y, v.x) : v;
}

}  // namespace

std::vector<std::vector<Widget*>> BoxContainer::_lines() const {
    // Starting with one empty line keeps lines.back() valid, and lines.size() - 1 is 0 when no
    // child is visible.
    std::vector<std::vector<Widget*>> lines(1);
    float used = 0.0f;
    for (const auto& child : children()) {
        if (!child->visible) continue;
        float along = to_axes(child->min_size(), vertical).x;
        // A child wider than wrap_width stays on an empty line, so no blank line comes before it.
        // With a gap of 6 and a width of 100, a child of 40 after 60 used would reach 106 and
        // breaks.
        bool breaks = wrap && !vertical && wrap_width > 0.0f && !lines.back().empty() &&
                      used + separation + along > wrap_width;
        if (breaks) {
            lines.emplace_back();
            used = 0.0f;
        }
        used += (lines.back().empty() ? 0.0f : separation) + along;
        lines.back().push_back(child.get());
    }
    return lines;
}

glm::vec2 BoxContainer::_line_size(const std::vector<Widget*>& line) const {
    glm::vec2 total(0.0f);
    for (Widget* child : line) {
        glm::vec2 m = to_axes(child->min_size(), vertical);
        total.x += m.x;
        total.y = std::max(total.y, m.y);
    }
    if (!line.empty()) total.x += separation * static_cast<float>(line.size() - 1);
    return total;
}

glm::vec2 BoxContainer::content_min_size() const {
    glm::vec2 total(0.0f);
    auto lines = _lines();
    for (const auto& line : lines) {
        glm::vec2 s = _line_size(line);
        total.x = std::max(total.x, s.x);
        total.y += s.y;
    }
    total.y += line_separation * static_cast<float>(lines.size() - 1);
    return to_axes(total, vertical);
}

void BoxContainer::arrange_children() {
    auto lines = _lines();
    if (lines.size() == 1) {
        // A single line gets the container's whole cross room, while several lines each get only
        // their own height.
        _place_line(lines[0], 0.0f, to_axes(size, vertical).y);
        return;
    }
    float cross = 0.0f;
    for (const auto& line : lines) {
        float height = _line_size(line).y;
        _place_line(line, cross, height);
        cross += height + line_separation;
    }
}

void BoxContainer::_place_line(const std::vector<Widget*>& line, float cross_pos,
                               float cross_room) {
    glm::vec2 room = to_axes(size, vertical);
    // Stays at 0 when the line is too long, so children keep their minimum lengths and run past
    // the end.
    float spare = std::max(0.0f, room.x - _line_size(line).x);
    auto expanders = std::count_if(line.begin(), line.end(), [](Widget* w) { return w->expand; });
    float share = expanders > 0 ? spare / static_cast<float>(expanders) : 0.0f;
    // room.x - spare is the line's length when it fits: 140 in a room of 200, centred, starts at
    // 30.
    float along = expanders > 0 ? 0.0f : aligned_offset(align, room.x, room.x - spare);
    for (Widget* child : line) {
        glm::vec2 m = to_axes(child->min_size(), vertical);
        float length = m.x + (child->expand ? share : 0.0f);
        float thickness = cross_fill ? std::max(m.y, cross_room) : m.y;
        float across = cross_pos + aligned_offset(cross_align, cross_room, thickness);
        child->position = to_axes(glm::vec2(along, across), vertical);
        child->size = to_axes(glm::vec2(length, thickness), vertical);
        along += length + separation;
    }
}

}  // namespace ui
