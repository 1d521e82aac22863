#include "engine/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::uint16_t half_of(float value) {
    if (!(value > 0.0f)) return 0;
    // Rounds the float's 23-bit mantissa to the half's 10 bits; the values here (shades and
    // glow, 0 to 4) stay far from the half's limits, so only normal numbers are made.
    std::uint32_t bits;  // the web build's standard library has no std::bit_cast yet
    std::memcpy(&bits, &value, sizeof bits);
    const int exponent = static_cast<int>((bits >> 23) & 0xff) - 127 + 15;
    if (exponent <= 0) return 0;
    if (exponent >= 31) return 0x7bff;  // the largest half
    std::uint32_t half = static_cast<std::uint32_t>(exponent) << 10 | ((bits >> 13) & 0x3ff);
    half += (bits >> 12) & 1;  // round half up; a carry moves into the exponent as it should
    return static_cast<std::uint16_t>(half);
}

float float_of_half(std::uint16_t half) {
    const int exponent = (half >> 10) & 0x1f;
    const float mantissa = static_cast<float>(half & 0x3ff) / 1024.0f;
    if (exponent == 0) return std::ldexp(mantissa, -14);
    return std::ldexp(1.0f + mantissa, exponent - 15);
}

glm::vec3 TiledVertex::position() const {
    const std::uint8_t* fraction = FRACTIONS[std::min(field(FRACTION), FRACTION_COUNT - 1)];
    return glm::vec3(field(X), field(Y), field(Z)) +
           glm::vec3(fraction[0], fraction[1], fraction[2]) / 100.0f;
}

std::uint32_t MeshData::facing_end(int f) const {
    const auto at = std::find(FACING_ORDER.begin(), FACING_ORDER.end(), f);
    if (at == FACING_ORDER.end()) return 0;
    if (at + 1 == FACING_ORDER.end()) return static_cast<std::uint32_t>(tiled.size() / 4);
    return facing_start[*(at + 1)];
}
