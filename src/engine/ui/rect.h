/*
 * Rectangle arithmetic built on a corner and a size: containment, overlap and growth.
 */
#pragma once
#include <algorithm>

#include <glm/vec2.hpp>

namespace ui {

// An axis-aligned rectangle in UI pixels: top-left corner and size, y down.
struct Rect {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};

    constexpr Rect() = default;
    constexpr Rect(glm::vec2 p, glm::vec2 s) : pos(p), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : pos(x, y), size(w, h) {}

    constexpr glm::vec2 end() const { return pos + size; }
    constexpr glm::vec2 center() const { return pos + size * 0.5f; }
    constexpr bool contains(glm::vec2 p) const {
        // The right and bottom edges are outside, so neighbours sharing an edge do not both claim
        // a point on it.
        return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
    }
    constexpr bool operator==(const Rect&) const = default;

    Rect intersected(const Rect& other) const {
        glm::vec2 a(std::max(pos.x, other.pos.x), std::max(pos.y, other.pos.y));
        glm::vec2 b(std::min(end().x, other.end().x), std::min(end().y, other.end().y));
        // Disjoint rectangles give a zero size, not a negative one: x 0–10 and 20–30 yield x 20,
        // width 0.
        return Rect(a, glm::vec2(std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y)));
    }
    // Each side moves out by `by`, so a width of 10 grown by 2 becomes 14.
    Rect grown(float by) const { return Rect(pos - glm::vec2(by), size + glm::vec2(2 * by)); }
};

}  // namespace ui
