/*
 * Checks the generated realm from its single cells up to its overall shape: the empty outer edge,
 * the summit and palace, the walk up the stair, the chests and the surface map. Further tests lay
 * saved edits over it, break its return gate and build it by way of the realm table. They share
 * one const world and copy it where they change blocks. The ground heights tie the tests together,
 * since the palace floor, the stair's end and the summit all meet at y 29.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/world/blocks.h"
#include "game/world/portal_frames.h"
#include "game/world/realm.h"
#include "game/world/shanhai.h"
#include "game/world/world.h"
#include "harness/grid_hash.h"
#include "harness/landmarks.h"

using B = Blocks;
using nlohmann::json;

namespace {

// Generated once on first use, then shared. Tests that replay edits or break the gate take a copy.
const WorldData& the_realm() {
    static const WorldData world = [] {
        WorldData w;
        shanhai::generate(w, WorldData::DEFAULT_SEED);
        return w;
    }();
    return world;
}

// The highest non-air cell of a column below `below`, or −1.
int top_of(const WorldData& w, int x, int z, int below = WorldData::H) {
    // Starts just under `below`, so a caller can pass a roof's height to find the floor beneath
    // it. Water and leaves count as well, since everything but air stops the search.
    for (int y = below - 1; y >= 0; --y)
        if (w.get_block(x, y, z) != B::AIR) return y;
    return -1;
}

}  // namespace

TEST(ShanhaiGenerate, LandmarksStandAtTheirCells) {
    const Landmark landmarks[] = {
        {"sea floor", 10, 0, 10, B::DEEPSLATE},
        {"sea rock", 10, 5, 10, B::STONE},
        {"sea bed", 10, 9, 10, B::SAND},
        {"sea top", 10, 13, 10, B::WATER},
        {"over the sea", 10, 14, 10, B::AIR},
        {"gate foot", 61, 16, 45, B::REINFORCED_DEEPSLATE},
        {"gate side", 67, 21, 45, B::REINFORCED_DEEPSLATE},
        {"gate lintel", 64, 22, 45, B::REINFORCED_DEEPSLATE},
        {"gate sheet low", 62, 17, 45, B::REALM_PORTAL},
        {"gate sheet high", 66, 21, 45, B::REALM_PORTAL},
        {"crown end", 61, 23, 45, B::GOLD},
        {"crown middle", 64, 23, 45, B::GOLD_BRICK},
        {"plaza, even", 60, 15, 44, B::HOLYSTONE},
        {"plaza, odd", 61, 15, 44, B::GOLD_BRICK},
        {"plaza far corner", 68, 15, 52, B::HOLYSTONE},
        {"plaza lantern post", 60, 16, 47, B::HOLYSTONE},
        {"plaza lantern", 68, 17, 47, B::SOUL_LANTERN},
        {"island peach trunk", 56, 19, 48, B::BIRCH_LOG},
        {"island peach crown", 56, 20, 48, B::CHERRY_LEAVES},
        {"island peach, low corner", 54, 19, 46, B::CHERRY_LEAVES},
        {"island peach, high corner", 54, 20, 46, B::AIR},
        {"island beach", 75, 14, 48, B::SAND},
        {"road", 64, 15, 57, B::HOLYSTONE},
        {"road border, even z", 62, 16, 56, B::GOLD_BRICK},
        {"road border, odd z", 66, 16, 57, B::SOUL_LANTERN},
        {"first step", 64, 16, 63, B::HOLYSTONE},
        {"over the first step", 64, 20, 63, B::AIR},
        {"first step's lamp", 62, 17, 63, B::GLOWSTONE},
        {"fourth step's lamp", 66, 20, 66, B::GLOWSTONE},
        {"stair top", 64, 29, 76, B::HOLYSTONE},
        {"flat summit", 60, 29, 73, B::HOLYSTONE},
        {"waterfall", 71, 20, 78, B::WATER},
        {"palace floor, even", 59, 29, 75, B::HOLYSTONE},
        {"palace floor, odd", 60, 29, 75, B::GOLD_BRICK},
        {"pillar", 59, 30, 75, B::BRICK},
        {"pillar cap", 69, 34, 85, B::GOLD},
        {"the hall's open middle", 62, 30, 80, B::AIR},
        {"eaves", 58, 35, 74, B::TERRACOTTA_ORANGE},
        {"roof inside the eaves", 59, 35, 75, B::GOLD_BRICK},
        {"upper roof", 60, 36, 76, B::GOLD_BRICK},
        {"roof top", 64, 37, 80, B::GOLD},
        {"altar", 64, 30, 80, B::GOLD_BRICK},
        {"altar light", 64, 32, 80, B::GLOWSTONE},
        {"palace chest cell", 61, 30, 80, B::AIR},
        {"Penglai meadow", 90, 16, 68, B::AETHER_GRASS},
        {"Penglai under the meadow", 90, 15, 68, B::DIRT},
        {"Penglai beach", 107, 14, 68, B::SAND},
        {"Penglai pond", 94, 16, 66, B::WATER},
        {"Penglai pond light", 96, 17, 68, B::GLOWSTONE},
        {"cloud bridge", 80, 16, 67, B::AERCLOUD},
        {"Penglai peach trunk", 96, 17, 61, B::BIRCH_LOG},
        {"Buzhou rock", 32, 15, 74, B::STONE},
        {"Buzhou netherrack", 32, 16, 74, B::NETHERRACK},
        {"Buzhou gold ore", 38, 21, 76, B::NETHER_GOLD_ORE},
        {"Buzhou flank", 38, 21, 74, B::NETHERRACK},
        {"crater lava", 30, 25, 72, B::LAVA},
        {"crater air", 32, 28, 74, B::AIR},
        {"Buzhou bridge", 45, 15, 74, B::DEEPSLATE_BRICKS},
        {"far island", 64, 15, 104, B::HOLYSTONE},
        {"far island rock", 64, 12, 104, B::STONE},
        {"far path over the sea", 64, 15, 96, B::HOLYSTONE},
        {"under the far path", 64, 14, 96, B::AIR},
        {"far lantern post", 60, 16, 107, B::GOLD_BRICK},
        {"far lantern", 68, 17, 107, B::SOUL_LANTERN},
        {"floating peak top", 50, 26, 56, B::GRASS},
        {"floating peak rock", 46, 22, 56, B::STONE},
        {"floating peak tip", 47, 21, 56, B::AERCLOUD},
        {"wide peak tip", 88, 23, 92, B::AERCLOUD},
        {"floating peak's tree", 44, 30, 94, B::BIRCH_LOG},
    };
    expect_landmarks(the_realm(), landmarks);
}

TEST(ShanhaiGenerate, TheTwoOuterColumnsOnEverySideAreEmptyAllTheWayDown) {
    const WorldData& w = the_realm();
    for (int a = 0; a < WorldData::W; ++a)
        for (int edge : {0, 1, 126, 127}) {
            ASSERT_EQ(top_of(w, edge, a), -1) << edge << ", " << a;
            ASSERT_EQ(top_of(w, a, edge), -1) << a << ", " << edge;
        }
    // The next cells inwards are filled, so the empty band is exactly two columns wide: 0 and 1 on
    // the one side, 126 and 127 on the other.
    EXPECT_EQ(w.get_block(2, 0, 2), B::DEEPSLATE);
    EXPECT_EQ(w.get_block(125, 13, 125), B::WATER);
}

TEST(ShanhaiGenerate, TheSummitIsFlatExactlyWithinItsReachAndThePalaceStandsOnIt) {
    const WorldData& w = the_realm();
    for (int z = 60; z <= 96; ++z)
        for (int x = 46; x <= 82; ++x) {
            double d = std::hypot(x - 64, z - 78);
            // Columns under the roof, on the stair and in the waterfall are skipped, because their
            // highest cell is not the mountain's own ground.
            bool under_the_eaves = x >= 58 && x <= 70 && z >= 74 && z <= 86;
            bool stair = x >= 62 && x <= 66 && z <= 76;
            bool waterfall = x == 71 && (z == 78 || z == 79);
            if (d > 17.5 || under_the_eaves || stair || waterfall) continue;
            // Holds both ways: the top is 29 within 6.8 of the centre and nowhere else in the
            // ring. At (60, 73) the distance is √(16 + 25) ≈ 6.4 and the top is 29, while at (57,
            // 78) it is 7 and the top must differ.
            ASSERT_EQ(top_of(w, x, z) == 29, d <= 6.8) << x << ", " << z;
            if (d <= 6.8) {
                ASSERT_EQ(w.get_block(x, 29, z), B::HOLYSTONE) << x << ", " << z;
            }
            // The ground one cell below the summit is the snow line, so whatever column ends at 28
            // must end in snow.
            if (top_of(w, x, z) == 28) {
                ASSERT_EQ(w.get_block(x, 28, z), B::SNOW_BLOCK) << x << ", " << z;
            }
        }
    // The palace floor reaches further than the flat summit: its corner (59, 85) is about 8.6 from
    // the centre. This loop therefore checks the floor by itself.
    for (int z = 75; z <= 85; ++z)
        for (int x = 59; x <= 69; ++x) {
            if (z == 75 && x >= 63 && x <= 65) continue;  // where the stair comes up
            // A chequered floor: (59, 75) adds up to 134, which is even and gives holystone, and
            // its neighbour (60, 75) gives gold brick.
            ASSERT_EQ(w.get_block(x, 29, z), (x + z) % 2 == 0 ? B::HOLYSTONE : B::GOLD_BRICK);
        }
}

// A child walks up the middle of the road by stepping one cell at a time, over the mountain's
// foot, up the stair and onto the palace floor; the stair's three lanes climb alike.
TEST(ShanhaiGenerate, TheStairClimbsOneCellAStepFromTheRoadIntoThePalace) {
    const WorldData& w = the_realm();
    // The search starts at y 33, below the eaves at 35, or the roof would be taken for the ground
    // once the walk is inside the palace.
    constexpr int UNDER_THE_ROOF = 34, FIRST_STEP_Z = 63;
    for (int x = 63; x <= 65; ++x) {
        // Only the middle lane is followed from the road. The two beside it start on the first
        // step, one cell higher.
        int from_z = x == 64 ? 56 : FIRST_STEP_Z;
        int last = top_of(w, x, from_z, UNDER_THE_ROOF);
        EXPECT_EQ(last, x == 64 ? 15 : 16) << x;  // the road, or the first step
        for (int z = from_z + 1; z <= 77; ++z) {
            int top = top_of(w, x, z, UNDER_THE_ROOF);
            // Limits the climb only, so a step down of any size would pass here.
            ASSERT_LE(top - last, 1) << x << ", " << z;
            // Room to stand: the two cells over it are open.
            ASSERT_EQ(w.get_block(x, top + 1, z), B::AIR) << x << ", " << z;
            ASSERT_EQ(w.get_block(x, top + 2, z), B::AIR) << x << ", " << z;
            // Each column is measured against the one before it, so the height has to be carried
            // along.
            last = top;
        }
        EXPECT_EQ(last, 29) << x;  // the palace floor
    }
    // Step s lies at y 16 + s and z 63 + s, so the last one checked, s = 12, is at y 28 and z 75,
    // one below the palace floor.
    for (int s = 0; s <= 12; ++s)
        for (int x = 63; x <= 65; ++x) EXPECT_EQ(w.get_block(x, 16 + s, 63 + s), B::HOLYSTONE) << s;
}

TEST(ShanhaiGenerate, FourClosedChestsStandOnTheGroundWithTheirRewards) {
    const WorldData& w = the_realm();
    struct Chest {
        int x, y, z;
        const char* reward;
    } expected[] = {
        {61, 30, 80, "昆仑仙山秘宝 · 轩辕金玉"},
        {67, 30, 80, "山海经残卷 · 应龙灵珠"},
        {96, 17, 74, "蓬莱仙岛宝箱 · 九尾灵玉"},
        // On Mount Buzhou's flank, over its column, not inside the rock.
        {38, 22, 74, "不周山秘宝 · 火麒麟灵矿"},
    };
    ASSERT_EQ(w.chests.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const ChestRecord& c = w.chests[i];
        const Chest& e = expected[i];
        EXPECT_EQ(glm::ivec3(c.x, c.y, c.z), glm::ivec3(e.x, e.y, e.z)) << e.reward;
        EXPECT_EQ(c.reward, e.reward);
        EXPECT_FALSE(c.opened);
        // A chest lives in the records and not in the grid, so its own cell is air and the cell
        // under it has to carry it. The last one at y 22 stands on the netherrack at y 21.
        EXPECT_EQ(w.get_block(c.x, c.y, c.z), B::AIR) << e.reward;
        EXPECT_TRUE(B::is_solid(w.get_block(c.x, c.y - 1, c.z))) << e.reward;
    }
    EXPECT_TRUE(w.edits.empty());
    EXPECT_TRUE(w.doors.empty() && w.torches.empty() && w.beds.empty());
}

TEST(ShanhaiGenerate, TheSurfaceMapShowsThePlazaTheMountainTheIslandsAndTheSea) {
    const WorldData& w = the_realm();
    struct Column {
        const char* what;
        // `y` is the first cell over the top block and not the block itself: the sea ends at 13
        // and gives 14, the roof at 37 and gives 38. An empty column gives 1 with AIR.
        int x, z, y, id;
    } columns[] = {
        {"sea", 10, 10, 14, B::WATER},
        {"sea between the islands", 82, 40, 14, B::WATER},
        {"plaza", 64, 48, 16, B::HOLYSTONE},
        {"summit", 60, 73, 30, B::HOLYSTONE},
        {"palace roof", 64, 80, 38, B::GOLD},
        {"Penglai", 90, 68, 17, B::AETHER_GRASS},
        {"far island", 64, 104, 16, B::HOLYSTONE},
        {"outer column", 0, 64, 1, B::AIR},
    };
    for (const Column& c : columns) {
        EXPECT_EQ(w.get_surface_type(c.x, c.z), c.id) << c.what;
        EXPECT_EQ(w.get_surface_y(c.x, c.z), c.y) << c.what;
    }
}

TEST(ShanhaiGenerate, SavedEditsOutsideTheGridAreSkippedAndInsideOverwriteEvenTheGate) {
    WorldData w = the_realm();
    int gate = WorldData::idx(64, 17, 45);
    // Keys are cell indices written as strings. The first two are the nearest ones outside the
    // valid range of 0 to CELL_COUNT − 1, one on each end.
    json saved = {{"-1", B::GOLD},
                  {std::to_string(WorldData::CELL_COUNT), B::GOLD},
                  {std::to_string(gate), B::AIR},
                  {std::to_string(WorldData::idx(64, 16, 50)), B::GOLD}};
    // The return value counts the edits that were applied, so the two outside the grid are missing
    // from it.
    EXPECT_EQ(w.replay_edits(saved, false), 2);
    EXPECT_EQ(w.get_block(64, 17, 45), B::AIR);
    EXPECT_EQ(w.get_block(64, 16, 50), B::GOLD);
    EXPECT_EQ(w.edits.size(), 2u);
    // An edit to AIR is kept in the log like any other. Without it the removed sheet cell would be
    // back after the next load.
    EXPECT_EQ(w.edits.at(gate), B::AIR);
}

TEST(ShanhaiGenerate, TheReturnGateIsAWholeRealmPortalThatBreaksAsOneSheet) {
    WorldData w = the_realm();
    // Relighting the generated gate finds a sound frame and nothing new to fill.
    PortalLit lit = PortalFrames::try_ignite(w, PortalFrames::REALM, {64, 18, 45});
    ASSERT_TRUE(lit.ok);
    EXPECT_EQ(lit.new_cells, 0);
    // The sheet spans x 62 to 66 and y 17 to 21, so the middle is (62.5 + 66.5) / 2 = 64.5 across
    // and (17.5 + 21.5) / 2 = 19.5 up.
    EXPECT_FLOAT_EQ(lit.center.x, 64.5f);
    EXPECT_FLOAT_EQ(lit.center.y, 19.5f);
    // Aimed at the side post at x 61, this takes the whole sheet of 5 × 5 = 25 cells.
    EXPECT_EQ(PortalFrames::break_around(w, PortalFrames::REALM, {61, 18, 45}), 25);
}

TEST(ShanhaiGenerate, TheRealmTableBuildsItAndAnySeedGivesTheSameRealm) {
    WorldData from_table, other_seed;
    generate_realm(from_table, Realm::SHANHAI, WorldData::DEFAULT_SEED);
    // A seed other than the default must change no block, yet it is still stored in the world, as
    // the last check shows.
    shanhai::generate(other_seed, 7);
    EXPECT_EQ(from_table.blocks, the_realm().blocks);
    EXPECT_EQ(other_seed.blocks, the_realm().blocks);
    EXPECT_EQ(other_seed.seed_val, 7);
}

// Saves hold only the edits made over the generated realm, so it is frozen like the others.
TEST(ShanhaiGenerate, TheRealmIsFrozen) {
    // If this number changes, saved edits would be laid over different ground than the one they
    // were made on.
    EXPECT_EQ(grid_hash(the_realm()), 14045559032628154845ull);
}
