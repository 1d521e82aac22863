/*
 * Checks how a ring of twelve portal frames is recognised and lit, first on the ring that stands
 * in the home world and then on bare rings put on an empty grid. The cases hand
 * try_ignite_end_portal one cell, then read its result, the cells inside the ring or the edit log.
 * Lighting changes the grid, so cases that must not affect each other start from a world of their
 * own.
 */
#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "game/world/stronghold.h"
#include "game/world/world.h"
#include "harness/home_world.h"
#include "harness/landmarks.h"

using B = Blocks;

namespace {

// A bare ring of twelve frames around (x, y, z) on an empty grid.
WorldData bare_ring(int x, int y, int z) {
    WorldData w;
    // Each turn sets one frame on every side. The corners, two off the centre in both x and z,
    // stay empty, as a valid ring does not need them.
    for (int i = -1; i <= 1; ++i) {
        w.set_block(x + i, y, z - 2, B::END_PORTAL_FRAME);
        w.set_block(x + i, y, z + 2, B::END_PORTAL_FRAME);
        w.set_block(x - 2, y, z + i, B::END_PORTAL_FRAME);
        w.set_block(x + 2, y, z + i, B::END_PORTAL_FRAME);
    }
    w.edits.clear();
    return w;
}

bool inside_is(const WorldData& w, int x, int y, int z, int id) {
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (w.get_block(x + dx, y, z + dz) != id) return false;
    return true;
}

}  // namespace

TEST(Stronghold, StandsInTheOverworldAsBuilt) {
    const Landmark landmarks[] = {
        {"platform centre", 20, 14, 22, B::END_BRICK},
        {"platform odd cell", 21, 14, 22, B::COBBLESTONE},
        {"platform corner", 24, 14, 26, B::PURPUR},
        {"under the platform", 20, 13, 22, B::STONE},
        {"frame north", 19, 15, 20, B::END_PORTAL_FRAME},
        {"frame east", 22, 15, 23, B::END_PORTAL_FRAME},
        {"ring corner", 22, 15, 24, B::AIR},
        {"hole", 20, 15, 22, B::AIR},
        {"post", 17, 16, 19, B::PURPUR},
        {"post lamp", 23, 17, 25, B::GLOWSTONE},
        {"over the platform", 20, 18, 22, B::AIR},
    };
    expect_landmarks(home(), landmarks);
    EXPECT_TRUE(stronghold::is_valid_ring(home(), 20, 15, 22));
}

TEST(Stronghold, AnEyeAtAnyOfTheTwelveFramesLightsTheRing) {
    const glm::ivec3 frames[] = {{19, 15, 20}, {20, 15, 20}, {21, 15, 20}, {19, 15, 24},
                                 {20, 15, 24}, {21, 15, 24}, {18, 15, 21}, {18, 15, 22},
                                 {18, 15, 23}, {22, 15, 21}, {22, 15, 22}, {22, 15, 23}};
    for (glm::ivec3 f : frames) {
        WorldData w = home();
        PortalLit lit = stronghold::try_ignite_end_portal(w, f);
        ASSERT_TRUE(lit.ok) << f.x << ", " << f.z;
        EXPECT_EQ(lit.center, glm::vec3(20.5f, 15.8f, 22.5f));
        EXPECT_EQ(lit.new_cells, 9);
        EXPECT_TRUE(inside_is(w, 20, 15, 22, B::END_PORTAL));
        // The nine entries are the portal cells alone, so the copied world must come with an empty
        // log.
        EXPECT_EQ(w.edits.size(), 9u);
    }
}

TEST(Stronghold, ASolidBlockInsideKeepsTheRingDarkAFlowerDoesNot) {
    struct Case {
        int inside;
        bool lights;
    } cases[] = {{B::STONE, false}, {B::GLASS, false}, {B::FLOWER_R, true}, {B::AIR, true}};
    for (const Case& c : cases) {
        WorldData w = bare_ring(60, 20, 60);
        // This cell is a corner of the inside, one off the centre (60, 60) in both x and z, so
        // looking at the middle cell alone would not pass.
        w.set_block(61, 20, 59, c.inside);
        EXPECT_EQ(stronghold::try_ignite_end_portal(w, {62, 20, 61}).ok, c.lights) << c.inside;
        EXPECT_EQ(w.get_block(60, 20, 60) == B::END_PORTAL, c.lights);
    }
}

TEST(Stronghold, ARingIsLitAnywhereAndOnlyWhole) {
    WorldData w = bare_ring(90, 30, 100);
    EXPECT_FALSE(stronghold::try_ignite_end_portal(w, {90, 29, 98}).ok);   // wrong height
    EXPECT_FALSE(stronghold::try_ignite_end_portal(w, {95, 30, 100}).ok);  // too far out
    w.set_block(89, 30, 98, B::AIR);
    EXPECT_FALSE(stronghold::try_ignite_end_portal(w, {90, 30, 98}).ok);  // a frame missing
    w.set_block(89, 30, 98, B::END_PORTAL_FRAME);
    PortalLit first = stronghold::try_ignite_end_portal(w, {88, 30, 101});
    EXPECT_TRUE(first.ok);
    PortalLit again = stronghold::try_ignite_end_portal(w, {88, 30, 101});
    // A whole ring that is already lit still counts as ok, so only new_cells tells a first
    // lighting (9) from a repeat (0).
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.new_cells, 0);  // relighting adds no second glow
}
