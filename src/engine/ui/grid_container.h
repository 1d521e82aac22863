#pragma once
#include <vector>

#include "engine/ui/widget.h"

namespace ui {

// Lays its visible children out left to right in `columns` columns, row after row; every column
// is as wide as its widest child and every row as tall as its tallest, with gaps between cells.
class GridContainer : public Widget {
  public:
    explicit GridContainer(int column_count = 1, float gap = 8.0f)
        : columns(column_count), h_gap(gap), v_gap(gap) {}

    int columns;
    float h_gap, v_gap;

    glm::vec2 content_min_size() const override;

  protected:
    void arrange_children() override;

  private:
    struct Tracks {
        std::vector<float> widths, heights;
    };
    Tracks _tracks() const;
};

}  // namespace ui
