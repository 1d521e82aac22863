/*
 * Measures and draws styled text through two functions on the browser side. Both public calls
 * first clamp the style's size and outline, then ask for the text's box; render also allocates an
 * image of that box and lets the browser fill its pixels. No state is kept, so a render measures
 * again by itself.
 */
#include "platform/web/web_text.h"

#include <algorithm>
#include <cstdio>

// The browser side, in web_library.js. A measure gives width, height, ascent and line height.
extern "C" {
void bw_text_measure(const char* text, int size, int outline, int* out);
void bw_text_draw(const char* text, int size, const char* fill, int outline, const char* stroke,
                  int width, int height, int ascent, int line_height, unsigned char* pixels);
}

namespace platform {

namespace {

// Red sits in the highest byte and alpha in the lowest, scaled to 0..1: 0xff800080 becomes
// "rgba(255,128,0,0.5020)".
std::string css_colour(std::uint32_t rgba) {
    char text[48];
    std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.4f)", rgba >> 24, (rgba >> 16) & 0xff,
                  (rgba >> 8) & 0xff, static_cast<double>(rgba & 0xff) / 255.0);
    return text;
}

struct Measured {
    int width = 0, height = 0, ascent = 0, line_height = 0;
};

Measured measure_lines(const std::string& utf8, int size, int outline) {
    int out[4] = {0, 0, 0, 0};
    bw_text_measure(utf8.c_str(), size, outline, out);
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace

TextMetrics WebText::measure(const std::string& utf8, const TextStyle& style) const {
    int size = std::clamp(style.size_px, MIN_SIZE, MAX_SIZE);
    Measured m = measure_lines(utf8, size, std::max(0, style.outline_px));
    return {m.width, m.height, m.ascent};
}

Image WebText::render(const std::string& utf8, const TextStyle& style) const {
    int size = std::clamp(style.size_px, MIN_SIZE, MAX_SIZE);
    int outline = std::max(0, style.outline_px);
    Measured m = measure_lines(utf8, size, outline);
    // A width of just the two outline margins holds no glyph: with outline 3, a width of 6 gives
    // an empty image and the draw is skipped.
    if (utf8.empty() || m.width <= 2 * outline || m.height <= 0) return Image();
    Image image(m.width, m.height);
    bw_text_draw(utf8.c_str(), size, css_colour(style.color).c_str(), outline,
                 css_colour(style.outline_color).c_str(), m.width, m.height, m.ascent,
                 m.line_height, image.data());
    return image;
}

}  // namespace platform
