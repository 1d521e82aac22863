/*
 * Runs a lone body over a small stone floor and checks how it jumps, wades, bounces and is put
 * down. The fixture lays the floor and lets the body settle, then each test sets input or state
 * and reads the results off the motion object. Every simulated frame probes liquids first and
 * updates second.
 */
#include <gtest/gtest.h>

#include "game/controller/player_motion.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using B = Blocks;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A body on a stone floor of an otherwise empty grid, with nothing of the game around it.
struct MotionOnAFloor : ::testing::Test {
    static constexpr int FLOOR_Y = 10;
    MotionOnAFloor() {
        for (int z = 40; z < 60; ++z)
            for (int x = 40; x < 60; ++x) grid.set_raw(x, FLOOR_Y, z, B::STONE);
        // The floor block's top face is at y 11, so feet at 11.001 need only a tiny fall to land.
        motion.put({50.5f, FLOOR_Y + 1.001f, 50.5f});
        frames(2);  // lands
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            motion.probe_liquids(grid);
            motion.update(grid, DT);
        }
    }
    WorldData grid;
    PlayerMotion motion;
};

}  // namespace

TEST_F(MotionOnAFloor, AJumpIsReportedOnceFromWhereItTookOff) {
    ASSERT_TRUE(motion.state.on_ground);
    glm::vec3 takeoff = motion.state.feet;
    motion.set_input({1.0f, 0.0f, 0.0f}, true, false);
    frames(1);
    EXPECT_TRUE(motion.has_jumped());
    EXPECT_EQ(motion.jumped_from(), takeoff);
    EXPECT_GT(motion.state.feet.y, takeoff.y);
    EXPECT_GT(motion.state.feet.x, takeoff.x);
    frames(1);  // the button still held, in the air: no second jump
    EXPECT_FALSE(motion.has_jumped());
}

TEST_F(MotionOnAFloor, WaterIsEnteredOnceAndAnAercloudBouncesTheWalker) {
    // The water spans x 51 to 52 and the walk starts at 50.5.
    grid.set_raw(51, FLOOR_Y + 1, 50, B::WATER);
    motion.set_input({1.0f, 0.0f, 0.0f}, false, false);
    int entries = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Adds one for each frame that reports an entry, so a flag held up while wading would push
        // the sum past 1.
        entries += motion.entered_water();
    }
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(motion.state.in_water);  // walked through and out again

    grid.set_raw(50, FLOOR_Y, 50, B::AERCLOUD);
    motion.set_input({0.0f, 0.0f, 0.0f}, false, false);
    motion.put({50.5f, FLOOR_Y + 3.0f, 50.5f});
    bool bounced = false;
    for (int i = 0; i < 60 && !bounced; ++i) {
        frames(1);
        bounced = motion.bounced();
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(motion.state.velocity.y, 0.0f);
}

TEST_F(MotionOnAFloor, PutPlacesTheBodyAtRestInTheAir) {
    // Values other than zero, so the checks below fail unless put() clears them; no frame runs in
    // between.
    motion.state.velocity = {3.0f, 1.0f, 0.0f};
    motion.state.step_ease = 0.4f;
    motion.put({45.5f, 30.0f, 45.5f});
    EXPECT_EQ(motion.state.feet, glm::vec3(45.5f, 30.0f, 45.5f));
    EXPECT_EQ(motion.state.velocity, glm::vec3(0.0f));
    EXPECT_EQ(motion.state.step_ease, 0.0f);
    EXPECT_FALSE(motion.state.on_ground);
}
