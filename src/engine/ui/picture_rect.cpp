/*
 * Works out where the picture lands and passes it to the painter.
 */
#include "engine/ui/picture_rect.h"

#include <algorithm>

#include "engine/ui/painter.h"

namespace ui {

Rect PictureRect::picture_rect() const {
    if (!keep_aspect || !texture || texture->image.empty()) return local_rect();
    glm::vec2 picture(texture->image.width(), texture->image.height());
    // The smaller ratio fits both axes: a 100×50 picture in 200×200 gets k = 2 and shows at
    // 200×100, 50 down.
    float k = std::min(size.x / picture.x, size.y / picture.y);
    glm::vec2 shown = picture * k;
    return Rect((size - shown) * 0.5f, shown);
}

void PictureRect::draw(Painter& painter) const {
    painter.image(picture_rect(), texture, tint, rotation);
}

}  // namespace ui
