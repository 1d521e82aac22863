/*
 * Pins down what end generation puts in the grid and how the fountain and the dragon egg change it
 * afterwards. The tests read one shared world that is generated once, and those that open the
 * fountain work on a copy of it, so no test sees another's changes. The fountain has to be opened
 * before the egg can hop, since opening it is what places the egg. The last test ties the whole
 * grid to one hash, so any block that moves shows up there even if no landmark covers it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/rng.h"
#include "game/world/blocks.h"
#include "game/world/end_realm.h"
#include "game/world/world.h"
#include "harness/grid_hash.h"
#include "harness/landmarks.h"

using B = Blocks;

namespace {

// Generated on the first call and kept for the rest of the run. It is handed out as const, so a
// test that wants to change blocks must copy it into its own WorldData.
const WorldData& the_end() {
    static const WorldData world = [] {
        WorldData w;
        end_realm::generate(w, WorldData::DEFAULT_SEED);
        return w;
    }();
    return world;
}

// Scans upwards from y 0 and returns the first END_STONE cell, or −1 for a column without one.
// Other blocks are passed over, so obsidian or brick does not count as stone.
int lowest_stone(const WorldData& w, int x, int z) {
    for (int y = 0; y < WorldData::H; ++y)
        if (w.get_block(x, y, z) == B::END_STONE) return y;
    return -1;
}

}  // namespace

TEST(EndGenerate, LandmarksStandAtTheirCells) {
    const Landmark landmarks[] = {
        {"island top", 70, 18, 70, B::END_STONE},
        {"the void below", 64, 5, 64, B::AIR},
        {"the void beyond the rim", 64, 18, 100, B::AIR},
        {"tower foot", 50, 19, 64, B::OBSIDIAN},
        {"tower top", 79, 26, 65, B::OBSIDIAN},
        {"over a tower", 64, 27, 50, B::AIR},
        {"altar floor", 66, 18, 66, B::END_BRICK},
        {"altar edge", 66, 19, 64, B::OBSIDIAN},
        {"altar corner", 66, 19, 66, B::AIR},
        {"centre column top", 64, 22, 64, B::OBSIDIAN},
        {"fountain ring, closed", 63, 19, 64, B::AIR},
        {"no egg yet", 64, 23, 64, B::AIR},
        {"return portal deck", 61, 18, 82, B::END_BRICK},
        {"return frame", 62, 19, 84, B::END_PORTAL_FRAME},
        {"return frame side", 66, 19, 86, B::END_PORTAL_FRAME},
        {"return sheet", 64, 19, 86, B::END_PORTAL},
        {"arrival cell", 64, 19, 80, B::AIR},
        {"vault floor", 64, 18, 46, B::PURPUR},
        {"vault post", 61, 23, 44, B::PURPUR},
        {"vault lamp", 67, 24, 48, B::GLOWSTONE},
    };
    expect_landmarks(the_end(), landmarks);
}

TEST(EndGenerate, TheIslandIsNineLayersDeepAtTheCentreAndTwoAtTheRim) {
    const WorldData& w = the_end();
    // The ground layer lies at y 18, so a lowest stone at 10 means 18 − 10 + 1 = 9 layers, and one
    // at 17 means 2.
    EXPECT_EQ(lowest_stone(w, 64, 64), 10);       // the centre
    EXPECT_EQ(lowest_stone(w, 64 + 23, 64), 17);  // the rim, 23 out
    EXPECT_EQ(lowest_stone(w, 64 + 24, 64), -1);  // beyond 23.4 nothing
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            // The deck's far row at z = 88 is 24 cells from the centre, more than 23.4, so it
            // needs its own exception.
            bool return_deck = x >= 61 && x <= 67 && z >= 82 && z <= 88;  // juts past the rim
            bool under_island = std::hypot(x - 64, z - 64) <= 23.4 || return_deck;
            // An equality rather than two separate checks: a hole inside the outline fails just as
            // a stray block outside it does.
            ASSERT_EQ(w.get_block(x, 18, z) != B::AIR, under_island) << x << ", " << z;
        }
}

TEST(EndGenerate, TheVaultHoldsTheElytraChestAndNothingIsInTheLog) {
    const WorldData& w = the_end();
    ASSERT_EQ(w.chests.size(), 1u);
    const ChestRecord& c = w.chests[0];
    EXPECT_EQ(glm::ivec3(c.x, c.y, c.z), glm::ivec3(64, 19, 46));
    EXPECT_TRUE(c.end_chest);
    EXPECT_FALSE(c.opened);
    EXPECT_EQ(c.reward, end_realm::END_CHEST_REWARD);
    EXPECT_TRUE(w.edits.empty());
}

TEST(EndGenerate, TheFountainOpensRawForALoadAndRecordedForTheVictory) {
    for (bool record : {false, true}) {
        // A fresh copy for each pass, because the fountain of the first pass would otherwise still
        // be open in the second.
        WorldData w = the_end();
        end_realm::open_victory_fountain(w, record);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dz) {
                    EXPECT_EQ(w.get_block(64 + dx, 19, 64 + dz), B::END_PORTAL);
                }
        EXPECT_EQ(w.get_block(64, 23, 64), B::DRAGON_EGG);
        // Recorded, the log holds the eight sheet cells around the centre column plus the egg, 8 +
        // 1 = 9. Raw, the same blocks change but the log stays empty.
        EXPECT_EQ(w.edits.size(), record ? 9u : 0u);
    }
}

TEST(EndGenerate, TheEggHopsToAirOnTheIslandNeverIntoTheFountain) {
    WorldData w = the_end();
    end_realm::open_victory_fountain(w, true);
    // The fixed seed makes the 200 hops the same on each run.
    Rng rng(7);
    glm::ivec3 egg = end_realm::EGG_CELL;
    for (int hop = 0; hop < 200; ++hop) {
        glm::ivec3 next = end_realm::teleport_dragon_egg(w, egg, rng);
        // Getting the same cell back means that the egg stayed, so there is no move to check.
        if (next == egg) continue;
        ASSERT_EQ(w.get_block(egg.x, egg.y, egg.z), B::AIR);
        ASSERT_EQ(w.get_block(next.x, next.y, next.z), B::DRAGON_EGG);
        ASSERT_GT(next.y, 10);
        ASSERT_LE(std::abs(next.x - egg.x), 4);
        ASSERT_LE(std::abs(next.z - egg.z), 4);
        egg = next;
    }
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dz) {
                EXPECT_EQ(w.get_block(64 + dx, 19, 64 + dz), B::END_PORTAL);
            }
    int eggs = 0;
    // Counts over the whole grid, which catches an egg left behind anywhere by an earlier hop.
    for (std::uint8_t id : w.blocks) eggs += id == B::DRAGON_EGG;
    EXPECT_EQ(eggs, 1);
}

TEST(EndGenerate, AnEggWithNowhereToGoStays) {
    WorldData w;  // all air: no column has ground above 10
    w.rebuild_surface();
    w.set_block(64, 23, 64, B::DRAGON_EGG);
    Rng rng(3);
    EXPECT_EQ(end_realm::teleport_dragon_egg(w, {64, 23, 64}, rng), glm::ivec3(64, 23, 64));
    EXPECT_EQ(w.get_block(64, 23, 64), B::DRAGON_EGG);
}

// Saves hold only the edits made over the generated end, so it is frozen like the overworld.
TEST(EndGenerate, TheEndIsFrozen) {
    EXPECT_EQ(grid_hash(the_end()), 11262523754168415828ull);
    WorldData again;
    // This block must be gone after generating, which shows that generate clears what the world
    // held before.
    again.set_block(3, 3, 3, B::GOLD);
    end_realm::generate(again, WorldData::DEFAULT_SEED);
    EXPECT_TRUE(again.blocks == the_end().blocks);
}
