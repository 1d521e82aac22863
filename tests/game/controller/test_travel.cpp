#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/audio/audio_mgr.h"
#include "game/controller/travel.h"
#include "game/entities/entities.h"
#include "game/look/chunk_mesher.h"
#include "game/places/fun_play.h"
#include "game/world/blocks.h"
#include "game/world/nether.h"
#include "game/world/portal_frames.h"
#include "harness/dump_reading.h"
#include "harness/game_harness.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

constexpr float PI = 3.14159265f;
constexpr const char* NETHER_ARRIVAL =
    "🔥 嗡——！已穿越地狱传送门来到下界！前方栈桥直通下界堡垒，走回紫色光幕即可回家！";
constexpr const char* NETHER_HOME = "🌍 已穿越地狱传送门，安全回到青禾街道主世界！";
constexpr const char* HOME_TOAST = "🏠 到彩虹城·小棠的家啦！后院草地上还有惊喜哦！";

// A lit 4 × 5 portal of `kind` on the spawn square, in the plane z = 51 (inside x 48..49,
// heights 16..18), and the player standing in it facing +z, where they walked in from.
struct TravelTest : ::testing::Test {
    TravelTest() { h.start_playing(); }

    void light_portal(const PortalFrameKind& kind) {
        WorldData& w = h.game.overworld;
        for (int x = 47; x <= 50; ++x)
            for (int y = 15; y <= 19; ++y) {
                bool rim = x == 47 || x == 50 || y == 15 || y == 19;
                w.set_block(x, y, 51, rim ? kind.frame : B::AIR);
            }
        ASSERT_TRUE(PortalFrames::try_ignite(w, kind, {48, 16, 51}).ok);
    }
    static std::string stand(float x, float y, float z) {
        return "set ppos " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
               "\nset pvel 0 0 0\n";
    }
    static std::string in_the_portal() {
        return stand(48.5f, 16.001f, 51.5f) + "set pyaw 3.14159265\n";
    }
    float overworld_ground(float x, float z) const {
        return static_cast<float>(
            h.game.overworld.get_surface_y(WorldData::cell_of(x), WorldData::cell_of(z)));
    }

    GameHarness h;
};

}  // namespace

