#include <gtest/gtest.h>

#include "harness/creature_field.h"

using B = Blocks;

namespace {

class Blasting : public CreatureField {
  protected:
    static constexpr int Y = FEET_Y;  // the first layer above the floor

    int at(int x, int y, int z) { return h.game.world->get_block(x, y, z); }

    // Lights the TNT in the cell with the flint and steel, looking at it from the side.
    void light(int x, int z) {
        stand_at(x + 0.5f, FEET_Y, z + 3.5f, 0.0f, -0.3f);
        h.action("item_selected", {std::to_string(B::FLINT_ITEM)});
        h.frames(1);
        ASSERT_EQ(h.game.action_label, "点");
        h.action("action_break_pressed");
    }

    void run_until_quiet(float limit_seconds) {
        for (int i = 0; i < limit_seconds * 60 && !e().primed_tnt.records().empty(); ++i)
            h.frames(1);
        stand_at(30.5f, FEET_Y, 30.5f, 0.0f);
    }
};

}  // namespace

TEST_F(Blasting, ARowOfTntGoesOffOneAfterAnotherAndEveryCellIsLogged) {
    for (int x = 48; x <= 52; x += 2) put(x, Y, 40, B::TNT);
    light(48, 40);
    EXPECT_EQ(at(48, Y, 40), B::AIR);
    ASSERT_EQ(e().primed_tnt.records().size(), 1u);
    step_seconds(2.4f);
    EXPECT_EQ(at(50, Y, 40), B::TNT);  // not yet
    step_seconds(0.2f);
    EXPECT_EQ(e().primed_tnt.records().size(), 1u);  // the second one, lit by the first blast
    EXPECT_EQ(at(50, Y, 40), B::AIR);
    step_seconds(0.5f);
    EXPECT_EQ(at(52, Y, 40), B::AIR);  // the third, lit by the second
    run_until_quiet(2.0f);
    // Each blast takes the ball of radius √6 around its cell, floor included but never height 0.
    for (int cx : {48, 50, 52}) {
        EXPECT_EQ(at(cx, Y - 1, 40), B::AIR);
        EXPECT_EQ(at(cx, Y - 2, 40), B::AIR);  // under the floor there was air already
        EXPECT_EQ(at(cx + 1, Y - 1, 41), B::AIR);
        int idx = WorldData::idx(cx, Y - 1, 40);
        ASSERT_TRUE(h.game.world->edits.count(idx));
        EXPECT_EQ(h.game.world->edits.at(idx), B::AIR);
    }
    EXPECT_EQ(at(50, Y - 1, 43), B::STONE);  // 3 away: outside every ball
    EXPECT_EQ(at(55, Y - 1, 40), B::STONE);
    nlohmann::json d = h.dump();
    EXPECT_EQ(count_of(d["sfx"], "tnt_boom"), 3);
    EXPECT_TRUE(h.game.save_dirty);
}

TEST_F(Blasting, WaterTheJukeboxTheAncientPortalAndTheBottomLayerStand) {
    put(50, Y, 40, B::TNT);
    put(51, Y, 40, B::WATER);
    put(49, Y, 40, B::JUKEBOX);
    put(50, Y + 1, 40, B::ANCIENT_PORTAL);
    put(50, Y + 2, 40, B::REINFORCED_DEEPSLATE);
    put(50, Y, 41, B::GLASS);
    light(50, 40);
    run_until_quiet(3.0f);
    EXPECT_EQ(at(51, Y, 40), B::WATER);
    EXPECT_EQ(at(49, Y, 40), B::JUKEBOX);
    EXPECT_EQ(at(50, Y + 1, 40), B::ANCIENT_PORTAL);
    EXPECT_EQ(at(50, Y + 2, 40), B::REINFORCED_DEEPSLATE);
    EXPECT_EQ(at(50, Y, 41), B::AIR);
}

TEST(BlastingLow, TheBottomLayerSurvivesABlastOnIt) {
    GameHarness h;
    h.start_playing();
    WorldData& w = *h.game.world;
    w.set_raw(10, 1, 10, B::TNT);
    w.set_raw(10, 0, 10, B::STONE);
    ASSERT_TRUE(h.game.entities->ignite_tnt(10, 1, 10));
    for (int i = 0; i < 200 && !h.game.entities->primed_tnt.records().empty(); ++i) h.frames(1);
    EXPECT_EQ(w.get_block(10, 0, 10), B::STONE);
    EXPECT_EQ(w.get_block(11, 0, 10), w.get_block(12, 0, 12));  // the floor untouched
    EXPECT_FALSE(h.game.entities->ignite_tnt(10, 1, 10));       // no TNT left there
}

// A 4 × 4 × 4 cube of TNT: every blast lights its neighbours while the fuse list is walked. Run
// under AddressSanitizer in CI, this holds that the walk never touches a moved record.
TEST_F(Blasting, AChainOfSixtyFourLeavesNothingLit) {
    fill({48, Y, 38}, {51, Y + 3, 41}, B::TNT);
    ASSERT_TRUE(e().ignite_tnt(48, Y, 38));
    int most_lit = 0;
    for (int i = 0; i < 600 && !e().primed_tnt.records().empty(); ++i) {
        h.frames(1);
        most_lit = std::max(most_lit, static_cast<int>(e().primed_tnt.records().size()));
    }
    EXPECT_TRUE(e().primed_tnt.records().empty());
    EXPECT_GT(most_lit, 10);
    for (int y = Y; y <= Y + 3; ++y)
        for (int z = 38; z <= 41; ++z)
            for (int x = 48; x <= 51; ++x) EXPECT_EQ(at(x, y, z), B::AIR);
}

// A blast a child feels: a flash with its own light at once, and a cloud of smoke as wide as the
// crater that drifts out and up and is gone a little later.
TEST_F(Blasting, ABlastFlashesAndLeavesACloudOfSmokeAsWideAsItsCrater) {
    put(48, Y, 40, B::TNT);
    light(48, 40);
    const Blasts& blasts = e().primed_tnt.blasts();
    EXPECT_EQ(blasts.flashes(), 0);
    EXPECT_EQ(blasts.puffs(), 0);
    int lights_before = e().light_count();
    step_seconds(PrimedTnt::DEFAULT_FUSE + 0.05f);
    EXPECT_EQ(blasts.flashes(), 1);
    EXPECT_GT(e().light_count(), lights_before);  // the flash lights what is round it
    EXPECT_EQ(blasts.puffs(), Blasts::PUFFS);
    const float crater = std::sqrt(6.0f);
    EXPECT_GT(blasts.cloud_reach(), 0.6f * crater);
    step_seconds(Blasts::FLASH_TIME);
    EXPECT_EQ(blasts.flashes(), 0);
    EXPECT_EQ(blasts.puffs(), Blasts::PUFFS);  // the smoke stays on
    EXPECT_GT(blasts.cloud_reach(), crater);   // spreading out
    step_seconds(Blasts::SMOKE_TIME);
    EXPECT_EQ(blasts.puffs(), 0);
}
