/*
 * Checks the farm herd: where a new world places it, how a patted animal follows, and where
 * wandering ones may go. The placement test compares two separate game harnesses, while the others
 * add their own animals to the arena fixture and step the game by frames or seconds. Results come
 * back either from the JSON dump or from the live records.
 */
#include <gtest/gtest.h>

#include "harness/creature_field.h"

using Herd = CreatureField;

namespace {

glm::vec3 json_pos(const nlohmann::json& v) {
    return glm::vec3(v["pos"][0].get<float>(), v["pos"][1].get<float>(), v["pos"][2].get<float>());
}

}  // namespace

TEST(HerdPlacement, EveryWorldHasTheSameTwentyFarmAnimalsAndTwoCapybaras) {
    auto herd_of = [](GameHarness& h) {
        std::vector<std::pair<std::string, glm::vec3>> out;
        nlohmann::json d = h.dump();
        // Pets, the star egg and breezes share the dump's entity list; without this filter the
        // count of 22 and the index checks below would be off.
        for (const nlohmann::json& v : d["entities"])
            if (v["kind"] != "pet" && v["kind"] != "star_egg" && v["kind"] != "breeze")
                out.emplace_back(v["kind"].get<std::string>(), json_pos(v));
        return out;
    };
    GameHarness first, second;
    auto a = herd_of(first), b = herd_of(second);
    ASSERT_EQ(a.size(), 22u);
    EXPECT_EQ(a, b);
    const char* rotation[] = {"sheep", "cow", "pig", "chicken", "rabbit"};
    // The kinds repeat in a cycle of five, so a[7] must be rotation[2], a pig. The position ranges
    // are half-open: 22 is allowed for x, 72 is not.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a[i].first, rotation[i % 5]);
        EXPECT_GE(a[i].second.x, 22.0f);
        EXPECT_LT(a[i].second.x, 72.0f);
        EXPECT_GE(a[i].second.z, 24.0f);
        EXPECT_LT(a[i].second.z, 62.0f);
    }
    EXPECT_EQ(a[20].first, "capybara");
    EXPECT_EQ(a[20].second.x, 71.5f);
    EXPECT_EQ(a[21].second.x, 79.5f);
    EXPECT_EQ(a[21].second.z, 45.5f);
}

TEST_F(Herd, APatMakesItFollowAndStopShortOfThePlayer) {
    e().animals.create("pig", Color::hex(0xf48fb1), Color::hex(0xf06292), {0.64f, 0.5f, 0.88f},
                       glm::vec3(52.5f, FEET_Y, 50.5f), 0.0f);
    h.frames(1);
    EXPECT_EQ(h.game.action_label, "摸");
    h.action("action_break_pressed");
    EXPECT_EQ(h.last_toast(), "💕 小动物好喜欢你，跟着你走啦！");
    nlohmann::json d = h.dump();
    EXPECT_TRUE(has(d["sfx"], "animal"));
    EXPECT_EQ(h.game.world->get_block(50, FLOOR_Y, 50), Blocks::STONE);  // nothing was dug
    // This puts the player 10 blocks from the pig, so it has to walk to close the gap and then
    // stop between 2.0 and 2.6 away.
    stand_at(42.5f, FEET_Y, 50.5f, 0.0f);
    step_seconds(5.0f);
    auto pigs = dumped("pig");
    ASSERT_EQ(pigs.size(), 1u);
    EXPECT_EQ(pigs[0]["state"], "follow");
    float gap = ground_gap(pos_of(pigs[0]), h.game.motion.state.feet);
    EXPECT_GT(gap, 2.0f);
    EXPECT_LT(gap, 2.6f);
}

TEST_F(Herd, AFollowerFarAwayWaitsFacingThePlayer) {
    e().animals.create("cow", Color::hex(0x5d4037), Color::hex(0x4e342e), {0.78f, 0.7f, 1.1f},
                       glm::vec3(51.5f, FEET_Y, 50.5f), 0.0f);
    EXPECT_FALSE(e().pet_animal(5).size());  // no such animal: nothing
    e().pet_animal(0);
    stand_at(67.5f, FEET_Y, 50.5f, 0.0f);  // 16 away
    step_seconds(1.0f);
    auto cows = dumped("cow");
    EXPECT_NEAR(pos_of(cows[0]).x, 51.5f, 1e-4f);
    // A forward x above 0.99 means the cow looks almost straight along +x, where the player
    // stands, although it has not moved.
    EXPECT_GT(model_kit::forward_of(cows[0]["yaw"].get<float>()).x, 0.99f);
}

TEST_F(Herd, CapybarasNeverMoveButLoveEveryPat) {
    e().animals.create("capybara", Color::hex(0x8d6e63), Color::hex(0x6d4c41),
                       {0.72f, 0.56f, 0.98f}, glm::vec3(52.5f, FEET_Y, 50.5f), 3.14159265f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e().pet_animal(0), "🍊 摸摸卡皮巴拉：情绪稳定 +1！");
        step_seconds(2.0f);
    }
    auto capybaras = dumped("capybara");
    // An exact comparison, so even the smallest drift during the six seconds fails the test.
    EXPECT_EQ(pos_of(capybaras[0]), glm::vec3(52.5f, FEET_Y, 50.5f));
    EXPECT_EQ(capybaras[0]["state"], "rest");
}

TEST_F(Herd, WanderersKeepOffThePlayerAndOffUnnaturalGround) {
    // A ring of glass around the floor's middle: not natural ground, so nobody walks onto it.
    for (int z = 40; z <= 60; ++z)
        for (int x = 40; x <= 60; ++x)
            if (x == 40 || x == 60 || z == 40 || z == 60) put(x, FLOOR_Y, z, Blocks::GLASS);
    // The blocks were changed directly, so the surface map is brought up to date before the sheep
    // start to walk.
    h.game.world->rebuild_surface();
    for (int i = 0; i < 8; ++i)
        e().animals.create("sheep", Color::hex(0xf5f5f5), Color::hex(0xd7ccc8),
                           {0.7f, 0.58f, 0.95f}, glm::vec3(46.5f + i, FEET_Y, 46.5f),
                           static_cast<float>(i));
    // Starts well above any gap possible inside the ring, so the first sheep measured replaces it.
    float closest = 100.0f;
    for (int f = 0; f < 60 * 20; ++f) {
        h.frames(1);
        for (const Animals::Record& a : e().animals.records()) {
            closest = std::min(closest, ground_gap(a.pos, h.game.motion.state.feet));
            // The bounds are the ring's outer faces: the glass in column 60 spans 60 to 61. A
            // sheep may lean over the glass but not pass it.
            ASSERT_GT(a.pos.x, 40.0f);
            ASSERT_LT(a.pos.x, 61.0f);
            ASSERT_GT(a.pos.z, 40.0f);
            ASSERT_LT(a.pos.z, 61.0f);
        }
    }
    EXPECT_GT(closest, 0.9f);
}
