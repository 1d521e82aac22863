/*
 * Breaks text into lines, measures them and draws them aligned. Measuring, drawing and lines() all
 * go through _layout, which keeps its last result and rebuilds it only when an input to wrapping
 * or measuring has changed. References it hands out point into that cache, so a later rebuild
 * changes what they show.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/ui/painter.h"
#include "engine/ui/text_layout.h"

namespace ui {

Label::Label(const FontMetrics& metrics, std::string text, FontStyle style)
    : font(style), _metrics(metrics), _text(std::move(text)) {}

void Label::set_text(std::string text) {
    _text = std::move(text);
}

const Label::Layout& Label::_layout() const {
    Layout& c = _cache;
    // Colours, alignment and line_spacing are not compared, since they affect neither the breaks
    // nor the measured widths. A new field that does must be added here and to the copies below.
    if (c.valid && c.text == _text && c.size == font.size && c.outline == font.outline &&
        c.max_width == max_width && c.balanced == balanced)
        return c;
    c.text = _text;
    c.size = font.size;
    c.outline = font.outline;
    c.max_width = max_width;
    c.balanced = balanced;
    c.lines = _wrapped();
    c.widths.clear();
    // Measuring a space gives even an empty label a line height.
    c.line_height = _metrics.measure(" ", font.size, font.outline).height;
    for (const std::string& line : c.lines) {
        TextExtent e = _metrics.measure(line, font.size, font.outline);
        c.widths.push_back(line.empty() ? 0.0f : e.width);
        c.line_height = std::max(c.line_height, e.height);
    }
    c.valid = true;
    return c;
}

std::vector<std::string> Label::_wrapped() const {
    auto wrap = [&](float width) {
        return wrap_text(_text, width, font.size, font.outline, _metrics);
    };
    std::vector<std::string> lines = wrap(max_width);
    if (!balanced || max_width <= 0.0f || lines.size() < 2) return lines;
    // The narrowest width that still needs no more lines, to a pixel.
    float lo = 0.0f, hi = max_width;
    // Bisection: hi always keeps the line count, while lo is 0 or a width that needed more lines.
    // From 0–200, a try at 100 that fits makes the range 0–100, otherwise 100–200.
    while (hi - lo > 1.0f) {
        float mid = (lo + hi) * 0.5f;
        (wrap(mid).size() <= lines.size() ? hi : lo) = mid;
    }
    return wrap(hi);
}

const std::vector<std::string>& Label::lines() const {
    return _layout().lines;
}

glm::vec2 Label::content_min_size() const {
    const Layout& c = _layout();
    if (_text.empty()) return glm::vec2(0.0f, c.line_height);
    float width = *std::max_element(c.widths.begin(), c.widths.end());
    auto n = static_cast<float>(c.lines.size());
    // Spacing goes between lines only: three lines of 20 with spacing 4 need 68.
    return glm::vec2(width, n * c.line_height + (n - 1) * line_spacing);
}

void Label::draw(Painter& painter) const {
    const Layout& c = _layout();
    if (_text.empty()) return;
    glm::vec2 block = content_min_size();
    float y = aligned_offset(v_align, size.y, block.y);
    FontStyle shadow = font;
    shadow.color = shadow_color;
    // Fill and outline share the shadow colour, so the shadow is a single silhouette.
    shadow.outline_color = shadow_color;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        glm::vec2 at(aligned_offset(h_align, size.x, c.widths[i]), y);
        if (shadow_color.a > 0.0f) painter.text(at + shadow_offset, c.lines[i], shadow);
        painter.text(at, c.lines[i], font);
        y += c.line_height + line_spacing;
    }
}

}  // namespace ui