TEST_F(TravelTest, ThePortalTakesTheChildToTheNetherAndBackToWhereTheyLeft) {
    light_portal(PortalFrames::NETHER);
    const json first = h.run(in_the_portal() + "frames 1\ndump").last();
    EXPECT_EQ(first["portal"]["kind"], "nether");
    EXPECT_GT(first["portal"]["charge"].get<float>(), 0.0f);
    EXPECT_TRUE(has(first["sfx"], "portal_ignite"));
    EXPECT_TRUE(has(first["vibrations"], 35));
    // The meter fills in a little under a second of standing still.
    int frames = 1 + h.frames_until_travel();
    EXPECT_GT(frames, 40);
    EXPECT_LE(frames, 60);

    const json there = h.dump();
    EXPECT_EQ(there["realm"], "nether");
    EXPECT_EQ(vec(there["ppos"]), nether::ARRIVAL);
    EXPECT_FLOAT_EQ(there["pyaw"].get<float>(), PI);
    EXPECT_FLOAT_EQ(there["ppitch"].get<float>(), -0.04f);
    EXPECT_EQ(vec(there["pvel"]), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(there["portal"]["cooldown"].get<float>(), 2.4f);
    EXPECT_FLOAT_EQ(there["portal"]["charge"].get<float>(), 0.0f);
    EXPECT_TRUE(has(there["sfx"], "portal_travel"));
    EXPECT_TRUE(has(there["vibrations"], 180));
    EXPECT_EQ(there["hud"]["toast"], NETHER_ARRIVAL);
    EXPECT_EQ(there["sky"]["top"], "#2e0707");
    EXPECT_EQ(there["status_line"].get<std::string>().rfind("🔥 下界（地狱）", 0), 0u);
    EXPECT_NE(there["hud"]["status"].get<std::string>().find("🔥 下界 · "), std::string::npos);
    // 2.2 behind the child, who faced +z, at least as high as the ground there.
    glm::vec3 back = vec(there["return_pos"]);
    EXPECT_NEAR(back.x, 48.5f, 1e-4);
    EXPECT_NEAR(back.z, 51.5f - 2.2f, 1e-4);
    EXPECT_NEAR(back.y, std::max(16.001f, overworld_ground(back.x, back.z)) + 0.1f, 1e-4);
    EXPECT_TRUE(h.game.mesher->world == &h.game.grid(Realm::NETHER));
    EXPECT_EQ(h.game.entities->realm, Realm::NETHER);

    // Standing in the nether's return portal at once does nothing: the child steps out first.
    auto held =
        h.run(stand(64.5f, 16.001f, 60.5f) + "frames 120\ndump\n" + stand(64.5f, 15.001f, 62.5f) +
              "frames 150\ndump\n" + stand(64.5f, 16.001f, 60.5f));
    EXPECT_EQ(h.frames_until_travel(), frames);
    EXPECT_EQ(held.dumps[0]["realm"], "nether");
    EXPECT_FLOAT_EQ(held.dumps[0]["portal"]["cooldown"].get<float>(), 2.4f);
    EXPECT_FLOAT_EQ(held.dumps[0]["portal"]["charge"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(held.dumps[1]["portal"]["cooldown"].get<float>(), 0.0f);
    const json home = h.dump();
    EXPECT_EQ(home["realm"], "overworld");
    EXPECT_EQ(vec(home["ppos"]), back);
    EXPECT_FLOAT_EQ(home["pyaw"].get<float>(), PI);  // the view comes home as it was
    EXPECT_EQ(home["hud"]["toast"], NETHER_HOME);
    EXPECT_EQ(home["sky"]["fog_range"][0], 58);
    EXPECT_TRUE(h.game.world == &h.game.overworld);
}

TEST_F(TravelTest, AHalfChargedMeterDrainsAndGoesOnFromWhatIsLeftWithoutTheHum) {
    light_portal(PortalFrames::AETHER);
    auto out = h.run(in_the_portal() + "frames 30\ndump\n" + stand(48.5f, 15.001f, 49.5f) +
                     "frames 6\ndump\n" + in_the_portal() + "frames 1\ndump\nframes 100\ndump");
    auto charge = [&](int dump) { return out.dumps[dump]["portal"]["charge"].get<float>(); };
    // Thirty frames in: about half full. Six out: it drained more than six frames in add.
    float half = charge(0);
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);
    EXPECT_EQ(out.dumps[0]["portal"]["kind"], "aether");
    float drained = charge(1);
    EXPECT_LT(drained, half - 6.0f * half / 30.0f);
    EXPECT_GT(drained, 0.0f);
    // Back in: the meter goes on from what was left, one frame's worth up, and hums no more.
    EXPECT_FALSE(has(out.dumps[2]["sfx"], "portal_ignite"));
    EXPECT_NEAR(charge(2), drained + half / 30.0f, 1e-4);
    const json& there = out.dumps[3];
    EXPECT_EQ(there["realm"], "aether");
    EXPECT_EQ(there["sky"]["top"], "#3ea6ff");
    EXPECT_FALSE(there["is_night"]);

    // Out of the portal long enough, the meter is empty and the hum starts again.
    auto again =
        h.run("event teleport_requested spawn\nframes 150\n" + in_the_portal() + "frames 1\ndump");
    EXPECT_TRUE(has(again.last()["sfx"], "portal_ignite"));
}

TEST_F(TravelTest, EachRealmReceivesItsTravellerAsItsRowSays) {
    struct Case {
        const char* id;
        glm::vec3 pos;
        float yaw, pitch, cooldown;
        const char* sfx;
        int buzz;
        float shake;
        bool nether_mood, ancient_mood;
    } cases[] = {
        {"nether",
         {64.5f, 15.1f, 62.5f},
         PI,
         -0.04f,
         2.4f,
         "portal_travel",
         180,
         0.65f,
         true,
         false},
        {"aether",
         {64.5f, 23.1f, 62.5f},
         PI,
         -0.04f,
         2.4f,
         "portal_travel",
         140,
         0.45f,
         false,
         false},
        {"ancient",
         {64.5f, 15.1f, 47.0f},
         PI,
         -0.04f,
         2.4f,
         "portal_travel",
         150,
         0.5f,
         false,
         true},
        {"end", {74.5f, 19.2f, 80.5f}, 0.5586f, 0.1f, 2.6f, "dragon", 180, 0.65f, false, true},
        {"shanhai",
         {64.5f, 16.2f, 48.5f},
         PI,
         0.34f,
         2.6f,
         "portal_travel",
         170,
         0.55f,
         false,
         false},
    };
    for (const Case& c : cases) {
        h.game.audio->temple_mood = true;
        auto out = h.run(std::string("event realm_selected ") + c.id + "\ndump");
        const json& d = out.last();
        EXPECT_EQ(d["realm"], c.id);
        EXPECT_EQ(vec(d["ppos"]), c.pos) << c.id;
        EXPECT_FLOAT_EQ(d["pyaw"].get<float>(), c.yaw) << c.id;
        EXPECT_FLOAT_EQ(d["ppitch"].get<float>(), c.pitch) << c.id;
        EXPECT_FLOAT_EQ(d["portal"]["cooldown"].get<float>(), c.cooldown) << c.id;
        EXPECT_TRUE(has(d["sfx"], c.sfx)) << c.id;
        EXPECT_TRUE(has(d["vibrations"], c.buzz)) << c.id;
        EXPECT_FLOAT_EQ(h.game.shake, c.shake) << c.id;
        EXPECT_EQ(h.game.audio->nether_mood, c.nether_mood) << c.id;
        EXPECT_EQ(h.game.audio->ancient_mood, c.ancient_mood) << c.id;
        EXPECT_FALSE(h.game.audio->temple_mood) << c.id;
        EXPECT_FALSE(h.game.hud->is_open(HudPanel::Realm));
        h.run("event realm_selected overworld");
        EXPECT_EQ(h.game.realm, Realm::OVERWORLD);
        EXPECT_FALSE(h.game.audio->nether_mood);
    }
}

TEST_F(TravelTest, TheRealmSelectorGoesWhereItIsToldAndAnUnknownIdGoesHome) {
    h.game.hud->open(HudPanel::Realm);
    auto out = h.run("event realm_selected nether\ndump\nevent realm_selected moon\ndump");
    EXPECT_EQ(out.dumps[0]["realm"], "nether");
    EXPECT_FALSE(h.game.hud->is_open(HudPanel::Realm));
    EXPECT_EQ(out.dumps[1]["realm"], "overworld");
    EXPECT_EQ(out.dumps[1]["hud"]["toast"], NETHER_HOME);

    // Chosen in the ancient city, the later trip home lands at its entrance.
    h.game.realm = Realm::ANCIENT;
    h.game.world = &h.game.grid(Realm::ANCIENT);
    auto from_ancient = h.run("event realm_selected aether\ndump");
    EXPECT_EQ(from_ancient.last()["realm"], "aether");
    EXPECT_EQ(vec(from_ancient.last()["return_pos"]), glm::vec3(38.5f, 15.2f, 26.5f));
}

TEST_F(TravelTest, ARealmGateBuiltOutsideTheAncientCityTakesTheChildStraightThrough) {
    light_portal(PortalFrames::REALM);
    h.run(in_the_portal());
    ASSERT_GT(h.frames_until_travel(), 0);
    const json there = h.dump();
    EXPECT_EQ(there["panels"], json::array());
    EXPECT_EQ(there["realm"], "shanhai");
}

TEST_F(TravelTest, EveryLandmarkIsOnTheGroundFacingItsWay) {
    struct Case {
        const char* id;
        float x, z, yaw, pitch;
        const char* toast;
    } cases[] = {
        {"home", 13.5f, 88.5f, PI, -0.05f, HOME_TOAST},
        {"school", 48.5f, 61.5f, PI - 0.24f, -0.05f, "🏫 到青禾小学校门口啦！"},
        {"plaza", 67.5f, 48.5f, -PI / 2, -0.05f,
         "⛲ 到镜湖广场啦！可以摸卡皮巴拉、跳吊环，镜湖上空还有彩虹跑酷塔！"},
        {"desert", 104.5f, 69.5f, PI, -0.05f,
         "🏜️ "
         "已到达黄金沙漠召唤祭坛！晚上对着前面的唱片机点两下『播』就能召唤 "
         "24 "
         "号神殿！"},
        {"ancient", 38.5f, 26.5f, 0.0f, -0.04f,
         "🏛️ "
         "已到达北方雪山脚·远古城市地下入口！往前走进青蓝光幕就能进入深暗之域探险！"},
        {"end_gate", 20.5f, 26.5f, 0.0f, -0.1f,
         "🐉 已到达末地要塞祭坛！拿『末影之眼』点一下末地门框就能点亮星空传送门去打末影龙！"},
        {"trial", 97.5f, 32.5f, 0.0f, -0.04f,
         "🌪️ 已到达 MC 1.21 "
         "试炼密室门口！打败里面的旋风人拿钥匙开宝库，就能赢重锤和风弹！"},
    };
    glm::vec3 respawn = h.game.respawn_pos;
    for (const Case& c : cases) {
        auto out =
            h.run("set pvel 3 -5 1\nevent teleport_requested " + std::string(c.id) + "\ndump");
        const json& d = out.last();
        EXPECT_EQ(vec(d["ppos"]), glm::vec3(c.x, overworld_ground(c.x, c.z) + 0.1f, c.z)) << c.id;
        EXPECT_EQ(vec(d["pvel"]), glm::vec3(0.0f)) << c.id;
        EXPECT_FLOAT_EQ(d["pyaw"].get<float>(), c.yaw) << c.id;
        EXPECT_FLOAT_EQ(d["ppitch"].get<float>(), c.pitch) << c.id;
        EXPECT_EQ(d["hud"]["toast"], c.toast) << c.id;
        EXPECT_EQ(vec(d["respawn_pos"]), respawn) << c.id;  // only the spawn is a respawn point
    }

    for (const char* spawn : {"spawn", "nowhere"}) {
        auto out = h.run("event teleport_requested home\nframes 200\nevent teleport_requested " +
                         std::string(spawn) + "\ndump");
        const json& d = out.last();
        glm::vec3 at(48.5f, overworld_ground(48.5f, 48.5f) + 0.1f, 48.5f);
        EXPECT_EQ(vec(d["ppos"]), at) << spawn;
        EXPECT_EQ(vec(d["respawn_pos"]), at) << spawn;
        EXPECT_FLOAT_EQ(d["pyaw"].get<float>(), PI);
        EXPECT_EQ(d["toasts"], json::array({HOME_TOAST})) << spawn;  // the spawn is quiet
    }
}

namespace {

// The first thing drawn along the eye's rays within `reach` cells, over a cone of `across`
// degrees either side of the facing, from `below` under it to `above` over it (5° apart): what
// and where, or empty when the cone is open.
std::string first_drawn(const WorldData& w, glm::vec3 eye, float yaw, float pitch, float across,
                        float below, float above, float reach) {
    for (float a = -across; a <= across; a += 5.0f)
        for (float u = -below; u <= above; u += 5.0f) {
            float y = yaw + glm::radians(a), p = pitch + glm::radians(u);
            glm::vec3 dir(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
            for (float t = 0.3f; t <= reach; t += 0.1f) {
                glm::vec3 at = eye + dir * t;
                int block = w.get_block(WorldData::cell_of(at.x), WorldData::cell_of(at.y),
                                        WorldData::cell_of(at.z));
                if (Blocks::get_def(block).shape != BlockShape::NONE)
                    return std::to_string(block) + " at " + std::to_string(t) + " cells, " +
                           std::to_string(int(a)) + "° across, " + std::to_string(int(u)) + "° up";
            }
        }
    return "";
}

}  // namespace

// An arrival frames the place with the middle of the view open: nothing under the cross within
// reach, nothing drawn within a few steps anywhere in the middle of the view (40° either side,
// 15° above and below the facing), and the line of sight round the cross (5° either side, up to
// 5° above) open as far as the place's own front, so the child sees where they are instead of a
// wall, a trunk or a post. The behind view then shows the child: its camera stands in nothing
// drawn, off a portal's sheet, and the body is drawn. (The desert, the ancient city's entrance,
// the end's gate and the end's island face what is to be tapped or walked into, on purpose.)
TEST_F(TravelTest, EveryArrivalLooksOutOverOpenGround) {
    constexpr float CLEAR = 3.5f;  // cells in front of the eye with nothing drawn
    struct Case {
        const char* way;
        float sight;       // cells along the line of sight with nothing drawn
        bool wide = true;  // the middle of the view is open too (the realms' rails stand in it)
    };
    const Case cases[] = {
        {"teleport_requested home", 5.5f},        // the house's front
        {"teleport_requested school", 12.0f},     // past the flagpole, the school's front
        {"teleport_requested plaza", 6.0f},       // the square
        {"teleport_requested trial", 10.0f},      // the chamber's door
        {"teleport_requested spawn", 15.0f},      // down the street
        {"realm_selected nether", 15.0f, false},  // along the bridge to the fortress
        {"realm_selected aether", 15.0f},         // over the island to the temple
        {"realm_selected ancient", 15.0f},        // down the avenue
        {"realm_selected shanhai", 15.0f},        // over the plaza to the mountain
    };
    for (const Case& c : cases) {
        const std::string way = c.way;
        h.run("event realm_selected overworld\nevent " + way + "\nframes 2");
        const WorldData& w = *h.game.world;
        EXPECT_FALSE(h.game.current_hit.hit) << way;
        glm::vec3 eye = h.game.motion.state.feet + glm::vec3(0.0f, 1.62f, 0.0f);
        float yaw = h.game.motion.state.yaw, pitch = h.game.ppitch;
        if (c.wide) {
            EXPECT_EQ(first_drawn(w, eye, yaw, pitch, 40.0f, 15.0f, 15.0f, CLEAR), "") << way;
        }
        EXPECT_EQ(first_drawn(w, eye, yaw, pitch, 5.0f, 0.0f, 5.0f, c.sight), "") << way;
        h.game.cam_mode = CamMode::Behind;
        h.frames(1);
        // Nothing is drawn where the camera stands; in a portal's cell (the return portals stand
        // in planes of z) it keeps off the sheet through the cell's middle, 0.12 either side.
        glm::vec3 cam = h.game.camera.pos;
        int in = w.get_block(WorldData::cell_of(cam.x), WorldData::cell_of(cam.y),
                             WorldData::cell_of(cam.z));
        if (Blocks::get_def(in).shape == BlockShape::PANE) {
            EXPECT_GT(std::abs(cam.z - std::floor(cam.z) - 0.5f), 0.3f) << way;
        } else {
            EXPECT_EQ(Blocks::get_def(in).shape, BlockShape::NONE) << way << ": in " << in;
        }
        EXPECT_TRUE(h.game.entities->player_body.visible()) << way;
        h.game.cam_mode = CamMode::Eye;
    }
}

TEST_F(TravelTest, ATeleportHomeFromAnotherRealmGoesBackQuietlyFirst) {
    auto out = h.run(
        "dump\nevent realm_selected nether\nframes 200\nevent teleport_requested home\n"
        "frames 1\ndump");
    const json& d = out.last();
    EXPECT_EQ(d["realm"], "overworld");
    EXPECT_EQ(d["toasts"], json::array({NETHER_ARRIVAL, HOME_TOAST}));
    EXPECT_NEAR(d["ppos"][0].get<float>(), 13.5f, 1e-4);
    EXPECT_EQ(d["sky"]["fog_range"][0], 58);
}

TEST_F(TravelTest, FallingOffTheAetherLandsAboveWhereTheChildLeftHome) {
    auto out = h.run("set pyaw 0\nevent realm_selected aether\ndump\n" + stand(64.5f, 3.6f, 40.5f) +
                     "set pvel 0 -20 0\nframes 1\ndump");
    glm::vec3 back = vec(out.dumps[0]["return_pos"]);
    const json& d = out.last();
    EXPECT_EQ(d["realm"], "overworld");
    EXPECT_EQ(vec(d["ppos"]), back + glm::vec3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(vec(d["pvel"]), glm::vec3(0.0f));
    EXPECT_EQ(d["toasts"],
              json::array({"☁️ 你穿过云海，安全飘回青禾街道主世界啦！"}));
    EXPECT_GE(d["particles"].get<int>(), 22);

    // The end catches a faller on its main island, without leaving the realm.
    h.game.realm = Realm::END;
    h.game.world = &h.game.grid(Realm::END);
    auto end = h.run(stand(64.5f, 3.6f, 40.5f) + "set pvel 0 -20 0\nframes 1\ndump");
    EXPECT_EQ(end.last()["realm"], "end");
    EXPECT_EQ(vec(end.last()["ppos"]), glm::vec3(64.5f, 19.5f, 80.5f));
    EXPECT_EQ(end.last()["toasts"], json::array({"🌌 末影星光把你安全托回末地主岛啦！"}));
    h.run("event realm_selected overworld");

    // Anywhere else the way back from below the world is the spawn.
    auto nether = h.run("event realm_selected nether\n" + stand(64.5f, -3.9f, 40.5f) +
                        "set pvel 0 -20 0\nframes 1\ndump");
    EXPECT_EQ(nether.last()["realm"], "overworld");
    EXPECT_NEAR(nether.last()["ppos"][0].get<float>(), 48.5f, 1e-4);
    EXPECT_NEAR(nether.last()["ppos"][2].get<float>(), 48.5f, 1e-4);
}

TEST_F(TravelTest, EachRealmKeepsItsOwnEditsWhileTheChildIsAway) {
    auto out = h.run(
        "event realm_selected nether\nframes 1\nevent item_selected 1\n"
        "set ppos 64.5 15.001 62.5\nset ppitch -1.2\nframes 2\nevent action_place_pressed\n"
        "frames 1\ndump\nevent realm_selected overworld\nframes 1\ndump\nsave_now");
    json nether_edits = out.dumps[0]["edits"];
    EXPECT_EQ(nether_edits["nether"], 1);
    EXPECT_EQ(nether_edits["overworld"], 0);
    EXPECT_EQ(out.dumps[1]["edits"], nether_edits);  // coming home changes no realm's log
    for (const RealmName& r : REALM_NAMES) EXPECT_TRUE(out.last()["edits"].contains(r.id));

    GameHarness again(h.dir());
    EXPECT_EQ(again.dump()["edits"], nether_edits);
}

TEST_F(TravelTest, ATripKeepsTheProgressEarnedSinceTheLoad) {
    h.game.kid_eggs->cards_collected[2] = true;
    h.game.fun_play->ghast_stage = 2;
    h.game.entities->eggs_collected[1] = true;  // found since the load
    h.game.entities->villains_shoo[0] = 3;
    h.run("event realm_selected aether\nframes 2\nevent realm_selected overworld\nframes 2");
    EXPECT_TRUE(h.game.kid_eggs->cards_collected[2]);
    EXPECT_EQ(h.game.fun_play->ghast_stage, 2);
    EXPECT_TRUE(h.game.entities->eggs_collected[1]);
    EXPECT_EQ(h.game.entities->villains_shoo[0], 3);
}

TEST_F(TravelTest, NothingAimedAtInTheRealmLeftActsInTheNewOne) {
    h.game.near_door_idx = 0;
    h.game.current_hit = RayHit{true, {48, 14, 50}, {0, 1, 0}, B::GRASS};
    h.game.motion.state.sneaking = true;
    h.game.stack_anchor = glm::ivec3(48, 15, 50);
    h.action("realm_selected", {"nether"});
    EXPECT_EQ(h.game.near_door_idx, -1);
    EXPECT_FALSE(h.game.current_hit.hit);
    EXPECT_FALSE(h.game.motion.state.sneaking);
    EXPECT_EQ(h.game.stack_anchor, glm::ivec3(-1, -1, -1));
}

// The portals' state on its own, over a grid with one sheet of each kind the test needs.
TEST(TravelMeter, FillsInASheetHumsOnceWaitsOutItsCooldownAndAsksAtTheCitysGate) {
    WorldData grid;
    grid.set_raw(10, 5, 10, B::NETHER_PORTAL);
    grid.set_raw(20, 5, 20, B::REALM_PORTAL);
    const glm::vec3 in_nether_sheet(10.5f, 5.0f, 10.5f), in_gate(20.5f, 5.0f, 20.5f);
    const float dt = 1.0f / 60.0f;
    struct Case {
        const char* name;
        glm::vec3 feet;
        Realm realm;
        bool offers;
        Realm to;
    } cases[] = {
        {"nether sheet from home", in_nether_sheet, Realm::OVERWORLD, false, Realm::NETHER},
        {"nether sheet in the nether", in_nether_sheet, Realm::NETHER, false, Realm::OVERWORLD},
        {"the city's gate", in_gate, Realm::ANCIENT, true, Realm::OVERWORLD},
        {"the gate elsewhere", in_gate, Realm::OVERWORLD, false, Realm::SHANHAI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Travel travel;
        travel.arrived(0.5f);
        int hums = 0, frames = 0;
        Travel::Step step;
        for (; frames < 600 && !step.travels && !step.offer_realms; ++frames) {
            step = travel.update(grid, c.feet, c.realm, dt);
            hums += step.hum;
        }
        EXPECT_FLOAT_EQ(travel.cooldown, 0.5f);  // it runs down only outside a portal
        EXPECT_EQ(hums, 0);
        for (frames = 0; frames < 40; ++frames)
            travel.update(grid, {1.5f, 5.0f, 1.5f}, c.realm, dt);
        EXPECT_EQ(travel.cooldown, 0.0f);
        step = {};
        for (frames = 0; frames < 600 && !step.travels && !step.offer_realms; ++frames) {
            step = travel.update(grid, c.feet, c.realm, dt);
            hums += step.hum;
        }
        EXPECT_EQ(hums, 1);
        EXPECT_GT(frames, 30);  // the meter takes a while to fill
        EXPECT_LT(frames, 70);
        EXPECT_EQ(step.offer_realms, c.offers);
        EXPECT_EQ(step.travels, !c.offers);
        if (step.travels) {
            EXPECT_EQ(step.to, c.to);
        }
    }
}
