/*
 * Exercises a play-area manager with a ridable ghast, a coaster, parkour flags and a lava-floor
 * game, then the outcomes of lucky blocks. Presses go in two steps: find_interact makes an offer
 * for a position, and trigger_interact acts on it. Time passes in update_all, which raises named
 * events and returns a frame that may override the player's position. Fixture tests begin with a
 * fresh setup and choose their own time steps, so expected event counts follow from simple sums.
 * The lucky block tests call a static roll on their own world with a seeded Rng.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/places/fun_play.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/home_world.h"

using B = Blocks;

namespace {

class FunPlay : public ::testing::Test {
  protected:
    void SetUp() override { fun.setup(home(), 0, true); }

    // Holds the player at one spot for the given frames and returns the event names in order. The
    // returned RideFrame is dropped, so tests that need it call update_all directly.
    std::vector<std::string> step(float dt, glm::vec3 ppos, int frames = 1) {
        std::vector<std::string> events;
        for (int i = 0; i < frames; ++i)
            fun.update_all(dt, ppos, 0.0f,
                           [&](const std::string& name, glm::vec3) { events.push_back(name); });
        return events;
    }

    // Must stay above fun, which is constructed from it and so has to be destroyed first.
    Node root;
    FunPlayMgr fun{root};
};

}  // namespace

// The parameter counts segments: its whole part picks the starting point and its fraction blends
// towards the next. With 10 points the loop repeats every 10, so -0.5 lands where 9.5 does,
// between p[9] and p[0], and 12.25 equals 2.25.
TEST_F(FunPlay, TheLoopIsSampledAlongStraightSegmentsAndWrapsBothWays) {
    const std::vector<glm::vec3>& p = fun.coaster_pts;
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(fun.sample_coaster_pos(0.0f), p[0]);
    EXPECT_EQ(fun.sample_coaster_pos(3.0f), p[3]);
    glm::vec3 half = fun.sample_coaster_pos(9.5f);  // half-way home from the last point
    EXPECT_NEAR(half.x, (p[9].x + p[0].x) / 2, 1e-4f);
    EXPECT_NEAR(half.y, (p[9].y + p[0].y) / 2, 1e-4f);
    EXPECT_NEAR(half.z, (p[9].z + p[0].z) / 2, 1e-4f);
    glm::vec3 back = fun.sample_coaster_pos(-0.5f);
    EXPECT_NEAR(back.x, half.x, 1e-4f);
    EXPECT_NEAR(back.z, half.z, 1e-4f);
    glm::vec3 again = fun.sample_coaster_pos(12.25f);
    glm::vec3 first = fun.sample_coaster_pos(2.25f);
    EXPECT_NEAR(again.x, first.x, 1e-3f);
    EXPECT_NEAR(again.z, first.z, 1e-3f);
}

TEST_F(FunPlay, TheNearerAttractionTakesTheButton) {
    // 4.0 from the ghast and 3.5 from the station: the station is nearer.
    fun.ghast_pos = fun.coaster_station + glm::vec3(7.5f, 0.0f, 0.0f);
    glm::vec3 ppos = fun.coaster_station + glm::vec3(3.5f, 0.0f, 0.0f);
    FunInteraction near = fun.find_interact(ppos);
    EXPECT_EQ(near.kind, "coaster");
    EXPECT_EQ(near.verb, "坐");
    // Out of every reach: nothing.
    EXPECT_TRUE(fun.find_interact(glm::vec3(100.5f, 15.0f, 100.5f)).empty());
}

TEST_F(FunPlay, TheGhastGrowsInThreeStagesAndIsThenRidden) {
    glm::vec3 beside = fun.ghast_home + glm::vec3(2.0f, 0.0f, 0.0f);
    const char* verbs[] = {"浇", "喂", "骑"};
    const char* results[] = {"ghast_water", "ghast_grown", "ghast_mount"};
    // The offer is fetched anew on each pass because its verb follows the ghast's state. Two
    // presses raise the stage from 0 to 2; the third mounts and leaves the stage alone.
    for (int i = 0; i < 3; ++i) {
        FunInteraction near = fun.find_interact(beside);
        ASSERT_EQ(near.kind, "ghast");
        EXPECT_EQ(near.verb, verbs[i]);
        FunResult r = fun.trigger_interact(near);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.kind, results[i]);
    }
    EXPECT_EQ(fun.ghast_stage, 2);
    EXPECT_TRUE(fun.riding_ghast);
    // Ridden, it hangs under the rider and takes the rider's heading.
    glm::vec3 high(40.0f, 30.0f, 40.0f);
    fun.update_all(0.1f, high, 1.2f, [](const std::string&, glm::vec3) {});
    EXPECT_NEAR(fun.ghast_pos.y, 30.0f - FunPlayMgr::GHAST_SADDLE, 1e-5f);
    EXPECT_NEAR(fun.ghast_yaw, 1.2f, 1e-5f);
    // A rider's offer ignores distance: the origin is far from the ghast at x and z 40, yet
    // dismounting is still possible there.
    FunInteraction off = fun.find_interact(glm::vec3(0.0f));  // anywhere: getting off
    EXPECT_EQ(off.kind, "ghast_dismount");
    EXPECT_EQ(fun.trigger_interact(off).kind, "ghast_dismount");
    EXPECT_FALSE(fun.riding_ghast);
    EXPECT_NEAR(fun.ghast_pos.x, 40.0f, 1e-5f);  // it stays where the ride ended
}

TEST_F(FunPlay, ASetupKeepsTheStageWithinItsRangeAndForgetsTheRest) {
    // Saved stages are clamped to 0..2, so 5 becomes 2 and -3 becomes 0.
    const struct { int saved, stage; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-3, 0}};
    for (const auto& c : cases) {
        fun.riding_coaster = true;
        fun.setup(home(), c.saved, true);
        EXPECT_EQ(fun.ghast_stage, c.stage) << c.saved;
        EXPECT_FALSE(fun.riding_coaster);
    }
    // Away from the overworld nothing is offered and nothing moves the player.
    fun.setup(home(), 2, false);
    EXPECT_FALSE(fun.active());
    EXPECT_EQ(fun.ghast_stage, 2);
    EXPECT_TRUE(fun.find_interact(fun.ghast_home).empty());
    // Built by hand because find_interact offers nothing here; trigger_interact has to refuse on
    // its own while the manager is inactive.
    EXPECT_FALSE(fun.trigger_interact({"ghast", "骑", fun.ghast_home}).ok);
    EXPECT_FALSE(fun.update_all(0.1f, fun.ghast_home, 0.0f, [](const std::string&, glm::vec3) {})
                     .override_pos);
}

TEST_F(FunPlay, TheCoasterChimesOncePerSegmentFromTheFirstFrame) {
    FunResult board = fun.trigger_interact(fun.find_interact(fun.coaster_station));
    ASSERT_EQ(board.kind, "coaster_board");
    EXPECT_EQ(board.pos, fun.coaster_pts[0]);
    std::vector<std::string> first = step(0.05f, board.pos);
    EXPECT_EQ(first, std::vector<std::string>{"coaster_tick"});
    // 0.05 s a frame at 0.42 segments a second: 476 frames make 9.996 segments.
    std::vector<std::string> rest = step(0.05f, board.pos, 475);
    // The first frame chimed for segment 0, and these 475 enter segments 1 to 9. Each frame adds
    // 0.05 × 0.42 = 0.021, so the next one reaches 10.017 and chimes for segment 0 again.
    EXPECT_EQ(rest.size(), 9u);
    EXPECT_EQ(step(0.05f, board.pos).size(), 1u);  // past the first point again
    // A zero time step reads the ride frame without moving the cart, so it can be compared with
    // the position at coaster_t.
    RideFrame f = fun.update_all(0.0f, board.pos, 0.0f, [](const std::string&, glm::vec3) {});
    EXPECT_TRUE(f.override_pos);
    glm::vec3 cart = fun.sample_coaster_pos(fun.coaster_t);
    EXPECT_NEAR(f.pos.y, cart.y + FunPlayMgr::CART_SEAT, 1e-4f);
    FunResult exit = fun.trigger_interact(fun.find_interact(f.pos));
    EXPECT_EQ(exit.kind, "coaster_exit");
    EXPECT_EQ(exit.pos, fun.coaster_station);
    EXPECT_FALSE(fun.riding_coaster);
}

TEST_F(FunPlay, ParkourFlagsCountInAnyOrderAndOnlyOnce) {
    const glm::vec3 podium(77.5f, 30.0f, 41.5f), first(74.5f, 20.0f, 40.5f);
    // Winning does not require the checkpoint, which is still unvisited here. A reached flag stays
    // silent until setup runs again.
    EXPECT_EQ(step(0.016f, podium), std::vector<std::string>{"parkour_win"});
    EXPECT_TRUE(fun.parkour_won);
    EXPECT_TRUE(step(0.016f, podium).empty());
    EXPECT_EQ(step(0.016f, first), std::vector<std::string>{"parkour_cp"});
    EXPECT_TRUE(step(0.016f, first + glm::vec3(0.0f, 2.3f, 0.0f)).empty());
    fun.setup(home(), 0, true);  // a new visit: every flag can be reached again
    EXPECT_FALSE(fun.parkour_won);
    EXPECT_EQ(step(0.016f, first), std::vector<std::string>{"parkour_cp"});
}

TEST_F(FunPlay, TheLavaFloorWarnsThenBouncesGroundWalkersThenIsWon) {
    FunInteraction start = fun.find_interact(fun.lava_pillar_pos + glm::vec3(0.0f, 0.0f, 1.5f));
    ASSERT_EQ(start.kind, "lava_start");
    ASSERT_EQ(start.verb, "玩");
    ASSERT_TRUE(fun.trigger_interact(start).ok);
    // While it runs the pillar offers nothing, so it cannot be started twice.
    EXPECT_TRUE(fun.find_interact(fun.lava_pillar_pos).empty());
    const glm::vec3 ground(48.5f, 15.001f, 44.5f), raised(48.5f, 16.001f, 44.5f),
        outside(70.5f, 15.001f, 48.5f);
    EXPECT_TRUE(step(0.1f, ground, 49).empty());  // the warning: nothing burns yet
    EXPECT_EQ(fun.lava_phase, 1);
    // The 49 frames above last 4.9 s and these two end at 5.1 s, so the warning runs out between
    // them whichever way the sum of 0.1f steps rounds.
    EXPECT_EQ(step(0.1f, ground, 2), std::vector<std::string>{"lava_rise"});
    EXPECT_EQ(fun.lava_phase, 2);
    // On a block one above the ground, or outside the square, nothing burns.
    EXPECT_TRUE(step(0.1f, raised, 10).empty());
    EXPECT_TRUE(step(0.1f, outside, 10).empty());
    // On the ground: at most one bounce every 1.2 s.
    std::vector<std::string> touches = step(0.1f, ground, 25);
    // No cooldown is running when the player steps down, so frame 1 bounces at once; the others
    // follow 12 frames apart, on frames 13 and 25.
    EXPECT_EQ(touches.size(), 3u);  // at 0, 1.2 and 2.4 s
    for (const std::string& t : touches) EXPECT_EQ(t, "lava_touch");
    std::vector<std::string> end = step(0.1f, raised, 200);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back(), "lava_win");
    EXPECT_FALSE(fun.lava_active);
    EXPECT_EQ(fun.lava_phase, 0);
    EXPECT_EQ(fun.find_interact(fun.lava_pillar_pos).kind, "lava_start");
}

// The last argument forces an outcome, and leaving it out lets the Rng choose. The kinds array is
// indexed by roll, so a new outcome needs its name at the matching place and a higher count than 7
// below.
TEST(LuckyBlocks, EachRollGivesItsOutcomeAndEveryOutcomeTurnsUp) {
    const char* kinds[] = {"diamond_rain", "rainbow_sheep",  "super_bounce", "candy_hut",
                           "speed_boost",  "prank_firework", "wind_mace"};
    Rng rng(7);
    for (int roll = 0; roll < FunPlayMgr::LUCKY_OUTCOMES; ++roll) {
        WorldData w;
        LuckyOutcome o = FunPlayMgr::roll_lucky_outcome(w, {10, 15, 10}, rng, roll);
        EXPECT_EQ(o.kind, kinds[roll]);
        EXPECT_FALSE(o.msg.empty());
        EXPECT_EQ(o.pos, glm::vec3(10.5f, 15.6f, 10.5f));
        // Only the candy hut touches the grid.
        EXPECT_EQ(w.edits.empty(), roll != 3) << o.kind;
    }
    std::map<std::string, int> seen;
    WorldData w;
    for (int i = 0; i < 700; ++i) ++seen[FunPlayMgr::roll_lucky_outcome(w, {60, 30, 60}, rng).kind];
    ASSERT_EQ(seen.size(), 7u);
    for (const auto& [kind, count] : seen) EXPECT_GT(count, 60) << kind;  // about 100 each
}

// The hut stands on the grid's corner, so of a roof reaching one cell each way just the four cells
// with x and z of 0 or 1 fit. Cells outside are skipped and leave no edit.
TEST(LuckyBlocks, TheCandyHutFillsOnlyAirInsideTheGrid) {
    WorldData w;
    Rng rng(1);
    // set_raw records no edit, so the six counted at the end all belong to the hut.
    w.set_raw(1, 15, 0, B::STONE);  // a roof cell already taken
    FunPlayMgr::roll_lucky_outcome(w, {0, 12, 0}, rng, 3);
    for (int y = 12; y <= 14; ++y) EXPECT_EQ(w.get_block(0, y, 0), B::BIRCH_LOG) << y;
    EXPECT_EQ(w.get_block(0, 15, 0), B::WOOL_RED);    // dx + dz even
    EXPECT_EQ(w.get_block(0, 15, 1), B::WOOL_WHITE);  // odd
    EXPECT_EQ(w.get_block(1, 15, 1), B::WOOL_RED);
    EXPECT_EQ(w.get_block(1, 15, 0), B::STONE);  // never overwritten
    // Three logs and three roof cells inside the grid (one was taken): all recorded as edits.
    EXPECT_EQ(w.edits.size(), 6u);
}
