/*
 * Takes the altar boss through its life: the altar that calls it, its walk over uneven ground, its
 * timed strikes, and its end by blows or by lightning. The fixture builds the altar and lights it
 * through the entity manager, and the tests read the boss's live record. Most tests must light the
 * altar first, since the boss is inactive until then; the last one goes through the player's own
 * controls instead.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "harness/creature_field.h"

using B = Blocks;

namespace {

// A gold altar on the arena, its top block at (AX, AY + 1, AZ).
class HimAltar : public CreatureField {
  protected:
    // The gold layer lies at AY, directly on the floor, and the block that gets lit is one higher,
    // at AY + 1.
    static constexpr int AX = 40, AY = FLOOR_Y + 1, AZ = 40;

    void build_altar() { build_him_altar({AX, AY + 1, AZ}); }
    bool light() { return e().check_him_altar(AX, AY + 1, AZ); }
    const Bosses::Boss& him() { return e().bosses.him; }
};

}  // namespace

TEST_F(HimAltar, OnlyAWholeAltarWithFourCornerTorchesCallsHim) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    std::vector<TorchRecord>& torches = h.game.world->torches;
    // Each case spoils one thing in an otherwise whole altar, so a refusal can only come from that
    // change. The last one shows that gold brick does not pass for the top block.
    const Case cases[] = {
        {"three torches", [&] { torches.pop_back(); }},
        {"a torch beside a corner", [&] { torches.back().x = AX; }},
        {"a torch a block too high", [&] { torches.back().y += 1; }},
        {"stone in the gold layer", [&] { put(AX + 1, AY, AZ, B::STONE); }},
        {"no gold on top", [&] { put(AX, AY + 1, AZ, B::GOLD_BRICK); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Torches are records in a list, not blocks, so one left by an earlier case is removed
        // here before the altar is built anew.
        h.game.world->torches.clear();
        build_altar();
        c.spoil();
        EXPECT_FALSE(light());
        EXPECT_FALSE(him().active());
    }
    h.game.world->torches.clear();
    build_altar();
    EXPECT_TRUE(light());
    EXPECT_TRUE(him().active());
    EXPECT_EQ(him().hp, Bosses::HIM_HP);
    // The feet are on the top face of the block at AY + 1, which is AY + 2, in the middle of its
    // cell: x and z are 40.5.
    EXPECT_EQ(him().pos, glm::vec3(AX + 0.5f, AY + 2.0f, AZ + 0.5f));
}

TEST_F(HimAltar, HimClimbsOneBlockButStopsAtATwoBlockWall) {
    build_altar();
    ASSERT_TRUE(light());
    // Down off the altar to the floor, toward a player across a one-block step and then a wall.
    fill({30, FLOOR_Y + 1, 46}, {50, FLOOR_Y + 1, 70}, B::STONE);  // the step
    // The step's top is at FLOOR_Y + 2 and the wall fills two more cells above it, one more than
    // the boss can climb.
    fill({30, FLOOR_Y + 2, 49}, {50, FLOOR_Y + 3, 49}, B::STONE);  // the wall on it
    h.game.world->rebuild_surface();
    stand_at(40.5f, FEET_Y + 1.0f, 53.5f, 0.0f);
    step_seconds(8.0f);
    EXPECT_FLOAT_EQ(him().pos.y, FLOOR_Y + 2.0f);  // up on the step
    EXPECT_LT(him().pos.z, 49.0f);                 // at the foot of the wall
    EXPECT_GT(him().pos.z, 47.5f);
}

TEST_F(HimAltar, HimStrikesInSurvivalAtMostEveryPeriodAndNeverInCreative) {
    build_altar();
    ASSERT_TRUE(light());
    stand_at(AX + 0.5f, FEET_Y, AZ + 2.6f, 0.0f);
    h.game.world->rebuild_surface();
    step_seconds(3.0f);  // creative: it comes close but does not strike
    EXPECT_EQ(h.game.health, 10);
    // Being this close shows that creative mode, not distance, kept the health at 10.
    EXPECT_LT(CreatureField::ground_gap(him().pos, h.game.motion.state.feet), 1.6f);
    h.action("mode_changed", {"true"});
    h.game.health = 10;
    step_seconds(3.3f);  // strikes at once, after 1.6 s and after 3.2 s
    EXPECT_EQ(h.game.health, 7);
}

TEST_F(HimAltar, TheSameAltarInTheNetherDoesNothing) {
    // The same world is set up again under another realm, so only the realm can explain the
    // refusal.
    e().setup(h.game.world, Realm::NETHER, EntitySetup{});
    build_altar();
    EXPECT_FALSE(light());
    e().awaken_guardian();
    EXPECT_FALSE(e().bosses.guardian.active());
}

TEST_F(HimAltar, HimIsBeatenByBlowsAndByLightning) {
    build_altar();
    ASSERT_TRUE(light());
    glm::vec3 at = him().pos;
    glm::vec3 from = at + glm::vec3(0.0f, 0.0f, 2.0f);
    EXPECT_EQ(e().find_attack_target(from, {0, 0, -1}), "him");
    // The first blow of 3 leaves it alive and the second beats it, so this test holds only while
    // HIM_HP is from 4 to 6.
    EXPECT_EQ(e().attack_target(from, {0, 0, -1}, 3), MeleeResult::HIM_HIT);
    EXPECT_EQ(e().attack_target(from, {0, 0, -1}, 3), MeleeResult::HIM_DEAD);
    EXPECT_FALSE(him().active());
    EXPECT_EQ(e().find_attack_target(from, {0, 0, -1}), "");
    // Beating the boss does not use up the altar, so it can be lit again without rebuilding.
    ASSERT_TRUE(light());  // lit again: back with full health
    EXPECT_EQ(him().hp, Bosses::HIM_HP);
    EXPECT_EQ(e().strike_lightning_aoe(at + glm::vec3(3.0f, 0.0f, 0.0f)),
              std::vector<MeleeResult>{MeleeResult::HIM_DEAD});
}

TEST_F(HimAltar, FlintOnTheAltarCallsHimAndTheNight) {
    build_altar();
    h.game.world->rebuild_surface();
    stand_at(AX + 0.5f, FEET_Y, AZ + 3.5f, 0.0f, -0.04f);
    h.action("item_selected", {std::to_string(B::FLINT_ITEM)});
    h.frames(1);
    ASSERT_TRUE(h.game.flint_target.hit);
    EXPECT_EQ(h.game.flint_target.pos, glm::ivec3(AX, AY + 1, AZ));
    EXPECT_EQ(h.game.action_label, "点");
    h.action("action_break_pressed");
    EXPECT_TRUE(him().active());
    EXPECT_EQ(h.last_toast(), "🔥 九块金块祭台点着了，白眼睛 HIM 出现了！");
    EXPECT_TRUE(h.game.is_night);
    // Calling the boss also stops the automatic clock, together with setting the night.
    EXPECT_FALSE(h.game.time_auto);
    h.frames(1);
    EXPECT_NE(h.game.status_line.find("HIM"), std::string::npos);
}
