/*
 * Lights, refuses and breaks portal frames in a running game, through held items and the place
 * action or by direct calls. The fixture builds a frame, turns the player to it and counts the
 * inner cells that hold a given block. Tool targets are picked while a frame runs, so the helpers
 * step one after each change of pose, item or action.
 */
#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "harness/game_harness.h"

using B = Blocks;

namespace {

// A player on the spawn square facing +z at a 4 × 5 frame two steps ahead, in the plane z = 51:
// x 47..50, heights 15..19, inside x 48..49 and heights 16..18.
struct PortalTest : ::testing::Test {
    PortalTest() { h.start_playing(); }
    WorldData& w() { return *h.game.world; }
    void build_frame(int id) {
        for (int x = 47; x <= 50; ++x)
            for (int y = 15; y <= 19; ++y) {
                // Of the 20 cells, 14 are rim and 6 inside: (47, 17) takes the id, (48, 17) air.
                // Writing the air also wipes a sheet left by an earlier portal.
                bool rim = x == 47 || x == 50 || y == 15 || y == 19;
                w().set_block(x, y, 51, rim ? id : B::AIR);
            }
        face_the_frame();
    }
    void face_the_frame(float pitch = 0.0f) {
        h.game.motion.state.feet = glm::vec3(48.5f, 15.0f, 48.5f);
        h.game.motion.state.velocity = glm::vec3(0.0f);
        h.game.motion.state.yaw = 3.14159265f;
        h.game.ppitch = pitch;
        // Lets the targets follow the new pose before a test reads them.
        h.frames(1);
    }
    int sheet(int id) {
        int n = 0;
        // Counts the inside only, 2 × 3 cells, so 6 means a full sheet and 0 none at all.
        for (int x = 48; x <= 49; ++x)
            for (int y = 16; y <= 18; ++y) n += w().get_block(x, y, 51) == id;
        return n;
    }
    void hold(int id) {
        h.action("item_selected", {std::to_string(id)});
        h.frames(1);
    }
    void place() {
        h.action("action_place_pressed");
        h.frames(1);
    }
    GameHarness h;
};

}  // namespace

TEST_F(PortalTest, FlintAndSteelLightsAnObsidianFrameAndTheSheetIsSaved) {
    build_frame(B::OBSIDIAN);
    hold(B::FLINT_ITEM);
    ASSERT_EQ(h.game.flint_target.kind, "obsidian");
    place();
    EXPECT_EQ(sheet(B::NETHER_PORTAL), 6);
    EXPECT_EQ(h.last_toast(),
              "🟣 "
              "嗡——！地狱传送门激活啦！走进紫色光幕就能穿越到下界堡垒！");
    EXPECT_TRUE(h.game.save_dirty);
    EXPECT_EQ(w().edits.at(WorldData::idx(48, 16, 51)), B::NETHER_PORTAL);
}

TEST_F(PortalTest, AFrameNotSealedSaysHowToBuildOne) {
    build_frame(B::OBSIDIAN);
    w().set_block(50, 17, 51, B::AIR);  // a hole in the right side
    hold(B::FLINT_ITEM);
    place();
    EXPECT_EQ(sheet(B::NETHER_PORTAL), 0);
    EXPECT_EQ(h.last_toast(),
              "🟣 黑曜石门框还没封好口哦！搭成 4宽×5高 "
              "的空心门框，再用打火石点一下就能开启地狱门！");
}

TEST_F(PortalTest, TheWaterBucketLightsAGlowstoneFrame) {
    build_frame(B::GLOWSTONE);
    hold(B::WATER_BUCKET_ITEM);
    ASSERT_TRUE(h.game.water_target.hit);
    place();
    EXPECT_EQ(sheet(B::AETHER_PORTAL), 6);
    EXPECT_EQ(h.last_toast(),
              "☁️ "
              "嗡——！天堂传送门点亮啦！走进天蓝色光幕就能飞向云端天境！");

    // Rebuilding empties the inside, so the zero below can't be hidden by the first sheet. The
    // bucket is still in hand.
    build_frame(B::GLOWSTONE);
    // A wrong block in the side unseals the frame just as a hole does.
    w().set_block(47, 17, 51, B::STONE);
    place();
    EXPECT_EQ(sheet(B::AETHER_PORTAL), 0);
    EXPECT_EQ(h.last_toast(),
              "☁️ 萤石门框还没封好口哦！用『萤石』搭成 4宽×5高 "
              "的空心门框，再拿『水桶』倒水就能开启天堂门！");
}

TEST_F(PortalTest, WaterPouredIntoAFrameLightsItAndElsewhereFlows) {
    build_frame(B::GLOWSTONE);
    hold(B::WATER_BUCKET_ITEM);
    // Aimed at the frame's bottom from above, with no glowstone picked as the bucket's target:
    // the cell in front of the face is the frame's inside.
    h.game.water_target = ToolTarget{};
    // Block plus face normal gives (48, 16, 51), a lower corner of the inside. The call follows
    // with no frame between, so nothing picks these targets afresh.
    h.game.current_hit = RayHit{true, {48, 15, 51}, {0, 1, 0}, B::GLOWSTONE};
    EXPECT_TRUE(h.game.try_use_water_bucket());
    EXPECT_EQ(sheet(B::AETHER_PORTAL), 6);

    // Here the cell above is (40, 15, 40), away from the frame, so plain water lands there.
    h.game.current_hit = RayHit{true, {40, 14, 40}, {0, 1, 0}, B::STONE};
    EXPECT_TRUE(h.game.try_use_water_bucket());
    EXPECT_EQ(w().get_block(40, 15, 40), B::WATER);
}

TEST_F(PortalTest, BreakingAFrameBlockRemovesTheWholeSheet) {
    build_frame(B::OBSIDIAN);
    hold(B::FLINT_ITEM);
    place();
    ASSERT_EQ(sheet(B::NETHER_PORTAL), 6);
    hold(B::GRASS);
    // This side block touches just one inner cell, (48, 17, 51), yet all six must go.
    h.game.finish_break_block({47, 17, 51}, B::OBSIDIAN);
    EXPECT_EQ(sheet(B::NETHER_PORTAL), 0);
    EXPECT_EQ(sheet(B::AIR), 6);
    // The far corner is logged as air, so the saved edits no longer hold the portal there.
    EXPECT_EQ(w().edits.at(WorldData::idx(49, 18, 51)), B::AIR);
}

TEST_F(PortalTest, LightingALitPortalAgainAddsNoCellAndNoSecondGlow) {
    build_frame(B::OBSIDIAN);
    hold(B::FLINT_ITEM);
    int unlit = h.dump()["lights"];
    place();
    int lights = h.dump()["lights"];
    // Six new portal cells add a single light between them.
    EXPECT_EQ(lights, unlit + 1);
    EditLog edits = w().edits;
    std::vector<std::uint8_t> blocks = w().blocks;
    // Clearing the target makes the next frame find the obsidian anew, now with the sheet in
    // place.
    h.game.flint_target = ToolTarget{};
    h.frames(1);
    ASSERT_EQ(h.game.flint_target.kind, "obsidian");
    place();
    EXPECT_EQ(h.dump()["lights"], lights);
    EXPECT_EQ(w().edits, edits);
    EXPECT_TRUE(w().blocks == blocks);
    // The second use still reports success, though neither blocks, edits nor lights changed.
    EXPECT_EQ(h.last_toast(),
              "🟣 "
              "嗡——！地狱传送门激活啦！走进紫色光幕就能穿越到下界堡垒！");
}
