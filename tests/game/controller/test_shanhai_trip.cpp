#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/node.h"

#include "game/world/blocks.h"
#include "game/world/portal_frames.h"
#include "game/world/shanhai.h"
#include "harness/dump_reading.h"
#include "harness/game_harness.h"
#include "harness/scene_search.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

constexpr float PI = 3.14159265f;
constexpr const char* ARRIVAL_TOAST =
    "⛰️ 嗡——！欢迎来到山界 · "
    "山海大陆！前方白玉石阶直通昆仑仙山神殿，东有蓬莱九尾白狐，北有沧海巨鲲遨游！";
constexpr const char* HOME_TOAST = "🌍 已离开山界 · 山海大陆，安全回到青禾街道主世界！";
constexpr const char* LIT_TOAST =
    "⛰️ "
    "轰隆——！远古山界传送门激活啦！走进彩光光幕即可穿越到『山界 "
    "· "
    "山海大陆』！";
constexpr int COOLDOWN_FRAMES = 160;  // a little over the arrival's 2.6 s

std::string stand(glm::vec3 at) {
    return "set ppos " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
           std::to_string(at.z) + "\nset pvel 0 0 0\n";
}

struct ShanhaiTest : ::testing::Test {
    ShanhaiTest() { h.start_playing(); }
    // Standing on the realm's ground at (x, z).
    std::string on_ground(glm::vec3 at) const {
        const WorldData& w = h.game.grid(Realm::SHANHAI);
        at.y =
            static_cast<float>(w.get_surface_y(WorldData::cell_of(at.x), WorldData::cell_of(at.z)));
        return stand(at);
    }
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
    h.run(stand({64.5f, 16.001f, 45.5f}));
    ASSERT_GT(h.frames_until_travel(), 0);
    const json home = h.dump();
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
    h.game.save_now();
    GameHarness again(dir);
    for (const ChestRecord& c : again.game.grid(Realm::SHANHAI).chests) EXPECT_FALSE(c.opened);
}

TEST_F(ShanhaiTest, ABlockBuiltInTheRealmIsKeptWithTheProfile) {
    const std::string dir = h.dir();
    h.run("event teleport_requested shanhai\nframes 1");
    h.game.world->set_block(64, 16, 52, B::GOLD);
    h.game.world->set_block(64, 17, 45, B::AIR);  // a hole in the gate's sheet
    h.game.save_now();
    GameHarness again(dir);
    const WorldData& w = again.game.grid(Realm::SHANHAI);
    EXPECT_EQ(w.get_block(64, 16, 52), B::GOLD);
    EXPECT_EQ(w.get_block(64, 17, 45), B::AIR);
    EXPECT_EQ(w.get_block(65, 17, 45), B::REALM_PORTAL);
    EXPECT_EQ(w.edits.size(), 2u);
}

namespace {

const json* beast(const json& dump, const std::string& kind) {
    for (const json& e : dump["entities"])
        if (e["kind"] == kind) return &e;
    return nullptr;
}

float angle_on_circle(const json& e, glm::vec3 centre) {
    return std::atan2(e["pos"][2].get<float>() - centre.z, e["pos"][0].get<float>() - centre.x);
}

float turned(float from, float to) {
    return std::remainder(to - from, 2.0f * PI);
}

}  // namespace

