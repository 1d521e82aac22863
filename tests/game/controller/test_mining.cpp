/*
 * Drives the break button in a running game and checks when a held block turns to air, what throws
 * the progress away and which blocks refuse to break. The fixture's tests all start from one
 * state: stone at (48, 14, 48) with the player above it looking down. They raise the button's
 * actions, advance frames of 1/60 s, then read the mining state, the HUD and the world. After
 * moving the feet or swapping the aimed block by hand they run a frame, so that the aim catches
 * up. The crack picture test at the end uses no game at all.
 */
#include <gtest/gtest.h>

#include "game/audio/audio_mgr.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"

using B = Blocks;

namespace {

// A player standing on the spawn square, looking straight down at the cell under the feet.
struct MiningTest : ::testing::Test {
    // The order matters: the game has to be playing before its entities and world are touched, and
    // the stone goes in before aim_down, whose frame finds the hit that the tests start from.
    MiningTest() {
        h.start_playing();
        h.game.entities->animals.clear();  // a grazing sheep would turn the verb to "摸"
        w().set_block(48, 14, 48, B::STONE);
        aim_down();
    }
    WorldData& w() { return *h.game.world; }
    // Feet at y = 15 rest on top of cell 14. The view is a little short of straight down: from an
    // eye 1.62 up, it meets the ground about 1.62 / tan(1.42) = 0.25 from the feet, still inside
    // the cell centred on 48.5.
    void aim_down() {
        h.game.motion.state.feet = glm::vec3(48.5f, 15.0f, 48.5f);
        h.game.motion.state.velocity = glm::vec3(0.0f);
        h.game.ppitch = -1.42f;
        h.frames(1);
    }
    void press() {
        h.action("action_break_held_changed", {"true"});
        h.action("action_break_pressed");
    }
    void release() { h.action("action_break_held_changed", {"false"}); }
    GameHarness h;
};

}  // namespace

TEST_F(MiningTest, AimsAtTheCellUnderTheFeet) {
    ASSERT_TRUE(h.game.current_hit.hit);
    EXPECT_EQ(h.game.current_hit.pos, glm::ivec3(48, 14, 48));
    EXPECT_EQ(h.game.action_label, "挖");
}

TEST_F(MiningTest, HoldingMinesOverTheBreakTime) {
    press();
    EXPECT_EQ(h.game.mining.pos, glm::ivec3(48, 14, 48));
    // The press itself puts 0.05 s on the clock, and 0.05 / 1.25 is the 4% shown in the text
    // below.
    EXPECT_FLOAT_EQ(h.game.mining.elapsed, 0.05f);
    EXPECT_FLOAT_EQ(h.game.mining.total, 1.25f);
    EXPECT_EQ(h.game.hud->mining_text, "⛏️ 石头 · 坚硬  4%");
    h.frames(60);  // 1 s: not yet
    EXPECT_EQ(w().get_block(48, 14, 48), B::STONE);
    EXPECT_GT(h.game.hud->mining_ratio, 0.7f);
    // 1.2 s were left after the press, which is 72 frames. With the 60 already run, 13 more end
    // one frame past the break, leaving room for rounding.
    h.frames(13);
    EXPECT_EQ(w().get_block(48, 14, 48), B::AIR);
    EXPECT_EQ(w().edits.at(WorldData::idx(48, 14, 48)), B::AIR);
    EXPECT_TRUE(h.game.save_dirty);
    EXPECT_EQ(h.game.mining.pos, glm::ivec3(-1, -1, -1));
    EXPECT_EQ(h.game.hud->mining_text, "");
    auto sfx = h.dump()["sfx"];
    EXPECT_EQ(sfx.front(), "dig");
    EXPECT_EQ(sfx.back(), "break");
}

TEST_F(MiningTest, ATapStartsAndTheReleaseResets) {
    press();
    release();
    EXPECT_EQ(h.game.mining.pos, glm::ivec3(-1, -1, -1));
    EXPECT_EQ(w().get_block(48, 14, 48), B::STONE);
    EXPECT_EQ(h.last_toast(),
              "⛏️ "
              "按住『挖』不放就能挖碎坚硬的方块哦！不同方块硬度不一样~");
}

TEST_F(MiningTest, ChangingTheToolKeepsTheElapsedTime) {
    press();
    h.frames(30);
    float elapsed = h.game.mining.elapsed;
    h.action("item_selected", {std::to_string(B::SWORD_ITEM)});
    h.frames(1);
    EXPECT_NEAR(h.game.mining.elapsed, elapsed + 1.0f / 60.0f, 1e-4f);
    // The faster tool shortens the total to 0.6875 s. About 0.57 s have elapsed by now, so the
    // block is still whole and both numbers can be read.
    EXPECT_NEAR(h.game.mining.total, 1.25f * 0.55f, 1e-5f);
}

