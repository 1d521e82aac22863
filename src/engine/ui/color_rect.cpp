/*
 * Draws one flat rectangle, or nothing when the colour is fully transparent.
 */
#include "engine/ui/color_rect.h"

#include "engine/ui/painter.h"

namespace ui {

void ColorRect::draw(Painter& painter) const {
    if (color.a > 0.0f) painter.rect(local_rect(), color);
}

}  // namespace ui
