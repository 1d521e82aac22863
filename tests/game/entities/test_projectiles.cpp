#include <cmath>

#include <gtest/gtest.h>

#include "harness/creature_field.h"

using Throwing = CreatureField;

TEST_F(Throwing, ASnowballArcsAndLandsOnTheFloorAhead) {
    h.action("item_selected", {std::to_string(Blocks::SNOWBALL_ITEM)});
    h.action("action_place_pressed");
    ASSERT_EQ(dumped("snowball").size(), 1u);
    float peak = 0.0f;
    int frames = 0;
    while (!dumped("snowball").empty() && frames < 120) {
        peak = std::max(peak, pos_of(dumped("snowball")[0]).y);
        h.frames(1);
        ++frames;
    }
    // Thrown level from shoulder height at 17.5 with a lift of 2.8 and gravity 16: it rises
    // about a quarter of a block, comes down after about 0.64 s and some 11 cells ahead.
    EXPECT_NEAR(peak, FEET_Y + 1.48f + 0.245f, 0.03f);
    EXPECT_NEAR(frames / 60.0f, 0.64f, 0.06f);
    glm::vec3 landed = e().last_snowball_pos();
    EXPECT_NEAR(landed.y, FEET_Y, 0.4f);
    EXPECT_NEAR(50.5f - landed.z, 11.7f, 0.8f);  // thrown toward −z
    EXPECT_NEAR(landed.x, 50.5f, 0.01f);
    EXPECT_GT(h.dump()["particles"].get<int>(), 10);  // the pale burst
}

TEST_F(Throwing, ASnowballThrownStraightUpStillLands) {
    stand_at(50.5f, FEET_Y, 50.5f, 0.0f, 1.42f);
    h.action("item_selected", {std::to_string(Blocks::SNOWBALL_ITEM)});
    h.action("action_place_pressed");
    step_seconds(1.2f);
    EXPECT_TRUE(dumped("snowball").empty());
    glm::vec3 landed = e().last_snowball_pos();
    EXPECT_NEAR(landed.x, 50.5f, 0.6f);
    EXPECT_GT(landed.y, FEET_Y);  // it ran out of life in the air or came down on the floor
}

TEST_F(Throwing, AWindChargeBurstsInMidAirFarAway) {
    h.action("item_selected", {std::to_string(Blocks::WIND_CHARGE_ITEM)});
    h.action("action_place_pressed");
    step_seconds(1.2f);
    EXPECT_TRUE(dumped("wind_charge").empty());
    glm::vec3 burst = e().last_wind_pos();
    EXPECT_NEAR(50.5f - burst.z, 22.0f * 1.1f, 1.0f);  // straight on at 22 for 1.1 s
    EXPECT_NEAR(burst.y, FEET_Y + 1.48f, 0.01f);
    EXPECT_LE(h.game.motion.state.velocity.y, 0.0f);  // far from the player: no launch
}

TEST_F(Throwing, AWindChargeAgainstANearWallLaunchesThePlayer) {
    fill({49, 30, 47}, {51, 33, 47}, Blocks::STONE);  // a wall three cells ahead
    h.action("item_selected", {std::to_string(Blocks::WIND_CHARGE_ITEM)});
    h.action("action_place_pressed");
    float top_speed = 0.0f;
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        top_speed = std::max(top_speed, h.game.motion.state.velocity.y);
    }
    EXPECT_GT(top_speed, 15.0f);
    nlohmann::json d = h.dump();
    EXPECT_TRUE(has(d["sfx"], "wind"));
}

TEST_F(Throwing, LookingSteeplyDownTheWindChargeLaunchesAtOnce) {
    stand_at(50.5f, FEET_Y, 50.5f, 0.0f, -1.0f);
    h.action("item_selected", {std::to_string(Blocks::WIND_CHARGE_ITEM)});
    h.action("action_place_pressed");
    EXPECT_FLOAT_EQ(h.game.motion.state.velocity.y, 16.5f);
    EXPECT_TRUE(dumped("wind_charge").empty());
}