TEST_F(MiningTest, LookingAwayRestartsFromZero) {
    w().set_block(49, 14, 48, B::STONE);
    press();
    h.frames(30);
    h.game.motion.state.feet.x = 49.5f;  // now over the neighbouring cell
    h.frames(1);
    EXPECT_EQ(h.game.mining.pos, glm::ivec3(49, 14, 48));
    // Just one frame's worth: the new cell does not get the 0.05 s that a fresh press gives.
    EXPECT_NEAR(h.game.mining.elapsed, 1.0f / 60.0f, 1e-4f);
}

// The lucky block opens at the tap (its own test); these stay whatever the hold. The dragon egg
// hops away at the tap, but is never broken.
TEST_F(MiningTest, BlocksWithTheirOwnInteractionAreNeverMined) {
    for (int id : {B::JUKEBOX, B::TRIAL_VAULT, B::DRAGON_EGG}) {
        w().set_block(48, 14, 48, id);
        h.frames(1);
        press();
        // Over 3 s, well beyond the 1.25 s that stone takes, so a block that could be mined would
        // be gone.
        h.frames(200);
        release();
        int found = 0;
        for (int y = 0; y < WorldData::H; ++y)
            for (int z = 44; z <= 52; ++z)
                for (int x = 44; x <= 52; ++x) found += w().get_block(x, y, z) == id;
        EXPECT_EQ(found, 1) << B::get_def(id).name;
        if (id != B::DRAGON_EGG) {
            EXPECT_EQ(w().get_block(48, 14, 48), id) << B::get_def(id).name;
        }
        w().set_block(48, 14, 48, B::STONE);
    }
}

TEST_F(MiningTest, TheBottomLayerCannotBeBroken) {
    for (int y = 1; y <= 14; ++y) w().set_block(48, y, 48, B::AIR);
    h.game.motion.state.feet = glm::vec3(48.5f, 1.0f, 48.5f);
    h.frames(1);
    ASSERT_TRUE(h.game.current_hit.hit);
    ASSERT_EQ(h.game.current_hit.pos.y, 0);
    press();
    h.frames(120);
    EXPECT_EQ(w().get_block(48, 0, 48), B::STONE);
}

TEST_F(MiningTest, InstantBlocksBreakAtOnceAndHoldingClearsAboutSixASecond) {
    w().set_block(48, 14, 48, B::TNT);
    h.frames(1);
    press();
    EXPECT_EQ(w().get_block(48, 14, 48), B::AIR);
    // A column of leaves under the feet: holding clears one every 0.16 s.
    release();
    for (int y = 4; y <= 14; ++y) w().set_block(48, y, 48, B::LEAVES);
    h.action("action_break_held_changed", {"true"});
    // One second at 0.16 s a block is about 6 of the 11 leaves, so the column cannot run out. The
    // bounds allow one either way.
    h.frames(60);
    int cleared = 0;
    for (int y = 4; y <= 14; ++y) cleared += w().get_block(48, y, 48) == B::AIR;
    EXPECT_GE(cleared, 5);
    EXPECT_LE(cleared, 7);
}

TEST_F(MiningTest, AModalPanelStopsMining) {
    press();
    h.game.hud->open(HudPanel::Bag);
    h.frames(100);
    EXPECT_EQ(w().get_block(48, 14, 48), B::STONE);
    EXPECT_EQ(h.game.mining.pos, glm::ivec3(-1, -1, -1));
}

TEST(CrackImages, StagesGrowAndStayInTheirColours) {
    int previous = 0;
    float previous_alpha = 0.0f;
    for (int stage = 0; stage < 6; ++stage) {
        Image img = Mining::make_crack_image(stage);
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) painted += img.get_pixel(x, y).a > 0.0f;
        EXPECT_GT(painted, previous) << stage;
        previous = painted;
        // The centre darkens stage by stage, seen from the first, never hiding the block whole.
        float alpha = img.get_pixel(8, 8).a;
        EXPECT_GT(alpha, stage == 0 ? 0.3f : previous_alpha) << stage;
        EXPECT_LT(alpha, 0.95f) << stage;
        previous_alpha = alpha;
        EXPECT_NEAR(img.get_pixel(8, 8).r, 0.05f, 1.0f / 255);
    }
    Image first = Mining::make_crack_image(0);
    EXPECT_NEAR(first.get_pixel(9, 8).r, 0.18f, 1.0f / 255);  // the edge to the right of (8, 8)
    EXPECT_EQ(first.get_pixel(0, 0).a, 0.0f);
}
