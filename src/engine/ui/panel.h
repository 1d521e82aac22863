#pragma once
#include "engine/ui/box_style.h"
#include "engine/ui/widget.h"

namespace ui {

// A styled box holding its children inside the style's margins: each child covers the content
// rectangle, and the panel is at least as large as its largest child plus the margins.
class Panel : public Widget {
  public:
    explicit Panel(BoxStyle box_style = {}) : style(box_style) {}
    BoxStyle style;

    glm::vec2 content_min_size() const override;

  protected:
    void draw(Painter& painter) const override;
    void arrange_children() override;
};

}  // namespace ui
