#include <gtest/gtest.h>

#include "harness/creature_field.h"

namespace {

class Blazes_ : public NetherField {
  protected:
    static constexpr float HOVER_Y = FEET_Y + 0.6f;  // blazes fly a little over the floor
};

const Blazes::Record& blaze(EntityMgr& e) {
    return e.blazes.records()[0];
}

}  // namespace

TEST_F(Blazes_, ABlazeHuntsToTheEdgeOfItsReachAndBurnsOnlyAPlayerWhoComesCloser) {
    survival();
    e().blazes.add(glm::vec3(50.5f, HOVER_Y, 42.5f));  // 8 ahead
    step_seconds(5.0f);                                // 5.8 to go at 1.8 a second
    float d = ground_gap(blaze(e()).pos, h.game.motion.state.feet);
    EXPECT_GE(d, Blazes::BURN_REACH);
    EXPECT_LT(d, Blazes::BURN_REACH + 0.05f);
    EXPECT_FLOAT_EQ(blaze(e()).pos.y, HOVER_Y);  // it keeps its height
    EXPECT_EQ(h.game.health, 10);
    // A step closer: one burn at once, then one every 2 s, each with a burst of embers.
    glm::vec3 b = blaze(e()).pos;
    stand_at(b.x, FEET_Y, b.z + 1.5f, 0.0f);
    h.dump();
    h.frames(1);
    EXPECT_EQ(h.game.health, 9);
    EXPECT_GE(e().particle_count(), 10);
    step_seconds(2.0f * 2 + 0.1f);
    EXPECT_EQ(h.game.health, 7);
}

TEST_F(Blazes_, ABlazeNeverBurnsInCreativeAndIgnoresAPlayerOutOfSight) {
    e().blazes.add(glm::vec3(51.0f, HOVER_Y, 50.5f));  // right beside
    e().blazes.add(glm::vec3(50.5f, HOVER_Y, 65.0f));  // 14.5 behind
    nlohmann::json d = h.run("frames 360\ndump").last();
    EXPECT_EQ(h.game.health, 10);
    EXPECT_EQ(count_of(d["sfx"], "break"), 0);              // the sound of being hurt
    EXPECT_EQ(e().particle_count(), 0);                     // nor even a burst of embers
    EXPECT_FLOAT_EQ(e().blazes.records()[1].pos.z, 65.0f);  // never came nearer
}

TEST_F(Blazes_, ItBobsAboveItsHomePointAndFacesThePlayer) {
    e().blazes.add(glm::vec3(50.5f, HOVER_Y, 60.5f));  // 10 behind
    float low = 99.0f, high = -99.0f;
    for (int f = 0; f < 120; ++f) {
        h.frames(1);
        float y = e().blazes.records()[0].node->position.y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high - low, 2 * 0.24f, 0.03f);  // a bob of 0.24 up and down over 2 s
    glm::vec3 ahead = model_kit::forward_of(blaze(e()).yaw);
    EXPECT_NEAR(ahead.z, -1.0f, 1e-3);  // toward the player, who stands at smaller z
}

TEST_F(Blazes_, FourBareHandedHitsBeatABlazeForAHeartInSurvival) {
    survival();
    h.game.health = 5;
    e().blazes.add(glm::vec3(50.5f, HOVER_Y, 47.3f));  // 3.2 ahead, out of its reach
    h.frames(1);
    EXPECT_EQ(h.game.action_label, "打");
    for (int hit = 1; hit < Blazes::START_HP; ++hit) {
        h.action("action_break_pressed");
        EXPECT_EQ(blaze(e()).hp, Blazes::START_HP - hit);
    }
    h.dump();
    h.action("action_break_pressed");
    nlohmann::json d = h.dump();
    EXPECT_EQ(e().blazes.size(), 0);
    EXPECT_EQ(h.game.health, 6);
    EXPECT_EQ(h.last_toast(), "🔥 太酷啦！打败了下界堡垒烈焰人！");
    EXPECT_EQ(count_of(d["sfx"], "victory"), 1);
    EXPECT_TRUE(dumped("blaze").empty());
}

TEST_F(Blazes_, LightningStrikesBlazesDownButLeavesPiglinsAlone) {
    glm::vec3 at(50.5f, FEET_Y, 40.5f);
    e().blazes.add(at + glm::vec3(2.0f, 0.6f, 0.0f));
    e().blazes.add(at + glm::vec3(0.0f, 0.6f, 8.0f));  // out of the strike
    e().piglins.add(at + glm::vec3(-1.0f, 0.0f, 0.0f));
    std::vector<MeleeResult> results = e().strike_lightning_aoe(at, 8);
    EXPECT_EQ(results, std::vector<MeleeResult>{MeleeResult::BLAZE_DEAD});
    EXPECT_EQ(e().blazes.size(), 1);
    EXPECT_EQ(e().piglins.size(), 1);
    EXPECT_EQ(e().piglins.records()[0].hp, Piglins::START_HP);
}
