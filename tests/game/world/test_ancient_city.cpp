/*
 * Checks the generated ancient city: its landmarks, chests, floor and surrounding cave, the
 * entrance in the overworld, and the portal that fills the monument. Read-only tests share one
 * city that is built on first use. The monument test works on a copy, because filling the portal
 * writes blocks and logs them as edits. The last test ties the grid to a fixed hash and generates
 * again over a world that is not blank.
 */
#include <gtest/gtest.h>

#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/grid_hash.h"
#include "harness/landmarks.h"

using B = Blocks;

namespace {

const WorldData& the_city() {
    static const WorldData world = [] {
        WorldData w;
        ancient_city::generate(w);
        return w;
    }();
    return world;
}

}  // namespace

TEST(AncientCityGenerate, LandmarksStandAtTheirCells) {
    // Several rows come in pairs that pin both sides of a border: the ceiling is solid at y 44 and
    // open at 45, the avenue's centre line is white at z 52 and blue at 53, and the hall wool ends
    // at z 85 with brick at 86. The last two rows show that sculk spreads around a site but does
    // not replace wool.
    const Landmark landmarks[] = {
        {"bottom layer", 5, 0, 5, B::DEEPSLATE},
        {"city floor under the walls", 40, 13, 40, B::DEEPSLATE},
        {"ceiling top", 64, 44, 64, B::DEEPSLATE},
        {"above the ceiling", 64, 45, 64, B::AIR},
        {"arrival square rim", 60, 14, 41, B::DEEPSLATE_BRICKS},
        {"arrival square wool", 64, 14, 46, B::WOOL_BLUE},
        {"arrival cell", 64, 15, 47, B::AIR},
        {"return frame bottom", 62, 15, 44, B::REINFORCED_DEEPSLATE},
        {"return frame top", 66, 19, 44, B::REINFORCED_DEEPSLATE},
        {"return frame side", 62, 17, 44, B::DEEPSLATE_BRICKS},
        {"return sheet", 64, 17, 44, B::ANCIENT_PORTAL},
        {"return lantern", 61, 15, 45, B::SOUL_LANTERN},
        {"avenue wool", 63, 14, 50, B::WOOL_BLUE},
        {"avenue centre dash", 64, 14, 52, B::WOOL_WHITE},
        {"avenue between dashes", 64, 14, 53, B::WOOL_BLUE},
        {"avenue kerb", 61, 14, 57, B::DEEPSLATE_BRICKS},
        {"lamp post", 60, 16, 54, B::DEEPSLATE_BRICKS},
        {"lamp", 68, 19, 54, B::SOUL_LANTERN},
        {"no lamp at the monument", 60, 19, 66, B::AIR},
        {"monument leg", 57, 20, 66, B::REINFORCED_DEEPSLATE},
        {"monument lintel", 64, 25, 66, B::REINFORCED_DEEPSLATE},
        {"monument crown lantern", 68, 27, 66, B::SOUL_LANTERN},
        {"monument ear", 55, 28, 66, B::SCULK},
        {"the open mouth", 64, 20, 66, B::AIR},
        {"moat", 74, 14, 69, B::WOOL_BLUE},
        {"moat kept clear", 73, 16, 69, B::AIR},
        {"cellar wool strip", 50, 14, 62, B::WOOL_BLUE},
        {"cellar wall", 42, 19, 60, B::DEEPSLATE_BRICKS},
        {"cellar doorway", 54, 16, 61, B::AIR},
        {"snow pillar", 51, 16, 65, B::SNOW_BLOCK},
        {"tower", 78, 22, 59, B::DEEPSLATE_BRICKS},
        {"tower lantern", 82, 23, 65, B::SOUL_LANTERN},
        {"tower room wall", 86, 20, 60, B::DEEPSLATE_BRICKS},
        {"hall sculk", 59, 14, 79, B::SCULK},
        {"hall back wall", 64, 20, 89, B::DEEPSLATE_BRICKS},
        {"hall wool", 64, 14, 85, B::WOOL_BLUE},
        {"hall brick past the wool", 64, 14, 86, B::DEEPSLATE_BRICKS},
        {"first sensor", 56, 15, 54, B::SCULK_SENSOR},
        {"its shrieker toward the avenue", 57, 15, 54, B::SCULK_SHRIEKER},
        {"east shrieker toward the avenue", 78, 15, 66, B::SCULK_SHRIEKER},
        {"sculk around a site", 55, 14, 53, B::SCULK},
        {"wool around a site stays wool", 60, 14, 61, B::WOOL_BLUE},
    };
    expect_landmarks(the_city(), landmarks);
}