TEST_F(ShanhaiTest, TheFourBeastsLiveInTheRealmAndNowhereElse) {
    auto out = h.run("dump\nevent teleport_requested shanhai\nframes 1\ndump");
    for (const char* kind : {"fox", "kun", "qinglong", "baize"}) {
        EXPECT_EQ(beast(out.dumps[0], kind), nullptr) << kind;
        ASSERT_NE(beast(out.dumps[1], kind), nullptr) << kind;
        EXPECT_TRUE((*beast(out.dumps[1], kind))["hp"].is_null()) << kind;  // it cannot be hurt
    }
    const json& fox = *beast(out.last(), "fox");
    EXPECT_NEAR(fox["pos"][0].get<float>(), 96.5f, 1e-4);
    EXPECT_NEAR(fox["pos"][1].get<float>(), 17.08f, 0.09f);  // hopping up to 0.16 over its home
    EXPECT_NEAR(fox["pos"][2].get<float>(), 71.5f, 1e-4);
    // The baize stands on the mountain's foot by the stair, which has risen over the road there.
    const json& baize = *beast(out.last(), "baize");
    float slope = static_cast<float>(h.game.grid(Realm::SHANHAI).get_surface_y(61, 62));
    EXPECT_GT(slope, 16.0f);
    EXPECT_NEAR(baize["pos"][1].get<float>(), slope, 0.061f);
    EXPECT_NEAR(baize["pos"][2].get<float>(), 62.5f, 1e-4);
    EXPECT_EQ(fox["state"], "resting");  // the plaza is far from Penglai

    // Back home, and they are gone.
    out = h.run("event teleport_requested spawn\nframes 1\ndump");
    for (const char* kind : {"fox", "kun", "qinglong", "baize"})
        EXPECT_EQ(beast(out.last(), kind), nullptr) << kind;
}

// The two signs a child reads on arriving, the welcome over the plaza and the palace's on the
// summit, stand whole from top to bottom in the first view, on a wide screen and on a phone,
// and below the rows the HUD keeps at the top (the status bar and the banner take about the top
// 30 % of a phone's screen).
TEST_F(ShanhaiTest, TheArrivalViewShowsTheWelcomeAndPalaceSignsWhole) {
    constexpr float BELOW_THE_HUD_ROWS = 0.4f;  // the top 30 % of the screen, as the GL sees it
    h.run("event teleport_requested shanhai\nframes 1");
    const Node* signs = find_named(h.game.scene.root, "signs");
    ASSERT_NE(signs, nullptr);
    const Camera& camera = h.game.scene.camera;
    for (float aspect : {1280.0f / 720.0f, 844.0f / 390.0f}) {
        SCOPED_TRACE(aspect);
        auto on_screen = [&](glm::vec3 p) { return screen_point(camera, aspect, p); };
        int seen = 0;
        for (const auto& sign : signs->children()) {
            const Label3D* label = sign->label();
            std::string_view text = label ? std::string_view(label->text) : "";
            if (!text.starts_with("⛰️ 欢迎") && !text.starts_with("🏯 ")) continue;
            ++seen;
            // A line of text with its outline above and below.
            float half_height =
                0.5f * (1.25f * label->font_size + 2.0f * label->outline_size) * label->pixel_size;
            glm::vec3 up(0.0f, half_height, 0.0f);
            EXPECT_LT(on_screen(sign->position + up).y, BELOW_THE_HUD_ROWS) << text;
            EXPECT_GT(on_screen(sign->position - up).y, -1.0f) << text;
            EXPECT_LT(std::abs(on_screen(sign->position).x), 1.0f) << text;
        }
        EXPECT_EQ(seen, 2);
    }
}

// Straight ahead from the arrival, along the jade road and up the fourteen white-jade steps: the
// child never slows, and stands on the summit when the distance at walking speed is covered.
TEST_F(ShanhaiTest, TheWhiteJadeStairIsWalkedUpToThePalaceWithoutSlowingDown) {
    constexpr int FRAMES = 340;
    auto out = h.run("event teleport_requested shanhai\nframes 1\ndump\nkey W down\nframes " +
                     std::to_string(FRAMES) + "\ndump");
    glm::vec3 from = vec(out.dumps[0]["ppos"]), to = vec(out.last()["ppos"]);
    EXPECT_NEAR(to.z - from.z, FRAMES * 4.9f / 60.0f, 0.05f);
    EXPECT_NEAR(to.x, from.x, 1e-4f);
    EXPECT_NEAR(to.y, 30.001f, 1e-3f);  // on the summit's floor, at the palace's door
    EXPECT_EQ(h.game.world->get_block(64, 29, WorldData::cell_of(to.z)), B::HOLYSTONE);
}

