/*
 * Checks which creatures stand in each realm on arrival, where they stand, and that they are gone
 * or renewed after a change of realm. The fixture starts a new game for every test, and a realm is
 * entered by sending the game's own event through the harness script. The dump taken after that
 * gives kinds, places and states, while the live records and the world serve for exact heights,
 * the ground underfoot and direct strikes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/entities.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "harness/dump_reading.h"
#include "harness/game_harness.h"

using json = nlohmann::json;

namespace {

struct Populations : ::testing::Test {
    Populations() { h.start_playing(); }

    // Runs one frame between the event and the dump, so what is returned shows the realm after the
    // game has stepped in it, not at the moment of the request.
    json enter(const std::string& realm) {
        return h.run("event realm_selected " + realm + "\nframes 1\ndump").last();
    }

    static glm::vec3 pos_of(const json& v) { return vec(v["pos"]); }

    GameHarness h;
};

struct Spot {
    float x, z;
};

// Each of `spots` has one creature of `found` standing within `near` of it.
void expect_at(const std::vector<json>& found, std::initializer_list<Spot> spots, const char* what,
               float near = 0.5f) {
    // The count is compared first because the loop below looks only from spots to creatures and
    // would not notice an extra one. Spots should lie more than twice `near` apart, as they do in
    // these tests, so that one creature cannot answer for two.
    ASSERT_EQ(found.size(), spots.size()) << what;
    for (Spot s : spots) {
        bool there = std::any_of(found.begin(), found.end(), [&](const json& v) {
            return std::hypot(v["pos"][0].get<float>() - s.x, v["pos"][2].get<float>() - s.z) <
                   near;
        });
        EXPECT_TRUE(there) << what << " at " << s.x << ", " << s.z;
    }
}

}  // namespace

TEST_F(Populations, TheNetherHasThreeBlazesInTheFortressAndFourPiglins) {
    json d = enter("nether");
    std::vector<json> blazes = entities_of(d, "blaze"), piglins = entities_of(d, "piglin");
    expect_at(blazes, {{64.5f, 81.5f}, {59.5f, 89.5f}, {69.5f, 89.5f}}, "blaze");
    for (const json& b : blazes) {
        EXPECT_EQ(b["hp"], Blazes::START_HP);
        EXPECT_NEAR(b["pos"][1].get<float>(), 15.6f, 1e-4);
    }
    expect_at(piglins, {{60.5f, 63.5f}, {68.5f, 64.5f}, {46.5f, 60.5f}, {64.5f, 71.5f}}, "piglin");
    for (const json& p : piglins) {
        EXPECT_EQ(p["hp"], Piglins::START_HP);
        EXPECT_EQ(p["state"], "rest");
        // Each stands on the floor under the roof: the cell below its feet is ground.
        glm::vec3 at = pos_of(p);
        int below = h.game.world->get_block(static_cast<int>(at.x), static_cast<int>(at.y) - 1,
                                            static_cast<int>(at.z));
        EXPECT_TRUE(Blocks::is_natural_ground(below)) << at.x << ", " << at.z;
        // The ground check says nothing about height; this bound is what keeps the piglin under
        // the roof.
        EXPECT_LT(at.y, 25.0f);
    }
    // The portal's glow, and each blaze carries its own fire.
    EXPECT_GE(h.game.entities->light_count(), 4);
}

TEST_F(Populations, TheAetherHasItsSixAnimalsOnTheGroundAndTheyCanBePetted) {
    json d = enter("aether");
    // Where a tree's crown overhangs a spot the animal stands on open ground beside it.
    constexpr float BESIDE = 3.0f * 1.4143f;
    // BESIDE allows a shift of three cells on both axes. The factor is a little above √2 because
    // the comparison is strict: an animal moved by exactly (3, 3) is 4.2426 away, just under
    // 4.2429.
    expect_at(entities_of(d, "phyg"), {{60.5f, 65.5f}, {83.5f, 60.5f}}, "phyg", BESIDE);
    expect_at(entities_of(d, "sheepuff"), {{68.5f, 66.5f}, {44.5f, 61.5f}}, "sheepuff", BESIDE);
    expect_at(entities_of(d, "moa"), {{64.5f, 82.5f}, {46.5f, 58.5f}}, "moa", BESIDE);
    for (const Animals::Record& a : h.game.entities->animals.records()) {
        int x = static_cast<int>(a.pos.x), z = static_cast<int>(a.pos.z);
        EXPECT_EQ(a.pos.y, static_cast<float>(h.game.world->get_surface_y(x, z))) << a.type;
        EXPECT_TRUE(Blocks::is_natural_ground(h.game.world->get_surface_type(x, z))) << a.type;
    }
    // Walk up to the first flying pig and pat it: it follows.
    glm::vec3 pig = h.game.entities->animals.records()[0].pos;
    // Record 0 has to be a phyg, since the toast and the state below are the pig's. The player is
    // set down 1.5 blocks from it with no speed left over, and a frame runs there before the
    // press.
    h.game.motion.state.feet = pig + glm::vec3(0.0f, 0.0f, 1.5f);
    h.game.motion.state.velocity = glm::vec3(0.0f);
    h.frames(1);
    h.action("action_break_pressed");
    EXPECT_EQ(h.last_toast(), "🐷 飞天小猪扇动白翅膀开心极了，跟着你飞！");
    EXPECT_EQ(entities_of(h.dump(), "phyg")[0]["state"], "follow");
}

TEST_F(Populations, TheAetherAnimalsWanderAndTheOverworldsStayHome) {
    json first = enter("aether");
    json later = h.run("frames 900\ndump").last();
    int moved = 0;
    // Pairs the two dumps by index, so it relies on the entities keeping their order over the 900
    // frames. The pet is skipped because its steps would not show that the wild animals wander.
    for (std::size_t i = 0; i < first["entities"].size(); ++i) {
        const json& a = first["entities"][i];
        if (a["kind"] == "pet") continue;
        moved += std::hypot(
                     a["pos"][0].get<float>() - later["entities"][i]["pos"][0].get<float>(),
                     a["pos"][2].get<float>() - later["entities"][i]["pos"][2].get<float>()) > 0.5f;
    }
    EXPECT_GE(moved, 2);
    json home = enter("overworld");
    EXPECT_TRUE(entities_of(home, "phyg").empty());
    EXPECT_TRUE(entities_of(home, "blaze").empty());
}

TEST_F(Populations, TheAncientCityHasItsRealmAltar) {
    json d = enter("ancient");
    std::vector<json> altar = entities_of(d, "realm_altar");
    ASSERT_EQ(altar.size(), 1u);
    EXPECT_EQ(pos_of(altar[0]), ancient_city::ALTAR_POS);
    EXPECT_TRUE(entities_of(enter("nether"), "realm_altar").empty());
}

TEST_F(Populations, TheTrialBreezesComeBackAtFullStrengthOnEveryReturnToTheOverworld) {
    json d = h.dump();
    std::vector<json> breezes = entities_of(d, "breeze");
    expect_at(breezes, {{94.5f, 23.5f}, {100.5f, 23.5f}, {97.5f, 26.5f}}, "breeze");
    EntityMgr& e = *h.game.entities;
    auto swing_at = [&](int i, int damage) {
        glm::vec3 from = e.breezes.records()[static_cast<std::size_t>(i)].pos + glm::vec3(0, 0, 3);
        return e.attack_target(from, glm::vec3(0, 0, -1), damage);
    };
    // START_HP − 1 swings of 1 leave the breeze standing and the next one finishes it. Index 2
    // goes first: removing the last record leaves index 0 on the same breeze, which is then
    // wounded but must survive a hit of 2.
    for (int hit = 1; hit < Breezes::START_HP; ++hit)
        EXPECT_EQ(swing_at(2, 1), MeleeResult::BREEZE_HIT);
    EXPECT_EQ(swing_at(2, 1), MeleeResult::BREEZE_DEAD);
    EXPECT_EQ(swing_at(0, 2), MeleeResult::BREEZE_HIT);
    ASSERT_EQ(entities_of(h.dump(), "breeze").size(), 2u);
    // The first return has to replace the dead breeze and heal the wounded one. The second starts
    // from three healthy ones and shows that coming back does not pile up more.
    for (const char* away : {"nether", "aether"}) {
        enter(away);
        EXPECT_TRUE(entities_of(h.dump(), "breeze").empty()) << away;
        breezes = entities_of(enter("overworld"), "breeze");
        ASSERT_EQ(breezes.size(), 3u) << away;
        for (const json& b : breezes) EXPECT_EQ(b["hp"], Breezes::START_HP) << away;
    }
}
