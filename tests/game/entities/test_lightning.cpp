/*
 * Checks both sides of lightning: the brief light, sparks and model that a bolt adds to the scene,
 * and what a strike does to zombies around it.
 */
#include <gtest/gtest.h>

#include "harness/creature_field.h"

using Strikes = CreatureField;

TEST_F(Strikes, ABoltLightsUpThinsOutAndIsGone) {
    // The arena may have lights of its own, so the bolt's light is measured as a difference.
    int lights_before = h.dump()["lights"].get<int>();
    e().spawn_lightning(glm::vec3(45.5f, FEET_Y, 45.5f));
    nlohmann::json d = h.dump();
    EXPECT_EQ(d["lights"].get<int>(), lights_before + 1);
    EXPECT_EQ(d["particles"].get<int>(), 22 + 16 + 14);
    // 12 frames are 0.2 s, not quite half of the bolt's 0.42 s: it has thinned but keeps its full
    // height.
    h.frames(12);
    const Node& bolt = *e().lightning.bolts().at(0).node;
    EXPECT_LT(bolt.scale.x, 0.6f);
    EXPECT_FLOAT_EQ(bolt.scale.y, 1.0f);
    h.frames(14);  // 26 frames: past 0.42 s
    EXPECT_TRUE(dumped("lightning").empty());
    EXPECT_EQ(h.dump()["lights"].get<int>(), lights_before);
}

TEST_F(Strikes, TheStrikeKillsEveryZombieInRangeAndNamesEach) {
    e().zombies.add(glm::vec3(44.5f, FEET_Y, 45.5f));
    e().zombies.add(glm::vec3(47.5f, FEET_Y, 45.5f));
    e().zombies.add(glm::vec3(45.5f, FEET_Y, 56.5f));  // 11 away
    std::vector<MeleeResult> results = e().strike_lightning_aoe(glm::vec3(45.5f, FEET_Y, 45.5f));
    // One result for each zombie beaten, not one for the strike.
    EXPECT_EQ(results,
              (std::vector<MeleeResult>{MeleeResult::ZOMBIE_DEAD, MeleeResult::ZOMBIE_DEAD}));
    ASSERT_EQ(e().zombies.size(), 1);
    EXPECT_FLOAT_EQ(e().zombies.records()[0].pos.z, 56.5f);
}
