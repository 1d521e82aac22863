#include <string>

#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "game/world/shanhai.h"
#include "harness/game_harness.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

constexpr float PI = 3.14159265f;
constexpr const char* ARRIVAL_TOAST =
    "⛰️ 嗡——！欢迎来到山界 · "
    "山海大陆！前方白玉石阶直通昆仑仙山神殿，东有蓬莱九尾白狐，北有沧海巨鲲遨游！";
constexpr const char* HOME_TOAST = "🌍 已离开山界 · 山海大陆，安全回到青禾街道主世界！";
constexpr int FRAMES_TO_TRAVEL = 53;  // 1.15 of the meter a second
constexpr int COOLDOWN_FRAMES = 160;  // a little over the arrival's 2.6 s

glm::vec3 vec(const json& v) {
    return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

std::string stand(glm::vec3 at) {
    return "set ppos " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
           std::to_string(at.z) + "\nset pvel 0 0 0\n";
}

struct ShanhaiTest : ::testing::Test {
    ShanhaiTest() { h.start_playing(); }
    GameHarness h;
};

}  // namespace

TEST_F(ShanhaiTest, TheMapsButtonLandsOnThePlazaFacingTheMountainAndTheGateLeadsHome) {
    auto out = h.run(
        "set ppos 30.5 16.0 30.5\nset pyaw 0\nframes 2\ndump\nevent teleport_requested "
        "shanhai\ndump");
    glm::vec3 left_from = vec(out.dumps[0]["ppos"]);
    const json& there = out.last();
    EXPECT_EQ(there["realm"], "shanhai");
    EXPECT_EQ(vec(there["ppos"]), shanhai::SPAWN_POS);
    EXPECT_FLOAT_EQ(there["pyaw"].get<float>(), PI);  // facing +z, up the jade road
    EXPECT_EQ(there["hud"]["toast"], ARRIVAL_TOAST);
    EXPECT_EQ(h.game.world->get_block(64, 15, 50), B::HOLYSTONE);  // the plaza under the feet

    // Standing still a few seconds, the child stays on the plaza.
    out = h.run("frames " + std::to_string(COOLDOWN_FRAMES) + "\ndump");
    EXPECT_NEAR(out.last()["ppos"][1].get<float>(), 16.0f, 0.25f);
    EXPECT_EQ(out.last()["realm"], "shanhai");

    // Into the lit return gate: home, 2.2 behind where the child left the overworld.
    out = h.run(stand({64.5f, 16.001f, 45.5f}) + "frames " + std::to_string(FRAMES_TO_TRAVEL) +
                "\ndump");
    const json& home = out.last();
    EXPECT_EQ(home["realm"], "overworld");
    EXPECT_EQ(home["hud"]["toast"], HOME_TOAST);
    EXPECT_NEAR(home["ppos"][0].get<float>(), left_from.x, 1e-3);
    EXPECT_NEAR(home["ppos"][2].get<float>(), left_from.z + 2.2f, 1e-3);
}

TEST_F(ShanhaiTest, EachChestGivesItsTreasureOnceAndIsClosedAgainAfterARestart) {
    const std::string dir = h.dir();
    h.run("event teleport_requested shanhai\nframes 1");
    struct Case {
        glm::vec3 stand_at;
        const char* toast;
    } cases[] = {
        {{61.5f, 30.0f, 82.0f}, shanhai::PALACE_LEFT_REWARD},
        {{67.5f, 30.0f, 82.0f}, shanhai::PALACE_RIGHT_REWARD},
        {{96.5f, 17.0f, 72.5f}, shanhai::PENGLAI_REWARD},
        {{39.5f, 21.0f, 74.5f}, shanhai::BUZHOU_REWARD},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        auto out = h.run(stand(cases[i].stand_at) +
                         "frames 1\nevent action_break_pressed\nframes 1\nevent "
                         "action_break_released\nframes 1\ndump");
        EXPECT_EQ(out.last()["hud"]["toast"], cases[i].toast);
        EXPECT_TRUE(out.last()["chests"][i]["opened"]) << cases[i].toast;
        EXPECT_EQ(out.last()["chests"].size(), 4u);
    }
    h.game._save_now();
    GameHarness again(dir);
    for (const ChestRecord& c : again.game.grid(Realm::SHANHAI).chests) EXPECT_FALSE(c.opened);
}

TEST_F(ShanhaiTest, ABlockBuiltInTheRealmIsKeptWithTheProfile) {
    const std::string dir = h.dir();
    h.run("event teleport_requested shanhai\nframes 1");
    h.game.world->set_block(64, 16, 52, B::GOLD);
    h.game.world->set_block(64, 17, 45, B::AIR);  // a hole in the gate's sheet
    h.game._save_now();
    GameHarness again(dir);
    const WorldData& w = again.game.grid(Realm::SHANHAI);
    EXPECT_EQ(w.get_block(64, 16, 52), B::GOLD);
    EXPECT_EQ(w.get_block(64, 17, 45), B::AIR);
    EXPECT_EQ(w.get_block(65, 17, 45), B::REALM_PORTAL);
    EXPECT_EQ(w.edits.size(), 2u);
}