TEST_F(ShanhaiTest, TheWhaleAndTheDragonCircleAtTheirOwnSpeedsFacingTheWayTheyFly) {
    struct Flyer {
        const char* kind;
        glm::vec3 centre;
        float radius, turn_per_second;
    } flyers[] = {
        {"kun", {64.5f, 25.5f, 114.0f}, 18.0f, 0.34f},
        {"qinglong", {64.5f, 40.5f, 80.5f}, 14.0f, 0.56f},
    };
    // Once far from both, once in the palace the dragon circles: the speeds do not change.
    for (const char* place : {"64.5 16.2 50.5", "64.5 30.0 80.5"}) {
        auto out = h.run("event teleport_requested shanhai\nset ppos " + std::string(place) +
                         "\nframes 1\ndump\nframes 60\ndump");
        for (const Flyer& f : flyers) {
            const json& a = *beast(out.dumps[0], f.kind);
            const json& b = *beast(out.dumps[1], f.kind);
            for (const json* e : {&a, &b}) {
                glm::vec3 p = vec((*e)["pos"]);
                EXPECT_NEAR(std::hypot(p.x - f.centre.x, p.z - f.centre.z), f.radius, 1e-3);
                EXPECT_NEAR(p.y, f.centre.y, 1.6f + 1e-3);
                EXPECT_EQ((*e)["state"], "circling");
            }
            float turn = turned(angle_on_circle(a, f.centre), angle_on_circle(b, f.centre));
            EXPECT_NEAR(turn, f.turn_per_second, 1e-3) << f.kind << " at " << place;
            // Its nose points along its circle, the way the angle grows.
            float angle = angle_on_circle(b, f.centre), yaw = b["yaw"].get<float>();
            glm::vec3 along(-std::sin(angle), 0.0f, std::cos(angle));
            glm::vec3 nose(-std::sin(yaw), 0.0f, -std::cos(yaw));
            EXPECT_GT(glm::dot(along, nose), 0.9999f) << f.kind;
        }
        h.run("event teleport_requested spawn\nframes 1");
    }
}

TEST_F(ShanhaiTest, TheFoxAndTheBaizeWatchAChildWhoComesNearAndGreetOneWhoComesClose) {
    struct Stander {
        const char* kind;
        glm::vec3 home;
        float watch, greet;
        int sparkles;
    } standers[] = {
        {"fox", {96.5f, 17.0f, 71.5f}, 12.0f, 3.5f, 16},
        {"baize", {61.5f, 19.0f, 62.5f}, 14.0f, 3.8f, 18},
    };
    h.run("event teleport_requested shanhai\nframes 60");  // the gate's sparkles have faded
    for (const Stander& s : standers) {
        glm::vec3 near = s.home + glm::vec3(s.watch - 1.0f, 0.0f, 0.0f);
        glm::vec3 far = s.home + glm::vec3(0.0f, 0.0f, -(s.watch + 1.0f));
        glm::vec3 close = s.home + glm::vec3(0.0f, 0.0f, s.greet - 0.5f);
        // Far off for a second, so the sparkles of anything before have faded.
        auto out = h.run(on_ground(far) + "frames 60\ndump\n" + on_ground(near) + "frames 1\ndump");
        EXPECT_EQ((*beast(out.dumps[0], s.kind))["state"], "resting") << s.kind;
        const json& watching = *beast(out.dumps[1], s.kind);
        EXPECT_EQ(watching["state"], "watching") << s.kind;
        EXPECT_NEAR(watching["yaw"].get<float>(), -PI / 2, 1e-3) << s.kind;  // facing +x
        EXPECT_EQ(out.dumps[1]["particles"], 0) << s.kind;                   // near is not close

        // Close: one shower of sparkles, then none again for six seconds.
        out = h.run(on_ground(close) +
                    "frames 1\ndump\nframes 59\ndump\nframes 300\ndump\nframes 1\ndump");
        EXPECT_EQ(out.dumps[0]["particles"], s.sparkles) << s.kind;
        EXPECT_EQ(out.dumps[1]["particles"], 0) << s.kind;
        EXPECT_EQ(out.dumps[2]["particles"], 0) << s.kind;
        EXPECT_EQ(out.dumps[3]["particles"], s.sparkles) << s.kind;  // six seconds on
    }
}

