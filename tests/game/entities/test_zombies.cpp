#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "harness/creature_field.h"

namespace {

class Night : public CreatureField {
  protected:
    void SetUp() override {
        CreatureField::SetUp();
        h.action("mode_changed", {"true"});
        h.game.time_auto = false;
        h.game.world_time = 0.02f;  // midnight
        h.frames(1);
        ASSERT_TRUE(h.game.is_night);
    }
};

}  // namespace

TEST_F(Night, ZombiesRiseOutOfSightOnSurvivalNightsUpToFour) {
    stand_at(35.5f, FEET_Y, 64.5f, 0.0f);  // clear of the spawn, the school and the plaza
    step_seconds(6.5f);                    // the first try comes within 2 s, then every 4.5 s
    ASSERT_FALSE(e().zombies.empty());
    step_seconds(30.0f);
    EXPECT_EQ(e().zombies.size(), Zombies::MAX_ALIVE);
}

TEST_F(Night, ASpawnAvoidsThePlayerTheEdgesAndTheSafeZone) {
    glm::vec3 p(30.5f, 15.0f, 30.5f);
    for (int i = 0; i < 200; ++i) {
        e().zombies.clear();
        if (!e().zombies.spawn_one(p, *h.game.world)) continue;
        glm::vec3 z = e().zombies.records()[0].pos;
        float d = std::hypot(z.x - p.x, z.z - p.z);
        EXPECT_GE(d, 14.0f);
        EXPECT_LE(d, 22.0f);
        EXPECT_GE(z.x, 6.0f);
        EXPECT_GE(z.z, 6.0f);
        EXPECT_FALSE(WorldData::is_safe_zone(z.x, z.z));
    }
}

TEST_F(Night, NoZombiesByDayOrInCreativeAndTheyVanishInPuffs) {
    e().zombies.add(glm::vec3(45.5f, FEET_Y, 45.5f));
    e().zombies.add(glm::vec3(55.5f, FEET_Y, 45.5f));
    h.action("mode_changed", {"false"});
    h.frames(1);
    nlohmann::json d = h.dump();
    EXPECT_TRUE(e().zombies.empty());
    EXPECT_EQ(d["particles"].get<int>(), 16);  // eight grey puffs each
    step_seconds(10.0f);
    EXPECT_TRUE(e().zombies.empty());
    h.action("mode_changed", {"true"});
    h.game.world_time = 0.45f;
    step_seconds(10.0f);
    EXPECT_TRUE(e().zombies.empty());
}

TEST_F(Night, AZombieChasesAndBitesOnceEveryPeriod) {
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 56.5f));
    h.game.health = 10;
    step_seconds(3.0f);  // 6 away at 1.95 a second: there in about 2.4 s
    glm::vec3 z = e().zombies.records()[0].pos;
    EXPECT_LT(ground_gap(z, h.game.motion.state.feet), 1.3f);
    int after_first = h.game.health;
    EXPECT_EQ(after_first, 9);
    step_seconds(1.8f * 3);
    EXPECT_EQ(h.game.health, after_first - 3);  // one bite each 1.8 s
}

TEST_F(Night, AOneBlockStepStopsAZombieButADropDoesNot) {
    fill({45, 30, 53}, {56, 30, 53}, Blocks::STONE);  // a kerb across its way
    h.game.world->rebuild_surface();
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 56.5f));
    step_seconds(4.0f);
    const Zombies::Record& stuck = e().zombies.records()[0];
    EXPECT_GT(stuck.pos.z, 53.6f);  // at the foot of the step
    EXPECT_GT(model_kit::forward_of(stuck.yaw).z, -1.01f);
    EXPECT_LT(model_kit::forward_of(stuck.yaw).z, -0.99f);  // facing the player
    e().zombies.clear();
    e().zombies.add(glm::vec3(50.5f, FEET_Y + 1.0f, 53.5f));  // on top of the kerb
    step_seconds(2.0f);
    EXPECT_LT(e().zombies.records()[0].pos.z, 53.0f);
    EXPECT_NEAR(e().zombies.records()[0].pos.y, FEET_Y - 0.001f, 0.01f);  // stepped down
}

