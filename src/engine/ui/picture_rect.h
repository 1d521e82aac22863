#pragma once
#include "engine/texture.h"
#include "engine/ui/widget.h"

namespace ui {

// A picture in a rectangle: stretched to fill it, or kept in proportion and centred; multiplied
// by `tint` and turned by `rotation` radians about its centre. Sampling (nearest or smooth) is
// the texture's own setting.
class PictureRect : public Widget {
  public:
    explicit PictureRect(TextureRef picture = nullptr) : texture(std::move(picture)) {}

    TextureRef texture;
    Color tint = Color(1, 1, 1, 1);
    float rotation = 0.0f;
    bool keep_aspect = true;

    // Where the picture lands inside the widget.
    Rect picture_rect() const;

  protected:
    void draw(Painter& painter) const override;
};

}  // namespace ui
