/*
 * Checks the generated nether in two ways: by named cells and records, and by rules that hold over
 * whole areas such as floor height, lava level and where soul sand may lie. The tests read one
 * shared world, and the portal test copies it before breaking the sheet. One test turns to the
 * overworld instead, where a ruined frame lacks a single block. The hash at the end guards the
 * blocks that the other tests do not name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/blocks.h"
#include "game/world/nether.h"
#include "game/world/portal_frames.h"
#include "game/world/world.h"
#include "harness/grid_hash.h"
#include "harness/landmarks.h"

using B = Blocks;

namespace {

// Built once on first use and shared as const, so the column scans do not each pay for a new
// world.
const WorldData& the_nether() {
    static const WorldData world = [] {
        WorldData w;
        nether::generate(w);
        return w;
    }();
    return world;
}

// The highest cell of the floor: the first solid block from height 1 up with air or lava above.
int floor_of(const WorldData& w, int x, int z) {
    // The climb looks one cell ahead, and stopping at H − 1 keeps y + 1 inside the grid. Lava is
    // not solid and ends the climb too, so in a lava column the result is the bed under the lava.
    int y = 1;
    while (y < WorldData::H - 1 && B::is_solid(w.get_block(x, y + 1, z))) ++y;
    return y;
}

}  // namespace

TEST(NetherGenerate, LandmarksStandAtTheirCells) {
    const Landmark landmarks[] = {
        {"bedrock layer", 10, 0, 10, B::STONE},
        {"platform centre", 64, 14, 60, B::NETHER_BRICK},
        {"platform rim", 61, 14, 57, B::NETHERRACK},
        {"platform roof", 64, 40, 60, B::NETHERRACK},
        {"return frame bottom", 63, 15, 60, B::OBSIDIAN},
        {"return frame top", 66, 19, 60, B::OBSIDIAN},
        {"return sheet", 64, 16, 60, B::NETHER_PORTAL},
        {"return sheet top", 65, 18, 60, B::NETHER_PORTAL},
        {"arrival cell", 64, 15, 62, B::AIR},
        {"bridge deck", 64, 14, 70, B::NETHER_BRICK},
        {"bridge headroom", 64, 20, 70, B::AIR},
        {"bridge rail", 62, 15, 68, B::NETHER_BRICK},
        {"bridge pillar foot", 66, 10, 65, B::NETHER_BRICK},
        {"fortress floor", 60, 14, 86, B::NETHER_BRICK},
        {"fortress foundation", 60, 8, 86, B::NETHER_BRICK},
        {"fortress gate", 64, 16, 76, B::AIR},
        {"fortress wall", 60, 16, 76, B::NETHER_BRICK},
        {"fortress window", 54, 17, 78, B::AIR},
        {"fortress wall at the window height", 54, 17, 77, B::NETHER_BRICK},
        {"battlement", 54, 20, 78, B::NETHER_BRICK},
        {"between battlements", 54, 20, 77, B::AIR},
        {"lava pool", 64, 15, 86, B::LAVA},
        {"pool rim", 64, 15, 88, B::NETHER_BRICK},
        {"pool gold corner", 62, 15, 84, B::GOLD_BRICK},
        {"pool plain corner", 66, 15, 88, B::NETHER_BRICK},
    };
    expect_landmarks(the_nether(), landmarks);
}

TEST(NetherGenerate, TheFloorLiesBetweenSixAndTwentyWithALavaSeaAtTen) {
    const WorldData& w = the_nether();
    int lava_columns = 0, soul_sand = 0;
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            // Columns where the bridge and the fortress stand are left out, as their floor comes
            // from the building and not from the terrain.
            bool built = (x >= 54 && x <= 74 && z >= 57 && z <= 96) ||
                         (x >= 61 && x <= 67 && z >= 57 && z <= 63);
            if (built) continue;
            int f = floor_of(w, x, z);
            ASSERT_GE(f, 6) << x << ", " << z;
            ASSERT_LE(f, 20) << x << ", " << z;
            // A floor below 10 must be filled with lava up to 10 exactly. With the floor at 7,
            // cells 8, 9 and 10 are lava and 11 is not.
            if (f < 10) {
                ++lava_columns;
                for (int y = f + 1; y <= 10; ++y) ASSERT_EQ(w.get_block(x, y, z), B::LAVA);
                ASSERT_NE(w.get_block(x, 11, z), B::LAVA);
            }
            if (w.get_block(x, f, z) == B::SOUL_SAND) {
                ++soul_sand;
                // Soul sand keeps to one patch of the map, and the next check holds it above the
                // lava level.
                EXPECT_TRUE(x >= 32 && x <= 52 && z >= 48 && z <= 74) << x << ", " << z;
                EXPECT_GE(f, 11);
            }
            EXPECT_EQ(w.get_block(x, 46, z), B::AIR);
            EXPECT_EQ(w.get_block(x, 44, z), B::NETHERRACK);
        }
    // Without these two counts the checks inside the loop would also pass in a nether that had no
    // lava and no soul sand at all.
    EXPECT_GT(lava_columns, 0);
    EXPECT_GT(soul_sand, 0);
    for (int z = 52; z <= 70; ++z) {
        for (int x = 56; x <= 72; ++x) {
            // The bridge and the portal's row rise above the platform, so their columns would not
            // give a floor of 14.
            bool built = (z >= 63 && x >= 62 && x <= 66) || z == 60;  // bridge, portal
            if (std::hypot(x - 64, z - 61) > 9.5 || built) continue;
            EXPECT_EQ(floor_of(w, x, z), 14) << x << ", " << z;
        }
    }
}

TEST(NetherGenerate, TorchesAndChestsOfTheBridgeAndFortress) {
    const WorldData& w = the_nether();
    // Three pairs and four more make 3 × 2 + 4 = 10.
    ASSERT_EQ(w.torches.size(), 10u);  // three pairs on the bridge, four in the fortress
    for (const TorchRecord& t : w.torches) EXPECT_TRUE(t.builtin);
    EXPECT_TRUE(w.has_torch_at(62, 16, 65));
    EXPECT_TRUE(w.has_torch_at(70, 16, 92));
    ASSERT_EQ(w.chests.size(), 2u);
    EXPECT_EQ(w.chests[0].index, 100);
    EXPECT_EQ(glm::ivec3(w.chests[1].x, w.chests[1].y, w.chests[1].z), glm::ivec3(70, 15, 93));
    EXPECT_FALSE(w.chests[1].opened);
    // Generating must leave the edit log empty, since the log is meant for changes made on top of
    // the generated world.
    EXPECT_TRUE(w.edits.empty());
}

TEST(NetherGenerate, TheReturnPortalIsALitFrameThatBreaksAndRelights) {
    WorldData w = the_nether();
    // The aim is at a side block of the frame, yet the whole sheet goes: x 64 to 65 and y 16 to
    // 18, 2 × 3 = 6 cells.
    EXPECT_EQ(PortalFrames::break_around(w, PortalFrames::NETHER, {63, 17, 60}), 6);
    EXPECT_EQ(w.get_block(64, 17, 60), B::AIR);
    // Lit again from an empty inside cell, which works only if breaking the sheet left the
    // obsidian frame whole.
    EXPECT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, {64, 16, 60}).ok);
    EXPECT_EQ(w.get_block(65, 18, 60), B::NETHER_PORTAL);
}

TEST(NetherGenerate, OneObsidianBlockCompletesTheRuinedPortalInTheOverworld) {
    WorldData w;
    w.generate(WorldData::DEFAULT_SEED);
    EXPECT_EQ(w.get_block(58, 14, 34), B::NETHERRACK);
    EXPECT_EQ(w.get_block(56, 14, 32), B::GOLD);
    EXPECT_EQ(w.get_block(59, 14, 34), B::COBBLESTONE);
    EXPECT_EQ(w.get_block(58, 15, 35), B::AIR);  // the island is cleared above its ground
    // The refusal comes first on purpose: it proves that the frame is incomplete, so the success
    // below is owed to the one block set in between.
    EXPECT_FALSE(PortalFrames::try_ignite(w, PortalFrames::NETHER, {58, 16, 34}).ok);
    w.set_block(60, 18, 34, B::OBSIDIAN);
    EXPECT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, {58, 16, 34}).ok);
    EXPECT_EQ(w.get_block(59, 18, 34), B::NETHER_PORTAL);
}

// Saves hold only the edits made over the generated nether, so it is frozen like the overworld.
TEST(NetherGenerate, TheNetherIsFrozen) {
    EXPECT_EQ(grid_hash(the_nether()), 18103024511786251819ull);
    WorldData again;
    // A leftover block that generate has to wipe out, or the two grids would differ at this cell.
    again.set_block(3, 3, 3, B::GOLD);
    nether::generate(again);
    EXPECT_TRUE(again.blocks == the_nether().blocks);
}
