#pragma once
#include <functional>

#include "engine/ui/widget.h"

namespace ui {

// A surface redrawn from scratch every frame by its owner's callback: rectangles, discs, rings,
// text, in the canvas's own coordinates.
class Canvas : public Widget {
  public:
    std::function<void(Painter&)> on_draw;

  protected:
    void draw(Painter& painter) const override {
        if (on_draw) on_draw(painter);
    }
};

}  // namespace ui
