/*
 * Checks the generated aether against fixed cells, block counts and a hash, and checks the
 * overworld ruin that leads to it. Tests of the finished realm read one shared world, while the
 * island, cloud and tree builders run on blank worlds so that a single shape can be measured
 * alone. The portal test generates the overworld itself, because it has to place a block and
 * ignite the frame.
 */
#include <gtest/gtest.h>

#include "game/world/aether.h"
#include "game/world/blocks.h"
#include "game/world/portal_frames.h"
#include "game/world/world.h"
#include "harness/grid_hash.h"
#include "harness/landmarks.h"

using B = Blocks;

namespace {

const WorldData& the_aether() {
    // The lambda runs once, on the first call, and later calls return the same object. It is
    // const, so no test can change what another one reads.
    static const WorldData world = [] {
        WorldData w;
        aether::generate(w);
        return w;
    }();
    return world;
}

}  // namespace

TEST(AetherGenerate, LandmarksStandAtTheirCells) {
    // A row is a label, x, y, z and the expected block. The two sheet rows pin opposite corners, x
    // 64 to 65 and y 24 to 26, inside the frame column at x 63 and below the frame top at y 27.
    // The AIR rows matter as much: they keep the arrival cell free and the hall and roof open.
    const Landmark landmarks[] = {
        {"central island edge", 54, 22, 66, B::AETHER_GRASS},
        {"central island dirt", 54, 21, 66, B::AETHER_DIRT},
        {"central island core", 64, 15, 64, B::HOLYSTONE},
        {"east island top", 88, 23, 60, B::AETHER_GRASS},
        {"west island top", 40, 23, 60, B::AETHER_GRASS},
        {"platform centre", 64, 22, 60, B::HOLYSTONE},
        {"platform rim", 61, 22, 58, B::AETHER_GRASS},
        {"return frame", 63, 25, 60, B::GLOWSTONE},
        {"return frame top", 65, 27, 60, B::GLOWSTONE},
        {"return sheet", 64, 24, 60, B::AETHER_PORTAL},
        {"return sheet top", 65, 26, 60, B::AETHER_PORTAL},
        {"arrival cell", 64, 23, 62, B::AIR},
        {"pond", 69, 22, 63, B::WATER},
        {"pond lamp post", 70, 23, 64, B::HOLYSTONE},
        {"pond lamp", 70, 24, 64, B::GLOWSTONE},
        {"path", 64, 22, 74, B::HOLYSTONE},
        {"path gold edge", 62, 23, 74, B::GOLD},
        {"path stone edge", 66, 23, 73, B::HOLYSTONE},
        {"east cloud bridge", 77, 22, 60, B::AERCLOUD},
        {"west cloud bridge", 51, 22, 61, B::AERCLOUD},
        {"low cloud", 50, 17, 46, B::AERCLOUD},
        {"high cloud", 82, 29, 76, B::AERCLOUD},
        {"temple gold floor", 60, 22, 80, B::GOLD_BRICK},
        {"temple stone floor", 61, 22, 80, B::HOLYSTONE},
        {"temple pillar", 58, 25, 78, B::HOLYSTONE},
        {"temple pillar cap", 70, 28, 90, B::GOLD},
        {"open hall middle", 62, 25, 84, B::AIR},
        {"roof rim", 58, 29, 85, B::GOLD_BRICK},
        {"roof lattice", 60, 29, 81, B::GOLD_BRICK},
        {"roof gap", 61, 29, 81, B::AIR},
        {"roof lamp", 64, 29, 84, B::GLOWSTONE},
        {"skyroot trunk", 57, 26, 57, B::SKYROOT_LOG},
        {"skyroot leaves", 59, 27, 57, B::SKYROOT_LEAVES},
        {"golden oak leaves", 71, 28, 56, B::GOLDEN_OAK_LEAVES},
        {"golden oak top corner", 72, 28, 57, B::AIR},
        {"blue flower", 59, 23, 63, B::FLOWER_B},
        {"yellow flower", 60, 23, 65, B::FLOWER_Y},
    };
    expect_landmarks(the_aether(), landmarks);
}

TEST(AetherGenerate, NothingStandsBelowHeightTen) {
    const WorldData& w = the_aether();
    // ASSERT stops at the first stray block instead of reporting a whole misplaced layer cell by
    // cell.
    for (int y = 0; y < aether::LOWEST_ISLAND; ++y)
        for (int z = 0; z < WorldData::W; ++z)
            for (int x = 0; x < WorldData::W; ++x) ASSERT_EQ(w.get_block(x, y, z), B::AIR);
}

