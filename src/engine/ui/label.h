#pragma once
#include <string>
#include <vector>

#include "engine/ui/align.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/widget.h"

namespace ui {

// Text in one or more lines: breaks at "\n" and, with a maximum width, wraps (see wrap_text).
// Lines are aligned inside the widget's rectangle; an optional drop shadow is drawn under the
// text, offset and in its own colour.
class Label : public Widget {
  public:
    Label(const FontMetrics& metrics, std::string text = "", FontStyle font = {});

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    FontStyle font;
    Align h_align = Align::Begin;
    Align v_align = Align::Center;
    float max_width = 0.0f;  // wrap wider lines; 0: only "\n" breaks
    // Wrapped lines share the text evenly instead of leaving a short last line.
    bool balanced = false;
    float line_spacing = 0.0f;
    Color shadow_color = Color(0, 0, 0, 0);
    glm::vec2 shadow_offset{0.0f, 2.0f};

    const std::vector<std::string>& lines() const;
    glm::vec2 content_min_size() const override;

  protected:
    void draw(Painter& painter) const override;

  private:
    struct Layout {
        std::string text;
        int size = 0, outline = 0;
        float max_width = 0.0f;
        bool balanced = false;
        std::vector<std::string> lines;
        std::vector<float> widths;
        float line_height = 0.0f;
        bool valid = false;
    };
    const Layout& _layout() const;
    std::vector<std::string> _wrapped() const;

    const FontMetrics& _metrics;
    std::string _text;
    mutable Layout _cache;
};

}  // namespace ui
