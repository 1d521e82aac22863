/*
 * Keeps a picture as one tightly packed array of RGBA bytes and compiles in the stb code that
 * reads and writes it as PNG. Float colours are clamped and rounded on the way in and divided by
 * 255 on the way out. Blending goes through that same read and write, so it rounds to 8 bits each
 * time it is applied.
 */
#include "engine/image.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

std::uint8_t to_byte(float v) {
    // The clamp must come before the cast, or a channel above 1 would wrap round to a dark byte;
    // 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Image(int width, int height)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0) {}

void Image::set_pixel(int x, int y, Color c) {
    if (!contains(x, y)) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
}

Color Image::get_pixel(int x, int y) const {
    if (!contains(x, y)) return Color(0, 0, 0, 0);
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Image::blend_pixel(int x, int y, Color src) {
    if (!contains(x, y)) return;
    Color dst = get_pixel(x, y);
    // Alpha is straight, not premultiplied: half-opaque over half-opaque gives 0.5 + 0.5 × 0.5 =
    // 0.75, and `mix` divides by that, which is why zero leaves early.
    float out_a = src.a + dst.a * (1.0f - src.a);
    if (out_a <= 0.0f) {
        set_pixel(x, y, Color(0, 0, 0, 0));
        return;
    }
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / out_a; };
    set_pixel(x, y, Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out_a));
}

void Image::fill_rect(int x, int y, int w, int h, Color c) {
    // Clipping here spares the loops a check per pixel. On an image 8 wide, x = -2 with w = 5
    // fills columns 0 to 2.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
    const std::uint8_t bytes[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (int py = y0; py < y1; ++py) {
        std::uint8_t* row = &_pixels[(static_cast<std::size_t>(py) * _width) * 4];
        for (int px = x0; px < x1; ++px) std::copy(bytes, bytes + 4, row + px * 4);
    }
}

void Image::fill(Color c) {
    fill_rect(0, 0, _width, _height, c);
}

bool Image::write_png(const std::string& path) const {
    if (empty()) return false;
    return stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) != 0;
}

Image Image::load_png(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand grey and RGB files to RGBA, so the copy below can count on four
    // bytes per pixel.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return Image();
    Image img(w, h);
    std::copy(pixels, pixels + static_cast<std::size_t>(w) * h * 4, img._pixels.begin());
    stbi_image_free(pixels);
    return img;
}
