#pragma once
#include <cstdint>
#include <string_view>

// A colour in 0–1 units. Vertex colours and emission may go above 1; images clamp on write.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB, opaque.
    static constexpr Color hex(std::uint32_t rgb) {
        return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f,
                     (rgb & 0xff) / 255.0f, 1.0f);
    }
    // "#rrggbb" or "#rrggbbaa"; anything unreadable gives opaque black.
    static Color from_html(std::string_view text);

    constexpr Color with_alpha(float alpha) const { return Color(r, g, b, alpha); }
    constexpr Color scaled_rgb(float f) const { return Color(r * f, g * f, b * f, a); }
    // Channel by channel, alpha too: a tint laid over this colour.
    constexpr Color tinted(Color m) const { return Color(r * m.r, g * m.g, b * m.b, a * m.a); }
    constexpr bool operator==(const Color&) const = default;
};

// How far apart two colours stand for reading, as painted (sRGB) and ignoring alpha: from 1 (the
// same) to 21 (black on white). Text wants 3 or more against what lies behind it.
float contrast_ratio(Color a, Color b);
// `top` laid over the opaque `under` by its alpha.
Color laid_over(Color top, Color under);