TEST_F(Night, StrikesKillByTheDamageTable) {
    struct Case {
        int item;
        int hits_to_kill;
        const char* verb;
    };
    const Case cases[] = {
        {Blocks::SWORD_ITEM, 1, "砍"},
        {Blocks::AXE_ITEM, 2, "砍"},
        {Blocks::GRASS, 3, "打"},
        {Blocks::MACE_ITEM, 1, "砸"},
    };
    for (const Case& c : cases) {
        e().zombies.clear();
        e().zombies.add(glm::vec3(50.5f, FEET_Y, 47.5f));  // 3 ahead
        h.game.selected_item = c.item;
        h.game.health = 5;
        h.frames(1);
        EXPECT_EQ(h.game.action_label, c.verb);
        for (int i = 1; i < c.hits_to_kill; ++i) {
            h.action("action_break_pressed");
            EXPECT_EQ(e().zombies.size(), 1) << c.item;
        }
        h.action("action_break_pressed");
        EXPECT_TRUE(e().zombies.empty()) << c.item;
        EXPECT_EQ(h.last_toast(), "💪 打跑一只僵尸，恢复 1 颗心！");
        EXPECT_GE(h.game.health, 6);
        EXPECT_EQ(h.game.world->get_block(50, FLOOR_Y, 47), Blocks::STONE);  // nothing dug
    }
}

TEST_F(Night, AnAttackHitsOnlyTheLatestInTheConeOrRightBehind) {
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 47.0f));  // ahead
    e().zombies.add(glm::vec3(49.5f, FEET_Y, 47.5f));  // ahead too, added later
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 58.5f));  // behind, out of reach
    EXPECT_EQ(e().attack_target(h.game.motion.state.feet, glm::vec3(0, 0, -1), 1),
              MeleeResult::ZOMBIE_HIT);
    EXPECT_EQ(e().zombies.records()[0].hp, Zombies::START_HP);
    EXPECT_EQ(e().zombies.records()[1].hp, Zombies::START_HP - 1);
    // Within 2.2 the cone does not matter.
    EXPECT_TRUE(EntityMgr::in_attack_cone({0, 0, 0}, {0, 0, -1}, {0, 0, 2.0f}, 4.8f));
    EXPECT_FALSE(EntityMgr::in_attack_cone({0, 0, 0}, {0, 0, -1}, {0, 0, 3.0f}, 4.8f));
    EXPECT_TRUE(EntityMgr::in_attack_cone({0, 0, 0}, {0, 0, -1}, {2.9f, 0, -1.0f}, 4.8f));
    EXPECT_FALSE(EntityMgr::in_attack_cone({0, 0, 0}, {0, 0, -1}, {3.0f, 0, -0.5f}, 4.8f));
    EXPECT_FALSE(EntityMgr::in_attack_cone({0, 0, 0}, {0, 0, -1}, {0, 0, -4.9f}, 4.8f));
}

// The bite calls back into the game, and the pet's assist there kills the biting zombie while
// the zombie list is being walked. Under AddressSanitizer in CI this holds that the walk never
// touches a removed record.
TEST_F(Night, ThePetsAssistKillsAZombieInTheMiddleOfTheChase) {
    e().rebuild_pet("dog", true, false, h.game.motion.state.feet + glm::vec3(1.2f, 0.0f, 1.2f));
    // Three zombies within biting reach, all ready to bite in the same frame.
    for (float dx : {-0.5f, 0.0f, 0.5f}) e().zombies.add(glm::vec3(50.5f + dx, FEET_Y, 49.6f));
    for (Zombies::Record r : e().zombies.records()) EXPECT_EQ(r.hp, 3);
    const_cast<std::vector<Zombies::Record>&>(e().zombies.records())[2].hp = 1;  // nearly beaten
    for (int f = 0; f < 60; ++f) h.frames(1);
    // The first bite brought the assist, which killed the last-listed zombie before its own
    // turn to bite came in the same walk.
    EXPECT_EQ(e().zombies.size(), 2);
    EXPECT_NE(h.last_toast().find("宠物"), std::string::npos);
    EXPECT_EQ(h.game.health, 10 - 2);
}

TEST_F(Night, ThePetHelpsAtMostOnceEveryPeriodAndNotWhenHidden) {
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 45.0f));  // 5.5 away: just out of reach
    EXPECT_FALSE(e().trigger_pet_assist(h.game.motion.state.feet));
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 46.0f));
    EXPECT_TRUE(e().trigger_pet_assist(h.game.motion.state.feet));
    EXPECT_FALSE(e().trigger_pet_assist(h.game.motion.state.feet));
    step_seconds(3.6f);
    e().rebuild_pet("dog", false, false, h.game.motion.state.feet);
    EXPECT_FALSE(e().trigger_pet_assist(h.game.motion.state.feet));
}
