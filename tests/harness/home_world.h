#pragma once
#include "game/world/world.h"

// The home world as the default seed generates it, built once and shared by a suite's tests
// that only read it.
inline const WorldData& home() {
    static const WorldData world = [] {
        WorldData w;
        w.generate(WorldData::DEFAULT_SEED);
        return w;
    }();
    return world;
}