// A child who knocks out the return gate's sheet can light it again with 激 on the break button,
// and a reinforced deepslate frame built at home leads into the realm the same way.
TEST_F(ShanhaiTest, AReinforcedDeepslateFrameLightsWith激AndLeadsBetweenTheRealmAndHome) {
    h.run("event teleport_requested shanhai\nframes 1");
    WorldData& realm = h.game.grid(Realm::SHANHAI);
    ASSERT_EQ(PortalFrames::break_around(realm, PortalFrames::REALM, {61, 18, 45}), 25);
    // Facing the gate's left post from the plaza.
    std::string at_the_post = stand({61.5f, 16.0f, 49.5f}) + "set pyaw 0\nset ppitch 0\n";
    auto out = h.run(at_the_post + "frames 2\ndump");
    ASSERT_EQ(out.last()["current_hit"]["id"], B::REINFORCED_DEEPSLATE);
    EXPECT_EQ(out.last()["action_label"], "激");
    out =
        h.run("event action_break_pressed\nframes 1\nevent action_break_released\nframes 1\ndump");
    EXPECT_EQ(realm.get_block(64, 19, 45), B::REALM_PORTAL);
    EXPECT_EQ(out.last()["hud"]["toast"], LIT_TOAST);
    EXPECT_TRUE(has(out.last()["sfx"], "portal_ignite"));
    EXPECT_NE(out.last()["action_label"], "激");  // lit, it is a frame block again
    EXPECT_TRUE(h.game.save_dirty);
    // Once the arrival's cooldown has run down, through it and home.
    h.run("frames " + std::to_string(COOLDOWN_FRAMES) + "\n" + stand({64.5f, 16.001f, 45.5f}));
    ASSERT_GT(h.frames_until_travel(), 0);
    EXPECT_EQ(h.dump()["realm"], "overworld");

    // At home, on a platform high over the south-east, away from every attraction: a frame
    // 2 wide and 3 tall inside, in the plane z = 112.
    WorldData& home = h.game.overworld;
    for (int z = 110; z <= 118; ++z)
        for (int x = 98; x <= 105; ++x) home.set_block(x, 29, z, B::STONE);
    for (int x = 100; x <= 103; ++x)
        for (int y = 30; y <= 34; ++y) {
            bool rim = x == 100 || x == 103 || y == 30 || y == 34;
            home.set_block(x, y, 112, rim ? B::REINFORCED_DEEPSLATE : B::AIR);
        }
    out = h.run(stand({100.5f, 30.001f, 115.5f}) + "set pyaw 0\nset ppitch 0\nframes 2\ndump");
    ASSERT_EQ(out.last()["current_hit"]["id"], B::REINFORCED_DEEPSLATE);
    EXPECT_EQ(out.last()["action_label"], "激");
    h.run("event action_break_pressed\nframes 1\nevent action_break_released\nframes 1");
    EXPECT_EQ(home.get_block(101, 32, 112), B::REALM_PORTAL);
    h.run("frames " + std::to_string(COOLDOWN_FRAMES) + "\n" + stand({101.5f, 31.001f, 112.5f}));
    ASSERT_GT(h.frames_until_travel(), 0);
    EXPECT_EQ(h.dump()["realm"], "shanhai");
}
