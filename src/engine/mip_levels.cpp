/*
 * Builds a texture's chain of smaller images, making each level from the one before it. Bytes are
 * decoded to linear light through a table, averaged with alpha as the weight, then encoded to sRGB
 * again. The base image is not part of the result, whose first entry is already half size.
 */
#include "engine/mip_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The images hold sRGB bytes; averages are taken in linear light.
const std::array<float, 256> LINEAR = [] {
    std::array<float, 256> out{};
    for (int i = 0; i < 256; ++i) {
        const float c = static_cast<float>(i) / 255.0f;
        out[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return out;
}();

std::uint8_t to_srgb_byte(float linear) {
    const float c =
        linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

Image half_size(const Image& src) {
    // Odd edges round down, so a source 5 wide gives 2 pixels and its last column is not read.
    Image out(std::max(1, src.width() / 2), std::max(1, src.height() / 2));
    const int stride = src.width() * 4;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const std::uint8_t* p = src.data() + (2 * y) * stride + 2 * x * 4;
            const std::uint8_t* corners[4] = {p, p + 4, p + stride, p + stride + 4};
            // One opaque white pixel among three clear ones sums to rgb 1 and alpha 1: the colour
            // stays 255 and alpha becomes 64, a quarter.
            float rgb[3] = {0, 0, 0}, alpha = 0;
            for (const std::uint8_t* c : corners) {
                const float a = static_cast<float>(c[3]) / 255.0f;
                for (int k = 0; k < 3; ++k) rgb[k] += LINEAR[c[k]] * a;
                alpha += a;
            }
            std::uint8_t* o = out.data() + (y * out.width() + x) * 4;
            for (int k = 0; k < 3; ++k) o[k] = alpha > 0 ? to_srgb_byte(rgb[k] / alpha) : 0;
            o[3] = static_cast<std::uint8_t>(std::lround(alpha / 4.0f * 255.0f));
        }
    }
    return out;
}

}  // namespace

std::vector<Image> half_size_levels(const Image& base, int count) {
    std::vector<Image> levels;
    levels.reserve(static_cast<std::size_t>(std::max(0, count)));  // `from` points into it
    const Image* from = &base;
    // Both edges must be at least 2, since `half_size` reads a pixel to the right and one below.
    // An 8 × 2 base therefore yields a single 4 × 1 level.
    for (int i = 0; i < count && from->width() > 1 && from->height() > 1; ++i) {
        levels.push_back(half_size(*from));
        from = &levels.back();
    }
    return levels;
}
