#pragma once
#include <vector>

#include "engine/ui/align.h"
#include "engine/ui/widget.h"

namespace ui {

// Puts its visible children in a row (or a column) at their minimum sizes with `separation`
// between them. Spare room along the row goes to the children marked `expand`, or else moves the
// whole row by `align`; across the row each child sits at `cross_align` or, with `cross_fill`,
// takes the full height (width). A wrapping row starts a new line before a child that would end
// past `wrap_width`, and aligns every line on its own.
class BoxContainer : public Widget {
  public:
    explicit BoxContainer(bool vertical_layout = false, float gap = 6.0f)
        : vertical(vertical_layout), separation(gap) {}

    bool vertical;
    float separation;
    Align align = Align::Begin;
    Align cross_align = Align::Center;
    bool cross_fill = false;
    bool wrap = false;  // rows only
    float wrap_width = 0.0f;
    float line_separation = 6.0f;

    glm::vec2 content_min_size() const override;

  protected:
    void arrange_children() override;

  private:
    // Visible children, split into lines (one line unless wrapping).
    std::vector<std::vector<Widget*>> _lines() const;
    glm::vec2 _line_size(const std::vector<Widget*>& line) const;  // (along, across)
    void _place_line(const std::vector<Widget*>& line, float cross_pos, float cross_room);
};

}  // namespace ui
