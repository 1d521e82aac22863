#pragma once
#include <cstdint>

#include "game/world/world.h"

// FNV-1a over every cell of a grid: freezes a generated realm in one number.
inline std::uint64_t grid_hash(const WorldData& w) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t b : w.blocks) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}
