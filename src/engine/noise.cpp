#include "engine/noise.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float SQRT_HALF = 0.70710678f;
// Eight unit gradients, 45° apart.
constexpr float GRAD_X[8] = {1, SQRT_HALF, 0, -SQRT_HALF, -1, -SQRT_HALF, 0, SQRT_HALF};
constexpr float GRAD_Y[8] = {0, SQRT_HALF, 1, SQRT_HALF, 0, -SQRT_HALF, -1, -SQRT_HALF};
// Largest value a single octave of 2D gradient noise reaches with unit gradients.
constexpr float SINGLE_OCTAVE_MAX = SQRT_HALF;
constexpr std::uint32_t HASH_X = 0x1dd5a4c9u;  // 501125321
constexpr std::uint32_t HASH_Y = 0x43b8b84du;  // 1136930381
constexpr std::uint32_t HASH_MIX = 0x27d4eb2du;

std::uint32_t corner_hash(std::int32_t seed, std::int32_t x, std::int32_t y) {
    std::uint32_t h = static_cast<std::uint32_t>(seed);
    h ^= static_cast<std::uint32_t>(x) * HASH_X;
    h ^= static_cast<std::uint32_t>(y) * HASH_Y;
    h *= HASH_MIX;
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

#if defined(__SSE2__)
// The same steps for four points at once, one per lane. Each lane runs exactly the IEEE float
// operations of the scalar code in the same order (there is no fused multiply-add on this path),
// so it gives the same bits; the hashes are integer arithmetic modulo 2^32 either way.
namespace lanes {

__m128i mul_u32(__m128i a, __m128i b) {
    __m128i even = _mm_mul_epu32(a, b);
    __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

__m128i set_u32(std::uint32_t v) {
    return _mm_set1_epi32(static_cast<std::int32_t>(v));
}

// corner_hash from the corner's two products x · HASH_X and y · HASH_Y.
__m128i corner_hash(__m128i seed, __m128i x_part, __m128i y_part) {
    __m128i h = mul_u32(_mm_xor_si128(_mm_xor_si128(seed, x_part), y_part), set_u32(HASH_MIX));
    return _mm_xor_si128(h, _mm_srli_epi32(h, 15));
}

// The gradients are looked up per lane: SSE2 has no variable shuffle, and the loads are
// cheaper than working the table out with masks.
__m128 corner_dot(__m128i hash, __m128 dx, __m128 dy) {
    alignas(16) std::uint32_t g[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(g), _mm_and_si128(hash, _mm_set1_epi32(7)));
    __m128 gx = _mm_setr_ps(GRAD_X[g[0]], GRAD_X[g[1]], GRAD_X[g[2]], GRAD_X[g[3]]);
    __m128 gy = _mm_setr_ps(GRAD_Y[g[0]], GRAD_Y[g[1]], GRAD_Y[g[2]], GRAD_Y[g[3]]);
    return _mm_add_ps(_mm_mul_ps(gx, dx), _mm_mul_ps(gy, dy));
}

__m128i floor_to_int(__m128 v) {
    __m128i i = _mm_cvttps_epi32(v);
    __m128 below = _mm_cmplt_ps(v, _mm_cvtepi32_ps(i));
    return _mm_add_epi32(i, _mm_castps_si128(below));  // the mask is −1 where v < i
}

__m128 fade(__m128 t) {
    __m128 cube = _mm_mul_ps(_mm_mul_ps(t, t), t);
    __m128 inner = _mm_sub_ps(_mm_mul_ps(t, _mm_set1_ps(6.0f)), _mm_set1_ps(15.0f));
    return _mm_mul_ps(cube, _mm_add_ps(_mm_mul_ps(t, inner), _mm_set1_ps(10.0f)));
}

__m128 lerp(__m128 a, __m128 b, __m128 t) {
    return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
}

__m128 single(std::int32_t seed, __m128 x, __m128 y) {
    __m128i ix = floor_to_int(x), iy = floor_to_int(y);
    __m128 dx = _mm_sub_ps(x, _mm_cvtepi32_ps(ix)), dy = _mm_sub_ps(y, _mm_cvtepi32_ps(iy));
    __m128 dx1 = _mm_sub_ps(dx, _mm_set1_ps(1.0f)), dy1 = _mm_sub_ps(dy, _mm_set1_ps(1.0f));
    // (i + 1) · k = i · k + k modulo 2^32, so each axis needs one multiplication.
    __m128i x0 = mul_u32(ix, set_u32(HASH_X)), y0 = mul_u32(iy, set_u32(HASH_Y));
    __m128i x1 = _mm_add_epi32(x0, set_u32(HASH_X)), y1 = _mm_add_epi32(y0, set_u32(HASH_Y));
    __m128i s = _mm_set1_epi32(seed);
    __m128 n00 = corner_dot(corner_hash(s, x0, y0), dx, dy);
    __m128 n10 = corner_dot(corner_hash(s, x1, y0), dx1, dy);
    __m128 n01 = corner_dot(corner_hash(s, x0, y1), dx, dy1);
    __m128 n11 = corner_dot(corner_hash(s, x1, y1), dx1, dy1);
    __m128 u = fade(dx), v = fade(dy);
    return _mm_div_ps(lerp(lerp(n00, n10, u), lerp(n01, n11, u), v),
                      _mm_set1_ps(SINGLE_OCTAVE_MAX));
}

}  // namespace lanes
#endif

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

void Noise::get_many(std::span<const float> xs, std::span<const float> ys,
                     std::span<float> out) const {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= out.size(); i += 4) _get4(&xs[i], &ys[i], &out[i]);
#endif
    for (; i < out.size(); ++i) out[i] = get(xs[i], ys[i]);
}

#if defined(__SSE2__)
void Noise::_get4(const float* xs, const float* ys, float* out) const {
    __m128 sum = _mm_setzero_ps();
    float amp = 1.0f;
    __m128 px = _mm_mul_ps(_mm_loadu_ps(xs), _mm_set1_ps(_frequency));
    __m128 py = _mm_mul_ps(_mm_loadu_ps(ys), _mm_set1_ps(_frequency));
    for (int octave = 0; octave < _octaves; ++octave) {
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(amp), lanes::single(_seed + octave, px, py)));
        px = _mm_mul_ps(px, _mm_set1_ps(_lacunarity));
        py = _mm_mul_ps(py, _mm_set1_ps(_lacunarity));
        amp *= _gain;
    }
    _mm_storeu_ps(out, _mm_div_ps(sum, _mm_set1_ps(_amplitude_sum)));
}
#endif
