#include <gtest/gtest.h>

#include "harness/creature_field.h"

namespace {

class Breezes_ : public CreatureField {
  protected:
    void SetUp() override {
        CreatureField::SetUp();
        e().breezes.clear();
    }

    static int gusts(const nlohmann::json& d) { return count_of(d["sfx"], "wind"); }
};

}  // namespace

TEST_F(Breezes_, ABreezeGustsAtMostEvery2_6SecondsAndLiftsEvenACreativePlayer) {
    e().breezes.add(glm::vec3(50.5f, FEET_Y, 49.0f));
    h.dump();
    // Its first gust waits 2.2 s; then one each 2.6 s while the player stays near.
    nlohmann::json d = h.run("frames 140\ndump").last();
    EXPECT_EQ(gusts(d), 1);
    d = h.run("frames 312\ndump").last();  // 5.2 s: two more
    EXPECT_EQ(gusts(d), 2);
    EXPECT_GE(e().particle_count(), 14);
}

TEST_F(Breezes_, AGustSendsThePlayerUpAtLeast8_2) {
    e().breezes.add(glm::vec3(50.5f, FEET_Y, 49.0f));
    float highest = 0.0f;
    for (int f = 0; f < 140; ++f) {
        h.frames(1);
        highest = std::max(highest, h.game.motion.state.velocity.y);
    }
    EXPECT_GE(highest, 8.2f - 0.3f);  // one frame of gravity after the lift
    EXPECT_GT(h.game.motion.state.feet.y, FEET_Y + 0.5f);
}

TEST_F(Breezes_, AFarPlayerIsNeverGusted) {
    e().breezes.add(glm::vec3(50.5f, FEET_Y, 44.0f));  // 6.5 ahead: beyond 3.6 + its 1.2 hop
    nlohmann::json d = h.run("frames 400\ndump").last();
    EXPECT_EQ(gusts(d), 0);
}

TEST_F(Breezes_, MeleeAimsAtTheHomePointNotWhereItHops) {
    // Home 5.6 ahead: past the reach of 5.2, though its hops bring it as near as 4.4.
    e().breezes.add(glm::vec3(50.5f, FEET_Y, 44.9f));
    bool drawn_in_reach = false;
    for (int f = 0; f < 200; ++f) {
        h.frames(1);
        glm::vec3 drawn = e().breezes.records()[0].drawn;
        drawn_in_reach =
            drawn_in_reach || glm::distance(drawn, h.game.motion.state.feet) < Breezes::REACH;
        ASSERT_EQ(e().find_attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1)), "");
    }
    EXPECT_TRUE(drawn_in_reach);
    // A step nearer puts the home point in reach, wherever the breeze hops.
    stand_at(50.5f, FEET_Y, 49.5f, 0.0f);
    for (int f = 0; f < 200; ++f) {
        h.frames(1);
        ASSERT_EQ(e().find_attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1)), "breeze");
    }
}

TEST_F(Breezes_, FiveHitsBeatABreezeForATrialKeyAndTheKeyInHand) {
    e().breezes.add(glm::vec3(50.5f, FEET_Y, 46.5f));
    h.game.save_dirty = false;
    for (int hit = 1; hit < Breezes::START_HP; ++hit) {
        h.action("action_break_pressed");
        EXPECT_EQ(e().breezes.records()[0].hp, Breezes::START_HP - hit);
    }
    h.dump();
    h.action("action_break_pressed");
    nlohmann::json d = h.dump();
    EXPECT_EQ(e().breezes.size(), 0);
    EXPECT_EQ(d["trial_keys"], 1);
    EXPECT_EQ(h.game.selected_item, Blocks::TRIAL_KEY_ITEM);
    EXPECT_TRUE(h.game.save_dirty);
    EXPECT_EQ(count_of(d["sfx"], "victory"), 1);
    EXPECT_EQ(h.last_toast(),
              "🔑 打跑旋风人获得『试炼钥匙』（现有 1 把）！快去开密室里的发光『试炼宝库』吧！");
}

TEST_F(Breezes_, HimsLightningBeatsBreezesAtTheirHomePointsForAKeyEach) {
    h.action("item_selected", {std::to_string(Blocks::HIM_STAFF_ITEM)});
    h.game.ppitch = -0.6f;  // the strike lands on the floor ahead
    h.frames(1);
    ASSERT_TRUE(h.game.current_hit.hit);
    glm::ivec3 cell = h.game.current_hit.pos;
    glm::vec3 at = glm::vec3(cell) + glm::vec3(0.5f, 1.0f, 0.5f);
    e().breezes.add(at + glm::vec3(1.0f, 0.0f, 0.0f));
    e().breezes.add(at + glm::vec3(-2.0f, 0.0f, 1.0f));
    e().breezes.add(at + glm::vec3(0.0f, 0.0f, -9.0f));  // out of the strike
    h.action("action_place_pressed");
    EXPECT_EQ(e().breezes.size(), 1);
    EXPECT_EQ(h.game.trial_keys, 2);
    EXPECT_EQ(h.last_toast(), "⚡ 天雷击败旋风人，获得『试炼钥匙』（现有 2 把）！");
}

// A survival night in the trial chamber can bring a zombie beside a breeze: the breeze takes the
// swing first. The nether's own kinds come after the zombies, the blaze before the piglin.
TEST_F(Breezes_, OneSwingHitsOneCreatureBreezeFirstThenZombieThenBlazeThenPiglin) {
    glm::vec3 ahead(50.5f, FEET_Y, 47.5f);
    e().piglins.add(ahead);
    e().blazes.add(ahead + glm::vec3(0.3f, 0.6f, 0.0f));
    e().zombies.add(ahead + glm::vec3(-0.3f, 0.0f, 0.0f));
    e().breezes.add(ahead + glm::vec3(0.0f, 0.0f, -0.5f));
    const std::pair<const char*, MeleeResult> order[] = {{"breeze", MeleeResult::BREEZE_DEAD},
                                                         {"zombie", MeleeResult::ZOMBIE_DEAD},
                                                         {"blaze", MeleeResult::BLAZE_DEAD},
                                                         {"piglin", MeleeResult::PIGLIN_DEAD}};
    for (const auto& [kind, beaten] : order) {
        EXPECT_EQ(e().find_attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1)), kind);
        EXPECT_EQ(e().attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1), 100), beaten)
            << kind;
    }
    EXPECT_EQ(e().attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1), 100),
              MeleeResult::NONE);
}
