#include "engine/noise.h"

#include <cmath>

namespace {

constexpr float SQRT_HALF = 0.70710678f;
// Eight unit gradients, 45° apart.
constexpr float GRAD_X[8] = {1, SQRT_HALF, 0, -SQRT_HALF, -1, -SQRT_HALF, 0, SQRT_HALF};
constexpr float GRAD_Y[8] = {0, SQRT_HALF, 1, SQRT_HALF, 0, -SQRT_HALF, -1, -SQRT_HALF};
// Largest value a single octave of 2D gradient noise reaches with unit gradients.
constexpr float SINGLE_OCTAVE_MAX = SQRT_HALF;

std::uint32_t corner_hash(std::int32_t seed, std::int32_t x, std::int32_t y) {
    std::uint32_t h = static_cast<std::uint32_t>(seed);
    h ^= static_cast<std::uint32_t>(x) * 0x1dd5a4c9u;  // 501125321
    h ^= static_cast<std::uint32_t>(y) * 0x43b8b84du;  // 1136930381
    h *= 0x27d4eb2du;
    h ^= h >> 15;
    return h;
}

float corner_dot(std::int32_t seed, std::int32_t ix, std::int32_t iy, float dx, float dy) {
    std::uint32_t g = corner_hash(seed, ix, iy) & 7u;
    return GRAD_X[g] * dx + GRAD_Y[g] * dy;
}

// floor() for the coordinates noise sees, without a library call: identical results.
std::int32_t floor_to_int(float v) {
    auto i = static_cast<std::int32_t>(v);
    return i - (v < static_cast<float>(i) ? 1 : 0);
}

float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

Noise::Noise(std::int32_t seed, float frequency, int octaves, float lacunarity, float gain)
    : _seed(seed),
      _frequency(frequency),
      _octaves(octaves < 1 ? 1 : octaves),
      _lacunarity(lacunarity),
      _gain(gain),
      _amplitude_sum(0.0f) {
    float amp = 1.0f;
    for (int i = 0; i < _octaves; ++i) {
        _amplitude_sum += amp;
        amp *= _gain;
    }
}

float Noise::_single(std::int32_t seed, float x, float y) const {
    std::int32_t ix = floor_to_int(x), iy = floor_to_int(y);
    auto fx = static_cast<float>(ix), fy = static_cast<float>(iy);
    float dx = x - fx, dy = y - fy;
    float n00 = corner_dot(seed, ix, iy, dx, dy);
    float n10 = corner_dot(seed, ix + 1, iy, dx - 1, dy);
    float n01 = corner_dot(seed, ix, iy + 1, dx, dy - 1);
    float n11 = corner_dot(seed, ix + 1, iy + 1, dx - 1, dy - 1);
    float u = fade(dx), v = fade(dy);
    return lerp(lerp(n00, n10, u), lerp(n01, n11, u), v) / SINGLE_OCTAVE_MAX;
}

float Noise::get(float x, float y) const {
    float sum = 0.0f, amp = 1.0f;
    float px = x * _frequency, py = y * _frequency;
    for (int octave = 0; octave < _octaves; ++octave) {
        // Each octave has its own seed so the layers do not line up.
        sum += amp * _single(_seed + octave, px, py);
        px *= _lacunarity;
        py *= _lacunarity;
        amp *= _gain;
    }
    return sum / _amplitude_sum;
}
