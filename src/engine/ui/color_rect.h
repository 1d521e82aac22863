#pragma once
#include "engine/ui/widget.h"

namespace ui {

// A flat rectangle of one colour (overlays, backdrops).
class ColorRect : public Widget {
  public:
    explicit ColorRect(Color c = Color(1, 1, 1, 1)) : color(c) {}
    Color color;

  protected:
    void draw(Painter& painter) const override;
};

}  // namespace ui
