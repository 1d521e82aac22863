#include <string>

#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "game/world/stronghold.h"
#include "harness/game_harness.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

constexpr const char* LIT_TOAST = "🌌 嗡——！末地传送门点亮啦！跳进星空光幕就能去挑战末影龙！";
constexpr int FRAMES_TO_TRAVEL = 53;  // 1.15 of the meter a second

int lit_cells(const WorldData& w) {
    int n = 0;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            n +=
                w.get_block(stronghold::X + dx, stronghold::Y, stronghold::Z + dz) == B::END_PORTAL;
    return n;
}

struct EndTest : ::testing::Test {
    EndTest() { h.start_playing(); }
    void hold(int id) {
        h.action("item_selected", {std::to_string(id)});
        h.frames(1);
    }
    // At the stronghold's gate, facing the ring, the eye of ender in hand, and the ring lit.
    void light_the_ring() {
        h.run("event teleport_requested end_gate\nframes 2");
        hold(B::EYE_OF_ENDER_ITEM);
        ASSERT_TRUE(h.game.eye_target.hit);
        h.action("action_place_pressed");
        h.frames(1);
    }
    GameHarness h;
};

}  // namespace

TEST_F(EndTest, AnEyeAtTheStrongholdLightsItsRingAndThePortalTakesTheChildToTheEnd) {
    light_the_ring();
    EXPECT_EQ(lit_cells(h.game.overworld), 9);
    EXPECT_EQ(h.last_toast(), LIT_TOAST);
    EXPECT_TRUE(h.game.save_dirty);
    auto out = h.run("set ppos 20.5 15.0 22.5\nset pvel 0 0 0\nframes " +
                     std::to_string(FRAMES_TO_TRAVEL) + "\ndump");
    EXPECT_EQ(out.last()["realm"], "end");
    EXPECT_EQ(h.game.ppos.x, 64.5f);
    // The return portal on the island's south shore takes the child home to the stronghold.
    // Off the arrival spot the cooldown runs out; then into the sheet.
    out = h.run("frames 170\nset ppos 64.5 19.0 86.5\nset pvel 0 0 0\nframes 60\ndump");
    EXPECT_EQ(out.last()["realm"], "overworld");
    EXPECT_NEAR(h.game.ppos.x, 20.5f, 3.0f);
    EXPECT_NEAR(h.game.ppos.z, 22.5f, 3.0f);
}

TEST_F(EndTest, AnEyeWithoutAWholeRingOrWithoutAFrameSaysWhatToDo) {
    h.run("event teleport_requested end_gate\nframes 2");
    h.game.overworld.set_block(stronghold::X, stronghold::Y, stronghold::Z, B::STONE);
    hold(B::EYE_OF_ENDER_ITEM);
    h.action("action_place_pressed");
    h.frames(1);
    EXPECT_EQ(lit_cells(h.game.overworld), 0);
    EXPECT_EQ(h.last_toast(),
              "🐉 需要用 12 块『末地门框』围成 3×3 "
              "空心方框（或者去西北要塞祭坛），再点末影之眼就能点亮！");
    h.run("event teleport_requested spawn\nframes 2");
    h.action("action_place_pressed");
    h.frames(1);
    EXPECT_EQ(h.last_toast(),
              "👁️ 拿着『末影之眼』去西北方末地要塞祭坛（点地图『🐉 "
              "末地』直达）点亮末地传送门吧！");
}
