#pragma once
// The small tools every realm generator builds with: rounding and distances as the generators
// define them, inclusive rectangles of columns, and boxes written raw into a grid.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/noise.h"
#include "game/world/world.h"

namespace build_kit {

struct Column {
    int x, z;
};

// Halves go away from zero, on both sides of it.
inline int round_half_away(double v) {
    return static_cast<int>(std::lround(v));
}

inline double distance(int x, int z, int cx, int cz) {
    double dx = x - cx, dz = z - cz;
    return std::sqrt(dx * dx + dz * dz);
}

// An inclusive rectangle of columns, x1 ≤ x ≤ x2 and z1 ≤ z ≤ z2.
struct Rect {
    int x1, x2, z1, z2;
    bool contains(int x, int z) const { return x >= x1 && x <= x2 && z >= z1 && z <= z2; }
    bool on_ring(int x, int z) const { return x == x1 || x == x2 || z == z1 || z == z2; }
};

// Calls fn(x, z) for every column of the rectangle, z outer and x inner.
template <typename Fn>
void for_columns(const Rect& r, Fn fn) {
    for (int z = r.z1; z <= r.z2; ++z)
        for (int x = r.x1; x <= r.x2; ++x) fn(x, z);
}

// Every cell of the rectangle from height y1 to y2, raw.
inline void fill_box(WorldData& w, const Rect& r, int y1, int y2, int id) {
    for (int y = y1; y <= y2; ++y) for_columns(r, [&](int x, int z) { w.set_raw(x, y, z, id); });
}

inline void fill_pillar(WorldData& w, int x, int z, int y1, int y2, int id) {
    fill_box(w, {x, x, z, z}, y1, y2, id);
}

inline ChestRecord chest_at(int x, int y, int z, int index, std::string reward = {}) {
    ChestRecord c;
    c.x = x;
    c.y = y;
    c.z = z;
    c.index = index;
    c.reward = std::move(reward);
    return c;
}

using NoiseRow = std::array<float, WorldData::W>;

// The noise at the whole-cell columns (x, z) of the row z, x 0..127, sampled a row at a time.
inline NoiseRow noise_row(const Noise& noise, int z) {
    NoiseRow xs, zs, out;
    for (int x = 0; x < WorldData::W; ++x) {
        xs[x] = static_cast<float>(x);
        zs[x] = static_cast<float>(z);
    }
    noise.get_many(xs, zs, out);
    return out;
}

}  // namespace build_kit
