/*
 * Parses HTML colours and does the arithmetic for comparing and layering them.
 */
#include "engine/color.h"

#include <algorithm>
#include <cmath>

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The share of white light a painted colour sends out, weighting the channels as the eye does.
float relative_luminance(Color c) {
    // Undoes the sRGB curve, since the weights below hold for linear light only; clamping keeps
    // emission above 1 from counting as brighter than white.
    auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

Color Color::from_html(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return Color(0, 0, 0, 1);
    float channels[4] = {0, 0, 0, 1};
    // Six digits fill three channels and leave alpha at 1: "#ff8000" gives 1, 128/255 and 0.
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hex_digit(text[2 * i]);
        int lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return Color(0, 0, 0, 1);
        channels[i] = (hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

float contrast_ratio(Color a, Color b) {
    float la = relative_luminance(a), lb = relative_luminance(b);
    // The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color laid_over(Color top, Color under) {
    // With alpha 0.25, 1.0 over 0.2 gives 0.2 + 0.8 * 0.25 = 0.4.
    auto mix = [&](float t, float u) { return u + (t - u) * top.a; };
    return Color(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1.0f);
}