TEST(AncientCityGenerate, FourRewardChestsAndNoEdits) {
    const WorldData& w = the_city();
    ASSERT_EQ(w.chests.size(), 4u);
    // The pairs mirror each other about x 64: 46 and 82 are 18 away, 61 and 67 are 3 away. The
    // order counts, since ancient_idx must equal the position in the list.
    glm::ivec3 cells[] = {{46, 15, 62}, {82, 15, 62}, {61, 15, 86}, {67, 15, 86}};
    for (int i = 0; i < 4; ++i) {
        const ChestRecord& c = w.chests[static_cast<std::size_t>(i)];
        EXPECT_EQ(glm::ivec3(c.x, c.y, c.z), cells[i]);
        EXPECT_EQ(c.ancient_idx, i);
        EXPECT_FALSE(c.reward.empty());
        EXPECT_FALSE(c.opened);
    }
    EXPECT_NE(w.chests[1].reward.find("迅捷潜行魔靴"), std::string::npos);
    EXPECT_TRUE(w.edits.empty());
    EXPECT_TRUE(w.torches.empty());
}

TEST(AncientCityGenerate, TheCityFloorIsLevelAndTheCaveAroundItRolls) {
    const WorldData& w = the_city();
    // Indexed by floor height. The climb below stops at 30, so 48 entries are enough.
    int outer_heights[48] = {};
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            // Climbs while the next cell up is deepslate, so a column filled through y 14 with air
            // at 15 gives 14. The limit of 30 keeps a filled column from being followed up into
            // the ceiling.
            int f = 1;
            while (f < 30 && w.get_block(x, f + 1, z) == B::DEEPSLATE) ++f;
            // Both ends belong to the city, whose floor is built of other blocks and is sampled
            // separately below.
            bool city = x >= 32 && x <= 96 && z >= 36 && z <= 96;
            if (city) continue;
            ASSERT_GE(f, 12) << x << ", " << z;
            ASSERT_LE(f, 23) << x << ", " << z;
            ++outer_heights[f];
            // Height 32 lies above the highest floor allowed, 23, so a block here would be
            // something hanging or standing in the open cave.
            int id = w.get_block(x, 32, z);
            EXPECT_EQ(id, B::AIR) << x << ", " << z;
        }
    int distinct = 0;
    for (int n : outer_heights) distinct += n > 0;
    // A flat cave floor would also pass the range check, so several different heights are
    // required.
    EXPECT_GE(distinct, 4);
    // Takes every fifth cell, 13 by 13 of them, and asks only that the floor layer has no holes.
    for (int z = 36; z <= 96; z += 5)
        for (int x = 32; x <= 96; x += 5)
            ASSERT_NE(w.get_block(x, 14, z), B::AIR) << x << ", " << z;
}

TEST(AncientCityGenerate, TheOverworldEntranceIsALitFrameOnAWoolPath) {
    WorldData w;
    w.generate(WorldData::DEFAULT_SEED);
    // The sheet is there straight after generate: this portal needs no igniting, unlike the ruined
    // one to the aether.
    EXPECT_EQ(w.get_block(38, 17, 22), B::ANCIENT_PORTAL);
    EXPECT_EQ(w.get_block(37, 16, 22), B::ANCIENT_PORTAL);
    EXPECT_EQ(w.get_block(36, 15, 22), B::REINFORCED_DEEPSLATE);
    EXPECT_EQ(w.get_block(40, 18, 22), B::DEEPSLATE_BRICKS);
    EXPECT_EQ(w.get_block(38, 14, 25), B::WOOL_BLUE);
    EXPECT_EQ(w.get_block(38, 14, 22), B::DEEPSLATE_BRICKS);  // dx + dz even
    // One step in x makes the sum odd, which selects the other block of the checkerboard.
    EXPECT_EQ(w.get_block(39, 14, 22), B::SCULK);
    EXPECT_EQ(w.get_block(35, 16, 23), B::SOUL_LANTERN);
    EXPECT_EQ(w.get_block(38, 15, 26), B::AIR);  // the way to it is clear
}

TEST(AncientCityGenerate, TheMonumentPortalFillsTheMouth) {
    // A copy, since the shared city is const and must stay as generated for the other tests.
    WorldData w = the_city();
    ancient_city::fill_monument_portal(w, true);
    EXPECT_EQ(w.get_block(59, 15, 66), B::REALM_PORTAL);
    EXPECT_EQ(w.get_block(69, 24, 66), B::REALM_PORTAL);
    EXPECT_EQ(w.get_block(58, 20, 66), B::REINFORCED_DEEPSLATE);
    // The mouth runs from x 59 to 69 and y 15 to 24, and 11 × 10 = 110 cells. Filling it is
    // logged, unlike generation, so an open portal is part of the edits.
    EXPECT_EQ(w.edits.size(), 110u);
}

// Saves hold only the edits made over the generated city, so it is frozen like the overworld.
TEST(AncientCityGenerate, TheCityIsFrozen) {
    EXPECT_EQ(grid_hash(the_city()), 1984006738286288202ull);
    WorldData again;
    // A leftover block must not survive: generate has to set the whole grid, not only the cells it
    // builds on. Only blocks are compared, so nothing is said about the logged edit.
    again.set_block(3, 3, 3, B::GOLD);
    ancient_city::generate(again);
    EXPECT_TRUE(again.blocks == the_city().blocks);
}
