#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/widget.h"

namespace ui {

// Centres each visible child in its own rectangle. A child takes its minimum size, or, where
// `fraction` is above 0 on an axis, that share of this container's size (never less than the
// child's minimum, never more than the container less `inset` on each side). Panels lay their
// cards out with it instead of placing rectangles by hand.
class CenterContainer : public Widget {
  public:
    CenterContainer() { fill_parent = true; }

    glm::vec2 fraction{0.0f};
    glm::vec2 inset{0.0f};  // kept clear on each side, so a card never touches the screen's edge

  protected:
    void arrange_children() override;
};

}  // namespace ui
