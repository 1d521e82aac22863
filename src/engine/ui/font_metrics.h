#pragma once
#include <string_view>

#include "engine/color.h"

namespace ui {

// How a run of text is drawn: pixel size, fill colour and an optional outline around every glyph.
struct FontStyle {
    int size = 16;
    Color color = Color(1, 1, 1, 1);
    int outline = 0;
    Color outline_color = Color(0, 0, 0, 1);
};

struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;  // from the top of the line box to the baseline
};

// Measures one line of text exactly as the renderer's rasteriser will draw it, so layout and
// pictures agree.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    virtual TextExtent measure(std::string_view line, int size, int outline) const = 0;
};

}  // namespace ui
