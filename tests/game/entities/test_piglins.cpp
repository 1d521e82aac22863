/*
 * Checks that a piglin stays calm until it is struck, then chases and swipes for a limited time,
 * and that lava and high walls hold it back. The tests place piglins at set spots, run frames and
 * read the live records or the dump. For a chase the strike comes first, through attack_target,
 * which takes its own origin, so the player can stand far from the piglin.
 */
#include <gtest/gtest.h>

#include "harness/creature_field.h"

namespace {

using Piglins_ = NetherField;

// Hands out a reference into the live list, so a position to compare with later has to be copied
// before more frames run, as `before` is below.
const Piglins::Record& piglin(EntityMgr& e, int i = 0) {
    return e.piglins.records()[static_cast<std::size_t>(i)];
}

}  // namespace

TEST_F(Piglins_, APiglinLeftAloneAmblesButNeverChasesOrStrikes) {
    survival();
    e().piglins.add(glm::vec3(50.5f, FEET_Y, 49.0f));  // 1.5 ahead, within its swipe
    e().piglins.add(glm::vec3(56.5f, FEET_Y, 50.5f));
    bool walked = false;
    for (int f = 0; f < 20 * 60; ++f) {
        h.frames(1);
        walked = walked || piglin(e(), 1).moving;
        for (const Piglins::Record& p : e().piglins.records()) ASSERT_EQ(p.angry, 0.0f);
    }
    EXPECT_TRUE(walked);
    EXPECT_EQ(h.game.health, 10);
}

TEST_F(Piglins_, HitOnceItChasesAt2_2ASecondFor12SecondsSwipingThenCalmsDown) {
    survival();
    e().piglins.add(glm::vec3(50.5f, FEET_Y, 47.5f));  // 3 ahead
    EXPECT_EQ(e().attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1), 1),
              MeleeResult::PIGLIN_HIT);
    EXPECT_EQ(dumped("piglin")[0]["state"], "angry");
    stand_at(50.5f, FEET_Y, 57.5f, 0.0f);  // 10 away now
    glm::vec3 before = piglin(e()).pos;
    step_seconds(1.0f);
    EXPECT_NEAR(ground_gap(piglin(e()).pos, before), Piglins::CHASE_SPEED, 0.05f);
    // The gap is about 10 − 2.2 = 7.8 by now, and five seconds at 2.2 cover up to 11, which leaves
    // time to swipe.
    step_seconds(5.0f);  // caught up: it stops short and swipes
    float d = ground_gap(piglin(e()).pos, h.game.motion.state.feet);
    EXPECT_LT(d, Piglins::SWIPE_REACH);
    EXPECT_GE(d, Piglins::CHASE_NEAR - 0.05f);
    EXPECT_LT(h.game.health, 10);
    // The steps since the hit add up to 1 + 5 + 6.1 = 12.1 s, so changing one of them shifts this
    // check.
    step_seconds(6.1f);  // past the 12 s of anger
    EXPECT_NE(dumped("piglin")[0]["state"], "angry");
    int calm_health = h.game.health;
    step_seconds(5.0f);
    EXPECT_EQ(h.game.health, calm_health);
}

TEST_F(Piglins_, APiglinNeverStepsOntoLavaAndTurnsAwayFromIt) {
    // A lava moat across the floor between the piglin and the player.
    fill({LO, FLOOR_Y, 52}, {HI, FLOOR_Y, 54}, Blocks::LAVA);
    h.game.world->rebuild_surface();
    stand_at(50.5f, FEET_Y, 58.5f, 0.0f);
    e().piglins.add(glm::vec3(50.5f, FEET_Y, 50.5f));
    // Struck from 1.5 away, while the player waits beyond the moat at z 58.5, so the straight
    // chase leads across the lava cells 52 to 54.
    e().attack_target(glm::vec3(50.5f, FEET_Y, 52.0f), glm::vec3(0, 0, -1), 1);  // angry now
    e().piglins.add(glm::vec3(45.5f, FEET_Y, 51.5f));                            // calm, ambling
    for (int f = 0; f < 15 * 60; ++f) {
        h.frames(1);
        for (int i = 0; i < e().piglins.size(); ++i) {
            glm::vec3 p = piglin(e(), i).pos;
            ASSERT_NE(
                h.game.world->get_block(model_kit::cell_of(p.x), FLOOR_Y, model_kit::cell_of(p.z)),
                Blocks::LAVA)
                << "piglin " << i << " at " << p.x << ", " << p.z;
        }
    }
}

TEST_F(Piglins_, AWallTwoBlocksHighHoldsAChasingPiglinAndOneBlockIsClimbed) {
    struct Case {
        int height;
        bool climbs;
    };
    for (Case c : {Case{1, true}, Case{2, false}}) {
        carve_arena();
        // The wall fills z 48 to 49. Three seconds at 2.2 carry a climber about 6.6 blocks, from
        // 50.5 to near 43.9; a held one stays above 49 at floor height.
        fill({LO, FLOOR_Y + 1, 48}, {HI, FLOOR_Y + c.height, 48}, Blocks::NETHERRACK);
        h.game.world->rebuild_surface();
        e().piglins.clear();
        e().piglins.add(glm::vec3(50.5f, FEET_Y, 50.5f));
        e().attack_target(glm::vec3(50.5f, FEET_Y, 52.0f), glm::vec3(0, 0, -1), 1);
        stand_at(50.5f, FEET_Y, 40.5f, 0.0f);  // beyond the wall
        step_seconds(3.0f);
        float z = piglin(e()).pos.z;
        if (c.climbs) {
            EXPECT_LT(z, 48.0f) << c.height;
        } else {
            EXPECT_GT(z, 49.0f) << c.height;
            EXPECT_NEAR(piglin(e()).pos.y, FEET_Y, 0.01f);
        }
    }
}

TEST_F(Piglins_, FourHitsDriveAPiglinOff) {
    e().piglins.add(glm::vec3(50.5f, FEET_Y, 47.5f));
    h.frames(1);
    EXPECT_EQ(h.game.action_label, "打");
    for (int hit = 0; hit < Piglins::START_HP; ++hit) h.action("action_break_pressed");
    nlohmann::json d = h.dump();
    EXPECT_EQ(e().piglins.size(), 0);
    EXPECT_EQ(h.last_toast(), "⚔️ 打跑了僵尸猪灵！");
    EXPECT_EQ(count_of(d["sfx"], "chest_open"), 1);
}
