#include "platform/web/web_text.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

namespace {

// One hidden canvas measures and draws every label. Sizes are whole pixels: the widest line,
// the lines at the font's own height, the first line's ascent; the outline adds to each side.
EM_JS(void, bw_text_measure, (const char* text, int size, int outline, int* out), {
    const ctx = Module.bwTextContext(size);
    const lines = UTF8ToString(text).split('\n');
    let width = 0;
    let ascent = size * 0.88;
    let descent = size * 0.24;
    lines.forEach((line, i) => {
        const m = ctx.measureText(line);
        width = Math.max(width, m.width);
        if (i === 0 && m.fontBoundingBoxAscent !== undefined) {
            ascent = m.fontBoundingBoxAscent;
            descent = m.fontBoundingBoxDescent;
        }
    });
    const lineHeight = Math.ceil(ascent + descent);
    HEAP32[out >> 2] = Math.ceil(width) + 2 * outline;
    HEAP32[(out >> 2) + 1] = lines.length * lineHeight + 2 * outline;
    HEAP32[(out >> 2) + 2] = Math.round(ascent) + outline;
    HEAP32[(out >> 2) + 3] = lineHeight;
});

EM_JS(void, bw_text_draw,
      (const char* text, int size, const char* fill, int outline, const char* stroke, int width,
       int height, int ascent, int line_height, unsigned char* pixels),
      {
          const ctx = Module.bwTextContext(size, width, height);
          ctx.clearRect(0, 0, width, height);
          ctx.textAlign = 'center';
          ctx.textBaseline = 'alphabetic';
          const lines = UTF8ToString(text).split('\n');
          lines.forEach((line, i) => {
              const y = ascent + i * line_height;
              if (outline > 0) {
                  ctx.lineJoin = 'round';
                  ctx.lineWidth = 2 * outline;
                  ctx.strokeStyle = UTF8ToString(stroke);
                  ctx.strokeText(line, width / 2, y);
              }
              ctx.fillStyle = UTF8ToString(fill);
              ctx.fillText(line, width / 2, y);
          });
          HEAPU8.set(ctx.getImageData(0, 0, width, height).data, pixels);
      });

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
    if (utf8.empty() || m.width <= 2 * outline || m.height <= 0) return Image();
    Image image(m.width, m.height);
    bw_text_draw(utf8.c_str(), size, css_colour(style.color).c_str(), outline,
                 css_colour(style.outline_color).c_str(), m.width, m.height, m.ascent,
                 m.line_height, image.data());
    return image;
}

}  // namespace platform
