#pragma once
// A realm generator's landmark check: a few cells that must hold a given block, named so a
// failure says which landmark moved and where it was looked for.
#include <span>

#include <gtest/gtest.h>

#include "game/world/world.h"

struct Landmark {
    const char* what;
    int x, y, z, id;
};

inline void expect_landmarks(const WorldData& w, std::span<const Landmark> landmarks) {
    for (const Landmark& l : landmarks)
        EXPECT_EQ(w.get_block(l.x, l.y, l.z), l.id)
            << l.what << " at (" << l.x << ", " << l.y << ", " << l.z << ")";
}
