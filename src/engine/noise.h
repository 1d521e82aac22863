#pragma once
#include <cstdint>
#include <span>

// Seeded 2D gradient noise (Perlin style, quintic fade, 8 unit gradients) summed as fractal
// Brownian motion: by default 5 octaves, lacunarity 2, gain 0.5, normalised by the amplitude sum.
// Values lie in about −1 … 1 and vary smoothly at the given frequency.
//
// FROZEN. The overworld's hills are this function of the seed, and a save file holds only the
// edits made over that terrain: any change here moves the ground under every child's world.
// Tests pin a few values.
class Noise {
  public:
    explicit Noise(std::int32_t seed = 0, float frequency = 0.01f, int octaves = 5,
                   float lacunarity = 2.0f, float gain = 0.5f);

    float get(float x, float y) const;
    // out[i] = get(xs[i], ys[i]), bit for bit, four points at a time where SSE2 is there.
    // The spans have the same length.
    void get_many(std::span<const float> xs, std::span<const float> ys, std::span<float> out) const;

    std::int32_t seed() const { return _seed; }
    float frequency() const { return _frequency; }

  private:
    float _single(std::int32_t seed, float x, float y) const;
#if defined(__SSE2__)
    void _get4(const float* xs, const float* ys, float* out) const;
#endif

    std::int32_t _seed;
    float _frequency;
    int _octaves;
    float _lacunarity;
    float _gain;
    float _amplitude_sum;
};