TEST(AetherGenerate, IslandsAreDomesThickestInTheMiddle) {
    WorldData w;
    // Centre x and z, radius, top height and depth, in that order.
    aether::build_sky_island(w, 30, 30, 6, 20, 8);
    // Adds 1 for each cell in the column that is not air, whatever its material.
    auto thickness = [&](int x, int z) {
        int n = 0;
        for (int y = 0; y < WorldData::H; ++y) n += w.get_block(x, y, z) != B::AIR;
        return n;
    };
    EXPECT_EQ(thickness(30, 30), 9);  // depth 8 below the top, and the top itself
    EXPECT_GT(thickness(30, 30), thickness(33, 30));
    EXPECT_GT(thickness(33, 30), thickness(36, 30));
    EXPECT_EQ(thickness(37, 30), 0);
    EXPECT_EQ(w.get_block(30, 20, 30), B::AETHER_GRASS);
    EXPECT_EQ(w.get_block(30, 19, 30), B::AETHER_DIRT);
    EXPECT_EQ(w.get_block(30, 12, 30), B::HOLYSTONE);
    // The top at 20 less the depth of 8 puts the lowest block at 12, so 11 is already open.
    EXPECT_EQ(w.get_block(30, 11, 30), B::AIR);

    WorldData deep;
    aether::build_sky_island(deep, 30, 30, 4, 14, 12);  // would reach down to 2
    // The dome is cut off at y 10, which keeps the space under the islands empty however deep an
    // island is asked to be.
    EXPECT_EQ(deep.get_block(30, 10, 30), B::HOLYSTONE);
    EXPECT_EQ(deep.get_block(30, 9, 30), B::AIR);
}

TEST(AetherGenerate, CloudsOnlyFillAirAndTreesOnlyLeafAir) {
    WorldData w;
    // Stands in the very centre of the patch, where a cloud that overwrote blocks would surely
    // replace it.
    w.set_raw(30, 20, 30, B::HOLYSTONE);
    aether::build_cloud_patch(w, 30, 20, 30, 3, 2);
    EXPECT_EQ(w.get_block(30, 20, 30), B::HOLYSTONE);
    // The half-widths are 3 in x and 2 in z. This cell gives (3/3)² + 0 = 1, on the rim and still
    // filled, while the corner below gives 1 + 1 = 2 and stays air.
    EXPECT_EQ(w.get_block(33, 20, 30), B::AERCLOUD);
    EXPECT_EQ(w.get_block(33, 20, 32), B::AIR);  // outside the ellipse

    WorldData t;
    // Two cells from the trunk and inside a leaf layer, so the tree has to grow around it.
    t.set_raw(52, 24, 50, B::GOLD);
    aether::build_sky_tree(t, 50, 20, 50, false);
    // The window reaches five cells to either side of the trunk, wider than the 5 × 5 leaf layers,
    // so leaves placed slightly too far out would still be counted.
    int logs = 0, leaves = 0;
    for (int y = 0; y < WorldData::H; ++y)
        for (int z = 45; z <= 55; ++z)
            for (int x = 45; x <= 55; ++x) {
                logs += t.get_block(x, y, z) == B::SKYROOT_LOG;
                leaves += t.get_block(x, y, z) == B::SKYROOT_LEAVES;
            }
    EXPECT_EQ(logs, 4);
    EXPECT_EQ(leaves, 24 + 24 + 5);  // two 5 × 5 layers less the trunk or the gold, a small cross
    EXPECT_EQ(t.get_block(52, 24, 50), B::GOLD);
}

TEST(AetherGenerate, TheTempleChestsHoldTheirRewards) {
    const WorldData& w = the_aether();
    // ASSERT, because the lines below index both chests.
    ASSERT_EQ(w.chests.size(), 2u);
    EXPECT_EQ(
        w.chests[0].reward,
        "☁️ 天境黄金神殿宝箱！获得了『天使光环星星』与彩虹羽毛！");
    EXPECT_EQ(w.chests[1].reward, "✨ 天境圣殿大宝藏！获得了『云端钻石王冠』！");
    EXPECT_EQ(glm::ivec3(w.chests[1].x, w.chests[1].y, w.chests[1].z), glm::ivec3(66, 23, 86));
    EXPECT_FALSE(w.chests[0].opened);
    // Generation must not log its own blocks as edits, or they would be stored as if a player had
    // made them.
    EXPECT_TRUE(w.edits.empty());
}

TEST(AetherGenerate, OneGlowstoneBlockCompletesTheRuinedPortalInTheOverworld) {
    WorldData w;
    w.generate(WorldData::DEFAULT_SEED);
    EXPECT_EQ(w.get_block(46, 15, 34), B::HOLYSTONE);
    EXPECT_EQ(w.get_block(47, 15, 34), B::AETHER_GRASS);
    EXPECT_EQ(w.get_block(44, 15, 32), B::GOLD);
    // The same cell is tried before and after, so the added glowstone is the only difference
    // between failure and success.
    EXPECT_FALSE(PortalFrames::try_ignite(w, PortalFrames::AETHER, {46, 17, 34}).ok);
    w.set_block(48, 19, 34, B::GLOWSTONE);
    EXPECT_TRUE(PortalFrames::try_ignite(w, PortalFrames::AETHER, {46, 17, 34}).ok);
    EXPECT_EQ(w.get_block(47, 19, 34), B::AETHER_PORTAL);
}

// Saves hold only the edits made over the generated aether, so it is frozen like the overworld.
TEST(AetherGenerate, TheAetherIsFrozen) {
    // The hash also catches changes in cells that no landmark names. If the terrain shifts, edits
    // from existing saves end up over different blocks.
    EXPECT_EQ(grid_hash(the_aether()), 1136551992518361094ull);
}
