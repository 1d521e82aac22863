/*
 * Mixes a colour towards white or black, where amount 0 changes nothing and 1 goes all the way;
 * alpha is kept.
 */
#include "engine/ui/box_style.h"

namespace ui {

Color lightened(Color c, float amount) {
    return Color(c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount,
                 c.b + (1.0f - c.b) * amount, c.a);
}

Color darkened(Color c, float amount) {
    float keep = 1.0f - amount;
    return Color(c.r * keep, c.g * keep, c.b * keep, c.a);
}

}  // namespace ui
