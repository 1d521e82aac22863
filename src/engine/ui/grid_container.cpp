/*
 * Measures column widths and row heights from the visible children, then uses those tracks both to
 * report the minimum size and to place the cells. Both passes number visible children only, so a
 * hidden one leaves no hole.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <numeric>

namespace ui {

GridContainer::Tracks GridContainer::_tracks() const {
    Tracks t;
    // A column count below 1 counts as 1, which keeps the division by cols defined.
    int cols = std::max(1, columns);
    int i = 0;
    for (const auto& child : children()) {
        if (!child->visible) continue;
        // With 3 columns the fifth visible child has i = 4 and lands in column 1, row 1.
        auto col = static_cast<std::size_t>(i % cols), row = static_cast<std::size_t>(i / cols);
        if (t.widths.size() <= col) t.widths.resize(col + 1, 0.0f);
        if (t.heights.size() <= row) t.heights.resize(row + 1, 0.0f);
        glm::vec2 m = child->min_size();
        t.widths[col] = std::max(t.widths[col], m.x);
        t.heights[row] = std::max(t.heights[row], m.y);
        ++i;
    }
    return t;
}

glm::vec2 GridContainer::content_min_size() const {
    Tracks t = _tracks();
    auto total = [](const std::vector<float>& v, float gap) {
        // Without this return, size() - 1 would wrap round for an empty grid.
        if (v.empty()) return 0.0f;
        return std::accumulate(v.begin(), v.end(), 0.0f) + gap * static_cast<float>(v.size() - 1);
    };
    return glm::vec2(total(t.widths, h_gap), total(t.heights, v_gap));
}

void GridContainer::arrange_children() {
    Tracks t = _tracks();
    int cols = std::max(1, columns);
    int i = 0;
    glm::vec2 at(0.0f);
    for (const auto& child : children()) {
        if (!child->visible) continue;
        auto col = static_cast<std::size_t>(i % cols), row = static_cast<std::size_t>(i / cols);
        // Back to the left edge, below the row just finished; i > 0 keeps row - 1 valid.
        if (col == 0 && i > 0) at = glm::vec2(0.0f, at.y + t.heights[row - 1] + v_gap);
        child->position = at;
        child->size = glm::vec2(t.widths[col], t.heights[row]);
        at.x += t.widths[col] + h_gap;
        ++i;
    }
}

}  // namespace ui
