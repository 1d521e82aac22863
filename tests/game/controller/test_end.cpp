#include <algorithm>
#include <cmath>
#include <string>

#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/node.h"
#include "engine/utf8.h"
#include "game/controller/realm_rules.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "game/world/stronghold.h"
#include "harness/game_harness.h"
#include "harness/scene_search.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

constexpr const char* LIT_TOAST = "🌌 嗡——！末地传送门点亮啦！跳进星空光幕就能去挑战末影龙！";

int lit_cells(const WorldData& w) {
    int n = 0;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            n +=
                w.get_block(stronghold::X + dx, stronghold::Y, stronghold::Z + dz) == B::END_PORTAL;
    return n;
}

struct EndTest : ::testing::Test {
    EndTest() { h.start_playing(); }
    void hold(int id) {
        h.action("item_selected", {std::to_string(id)});
        h.frames(1);
    }
    // At the stronghold's gate, facing the ring, the eye of ender in hand, and the ring lit.
    void light_the_ring() {
        h.run("event teleport_requested end_gate\nframes 2");
        hold(B::EYE_OF_ENDER_ITEM);
        ASSERT_TRUE(h.game.eye_target.hit);
        h.action("action_place_pressed");
        h.frames(1);
    }
    GameHarness h;
};

}  // namespace

TEST_F(EndTest, AnEyeAtTheStrongholdLightsItsRingAndThePortalTakesTheChildToTheEnd) {
    light_the_ring();
    EXPECT_EQ(lit_cells(h.game.overworld), 9);
    EXPECT_EQ(h.last_toast(), LIT_TOAST);
    EXPECT_TRUE(h.game.save_dirty);
    h.run("set ppos 20.5 15.0 22.5\nset pvel 0 0 0");
    ASSERT_GT(h.frames_until_travel(), 0);
    EXPECT_EQ(h.dump()["realm"], "end");
    EXPECT_EQ(h.game.motion.state.feet.x, 74.5f);
    // The return portal on the island's south shore takes the child home to the stronghold.
    // Off the arrival spot the cooldown runs out; then into the sheet.
    auto out = h.run("frames 170\nset ppos 64.5 19.0 86.5\nset pvel 0 0 0\nframes 60\ndump");
    EXPECT_EQ(out.last()["realm"], "overworld");
    EXPECT_NEAR(h.game.motion.state.feet.x, 20.5f, 3.0f);
    EXPECT_NEAR(h.game.motion.state.feet.z, 22.5f, 3.0f);
}

// A child who steps through looks across the island at the altar with the fight around it, not
// into the south tower a step away.
TEST_F(EndTest, TheChildArrivesFacingTheIslandsCentreWithNothingInTheWay) {
    light_the_ring();
    h.run("set ppos 20.5 15.0 22.5\nset pvel 0 0 0");
    ASSERT_GT(h.frames_until_travel(), 0);
    h.frames(2);
    ASSERT_EQ(h.game.realm, Realm::END);
    EXPECT_FALSE(h.game.current_hit.hit);  // no block within reach under the cross
    glm::vec2 feet(h.game.motion.state.feet.x, h.game.motion.state.feet.z);
    glm::vec2 to_centre = glm::normalize(glm::vec2(64.5f, 64.5f) - feet);
    glm::vec2 facing(-std::sin(h.game.motion.state.yaw), -std::cos(h.game.motion.state.yaw));
    EXPECT_GT(glm::dot(facing, to_centre), std::cos(glm::radians(5.0f)));
    // At eye height every cell between the arrival and the central column is open.
    const WorldData& end = h.game.grid(Realm::END);
    float eye = h.game.motion.state.feet.y + 1.62f;
    float span = glm::distance(feet, glm::vec2(64.5f, 64.5f));
    for (float t = 0.0f; t < span - 1.0f; t += 0.25f) {
        glm::vec2 p = feet + to_centre * t;
        EXPECT_EQ(end.get_block(WorldData::cell_of(p.x), WorldData::cell_of(eye),
                                WorldData::cell_of(p.y)),
                  B::AIR)
            << t;
    }
    // It stands on the island, not in the air or in the return portal's film.
    EXPECT_EQ(end.get_block(WorldData::cell_of(feet.x), 18, WorldData::cell_of(feet.y)),
              B::END_STONE);
}

TEST_F(EndTest, AnEyeWithoutAWholeRingOrWithoutAFrameSaysWhatToDo) {
    h.run("event teleport_requested end_gate\nframes 2");
    h.game.overworld.set_block(stronghold::X, stronghold::Y, stronghold::Z, B::STONE);
    hold(B::EYE_OF_ENDER_ITEM);
    h.action("action_place_pressed");
    h.frames(1);
    EXPECT_EQ(lit_cells(h.game.overworld), 0);
    EXPECT_EQ(h.last_toast(),
              "🐉 需要用 12 块『末地门框』围成 3×3 "
              "空心方框（或者去西北要塞祭坛），再点末影之眼就能点亮！");
    h.run("event teleport_requested spawn\nframes 2");
    h.action("action_place_pressed");
    h.frames(1);
    EXPECT_EQ(h.last_toast(),
              "👁️ 拿着『末影之眼』去西北方末地要塞祭坛（点地图『🐉 "
              "末地』直达）点亮末地传送门吧！");
}

namespace {

// In the end with the fight on: the player on the island, far from the dragon's reach.
struct DragonTest : EndTest {
    DragonTest() {
        h.run("event realm_selected end\nframes 1");
        EXPECT_EQ(h.game.realm, Realm::END);
    }
    EnderDragon& dragon() { return h.game.entities->dragon; }
    void break_crystals(int n) {
        for (int i = 0; i < n; ++i) dragon().break_crystal(i, h.game.entities->particles);
    }
    // A swing from right under the dragon, where any direction counts.
    void swing_under_the_dragon() {
        h.game.motion.state.feet = dragon().pos - glm::vec3(0.0f, 2.0f, 0.0f);
        h.action("action_break_pressed");
    }
};

}  // namespace

// Stepping into the end, the child reads the battle's sign whole: turned to them, inside the
// first view and below the HUD's top rows (about the top 30 % of a phone's screen) on a wide
// screen and on a phone, nothing of the island in front of any part of it, and no crystal hidden
// behind it.
TEST_F(DragonTest, TheBattleSignStandsWholeInTheArrivalViewWithoutHidingACrystal) {
    constexpr float BELOW_THE_HUD_ROWS = 0.4f;  // the top 30 % of the screen, as the GL sees it
    h.frames(90);                               // the arrival's shake has settled
    const Node* signs = find_named(h.game.scene.root, "signs");
    ASSERT_NE(signs, nullptr);
    const Node* sign = nullptr;
    for (const auto& s : signs->children())
        if (s->label() && s->label()->text.starts_with("🐉 末影龙战场")) sign = s.get();
    ASSERT_NE(sign, nullptr);
    const Label3D& label = *sign->label();
    const Camera& camera = h.game.scene.camera;
    glm::vec3 front(std::sin(sign->rotation.y), 0.0f, std::cos(sign->rotation.y));
    EXPECT_GT(glm::dot(front, glm::normalize(camera.position - sign->position)), 0.95f);

    // Its corners, a full-width glyph per character (wider than it is) and a line tall.
    glm::vec3 along(front.z, 0.0f, -front.x);
    float pad = 2.0f * static_cast<float>(label.outline_size);
    float half_width = 0.5f *
                       (static_cast<float>(utf8::length(label.text) * label.font_size) + pad) *
                       label.pixel_size;
    float half_height = 0.5f * (1.25f * label.font_size + pad) * label.pixel_size;
    std::vector<glm::vec3> corners;
    for (float side : {-1.0f, 1.0f})
        for (float up : {-1.0f, 1.0f})
            corners.push_back(sign->position + along * (side * half_width) +
                              glm::vec3(0.0f, up * half_height, 0.0f));

    const WorldData& end = h.game.grid(Realm::END);
    for (const glm::vec3& corner : corners) {
        float span = glm::distance(camera.position, corner);
        for (float t = 0.5f; t < span; t += 0.25f) {
            glm::vec3 p = glm::mix(camera.position, corner, t / span);
            EXPECT_FALSE(Blocks::is_solid(end.get_block(
                WorldData::cell_of(p.x), WorldData::cell_of(p.y), WorldData::cell_of(p.z))))
                << "in front of a corner of the sign at " << t;
        }
    }
    for (float aspect : {1280.0f / 720.0f, 844.0f / 390.0f}) {
        SCOPED_TRACE(aspect);
        auto on_screen = [&](glm::vec3 p) { return screen_point(camera, aspect, p); };
        glm::vec2 lo(1.0f), hi(-1.0f);
        for (const glm::vec3& corner : corners) {
            glm::vec2 p = on_screen(corner);
            EXPECT_LT(std::abs(p.x), 1.0f);
            EXPECT_GT(p.y, -1.0f);
            EXPECT_LT(p.y, BELOW_THE_HUD_ROWS);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (const auto& crystal : dragon().crystals()) {
            glm::vec2 p = on_screen(crystal.pos);
            bool behind_the_sign = p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
            EXPECT_FALSE(behind_the_sign) << crystal.pos.x << " " << crystal.pos.z;
        }
    }
}

TEST_F(DragonTest, TheFightStartsWithFourCrystalsAndAFullDragonInTheBanner) {
    auto out = h.run("frames 2\ndump");
    EXPECT_EQ(out.last()["dragon"]["state"], "flying");
    EXPECT_EQ(out.last()["dragon"]["hp"], 24);
    EXPECT_EQ(out.last()["dragon"]["crystals"], 4);
    EXPECT_GT(out.last()["dragon"]["angle"].get<float>(), 0.0f);
    EXPECT_EQ(out.last()["status_line"],
              "🐉 末影龙血量 24/24 · 剩余末影水晶 4/4 · 用风弹/雪球打水晶再击龙！");
}

TEST_F(DragonTest, StandingCrystalsHealTheDragonAPointEachFourAndAHalfSeconds) {
    break_crystals(2);
    dragon().hp = 20;
    dragon().cd = 0.0f;
    h.frames(1);
    EXPECT_EQ(dragon().hp, 21);
    h.frames(4 * 60);  // 4 s: not yet
    EXPECT_EQ(dragon().hp, 21);
    h.frames(31);
    EXPECT_EQ(dragon().hp, 22);
    h.frames(12 * 60);
    EXPECT_EQ(dragon().hp, 24);  // and never above
    break_crystals(4);
    dragon().hp = 20;
    h.frames(10 * 60);
    EXPECT_EQ(dragon().hp, 20);  // with every crystal broken it never heals
}

TEST_F(DragonTest, ASwingNearACrystalBreaksItAndSparesTheDragon) {
    // At its start the dragon flies past the east tower: both are within reach, the crystal
    // straight ahead (toward −x) and the dragon overhead.
    h.frames(1);
    h.game.motion.state.yaw = 1.5707963f;
    swing_under_the_dragon();
    auto out = h.run("dump");
    EXPECT_EQ(out.last()["dragon"]["crystals"], 3);
    EXPECT_EQ(out.last()["dragon"]["hp"], 24);
    EXPECT_EQ(out.last()["toasts"].back(), "💥 漂亮！打爆了一颗末影水晶（剩余 3/4）！");
    EXPECT_TRUE(std::find(out.last()["sfx"].begin(), out.last()["sfx"].end(), "tnt_boom") !=
                out.last()["sfx"].end());
}

TEST_F(DragonTest, ThrownThingsBreakACrystalTheyPassAndHurtTheDragon) {
    glm::vec3 crystal = dragon().crystals()[2].pos;  // over the north tower
    h.game.entities->throw_snowball(crystal + glm::vec3(0.0f, 0.0f, 1.5f), {0, 0, -1});
    h.frames(1);
    EXPECT_EQ(dragon().alive_crystals(), 3);
    EXPECT_EQ(h.last_toast(), "💥 远程砸爆了一颗末影水晶（剩余 3/4）！");
    h.game.entities->throw_wind_charge(dragon().pos + glm::vec3(0.0f, 0.0f, 2.0f), {0, 0, -1});
    h.frames(1);
    EXPECT_EQ(dragon().hp, 21);  // a wind charge deals 3
}

TEST_F(DragonTest, TheDragonFallsToTwentyFourDamageOnceTheCrystalsAreGoneAndLeavesTheEgg) {
    break_crystals(4);
    h.game.selected_item = Blocks::SWORD_ITEM;
    h.game.temple.golden_sword_unlocked = true;
    for (int i = 0; i < 7; ++i) swing_under_the_dragon();  // 3 each
    EXPECT_EQ(dragon().hp, 3);
    h.game.entities->throw_snowball(dragon().pos, {0, 0, -1});
    h.frames(1);
    EXPECT_EQ(dragon().hp, 1);
    swing_under_the_dragon();
    auto out = h.run("frames 1\ndump");
    EXPECT_EQ(out.last()["dragon"]["state"], "dead");
    EXPECT_TRUE(out.last()["dragon"]["elytra"].get<bool>());
    EXPECT_EQ(out.last()["toasts"].back(),
              "🏆 "
              "史诗大胜利！你击败了末影龙！中央星空返程门已开启，神圣『末影龙蛋』降临并解锁『鞘翅烟"
              "花』！");
    EXPECT_EQ(out.last()["status_line"],
              "🏆 末影龙已击败！点击中央『末影龙蛋』玩瞬移，跳进星空泉水凯旋回家！");
    const WorldData& end = h.game.grid(Realm::END);
    EXPECT_EQ(end.get_block(64, 23, 64), Blocks::DRAGON_EGG);
    EXPECT_EQ(end.get_block(65, 19, 65), Blocks::END_PORTAL);
    EXPECT_EQ(end.edits.size(), 9u);
    EXPECT_TRUE(h.game.save_dirty);
}

TEST_F(DragonTest, TheEggHopsWhenTappedAndTheFountainTakesTheChildHome) {
    break_crystals(4);
    dragon().hp = 1;
    swing_under_the_dragon();
    // On the altar's rim, looking down at the egg on the column.
    h.run("set ppos 64.5 23.0 66.6\nset pvel 0 0 0\nset pyaw 0\nset ppitch -0.6\nframes 2");
    ASSERT_EQ(h.game.current_hit.id, Blocks::DRAGON_EGG);
    h.action("action_break_pressed");
    EXPECT_EQ(h.last_toast(), "🥚 嗖！神圣末影龙蛋带着紫色星光瞬移走啦！");
    EXPECT_NE(h.game.grid(Realm::END).get_block(64, 23, 64), Blocks::DRAGON_EGG);
    auto out = h.run("frames 200\nset ppos 63.5 19.0 64.5\nset pvel 0 0 0\nframes 60\ndump");
    EXPECT_EQ(out.last()["realm"], "overworld");
}

TEST_F(DragonTest, TheVictoryIsKeptAfterARestartAndTheEndComesBackWithoutTheFight) {
    break_crystals(4);
    dragon().hp = 2;
    h.game.entities->throw_wind_charge(dragon().pos, {0, 0, -1});
    h.frames(1);
    ASSERT_TRUE(h.game.end_dragon_defeated);
    h.run("save_now");
    GameHarness again(h.dir());
    again.start_playing();
    EXPECT_TRUE(again.game.end_dragon_defeated);
    EXPECT_TRUE(again.game.elytra_unlocked);
    const WorldData& end = again.game.grid(Realm::END);
    EXPECT_EQ(end.get_block(64, 23, 64), Blocks::DRAGON_EGG);
    EXPECT_EQ(end.get_block(63, 19, 63), Blocks::END_PORTAL);
    auto out = again.run("event realm_selected end\nframes 2\ndump");
    EXPECT_EQ(out.last()["dragon"]["state"], "dead");
    EXPECT_EQ(out.last()["dragon"]["crystals"], 0);
    for (const auto& e : out.last()["entities"]) EXPECT_NE(e["kind"], "ender_dragon");
}

// The end's welcome sends the child after the crystals; once the dragon is beaten a trip back
// says nothing of them, and the banner tells what is left to do.
TEST_F(DragonTest, AfterTheVictoryATripBackToTheEndDoesNotSendTheChildAfterTheCrystals) {
    const std::string welcome = realm_rules(Realm::END).arrival.arrive_toast;
    ASSERT_NE(welcome.find("末影水晶"), std::string::npos);
    break_crystals(4);
    dragon().hp = 1;
    swing_under_the_dragon();
    ASSERT_TRUE(h.game.end_dragon_defeated);
    for (bool through_the_portal : {false, true}) {
        SCOPED_TRACE(through_the_portal ? "through the stronghold's portal" : "by the realm card");
        h.run("event teleport_requested spawn\nframes 1\ndump");  // home, the logs emptied
        json there;
        if (through_the_portal) {
            light_the_ring();
            // Once the trip home's cooldown has run out, into the sheet.
            h.run("frames 150\nset ppos 20.5 15.0 22.5\nset pvel 0 0 0");
            ASSERT_GT(h.frames_until_travel(), 0);
            there = h.dump();
        } else {
            there = h.run("event realm_selected end\nframes 1\ndump").last();
        }
        ASSERT_EQ(there["realm"], "end");
        for (const char* log : {"toasts", "spoken"})
            for (const auto& said : there[log]) EXPECT_NE(said, welcome) << log;
        EXPECT_EQ(there["status_line"],
                  "🏆 末影龙已击败！点击中央『末影龙蛋』玩瞬移，跳进星空泉水凯旋回家！");
    }
}

TEST_F(DragonTest, TheDragonStrikesAClosePlayerOnlyInSurvival) {
    for (bool survival : {false, true}) {
        h.game.survival = survival;
        h.game.health = 10;
        dragon().cd = 0.0f;
        for (int i = 0; i < 30; ++i) {
            h.game.motion.state.feet = dragon().pos - glm::vec3(0.0f, 1.5f, 0.0f);
            h.game.motion.state.velocity = glm::vec3(0.0f);
            h.frames(1);
        }
        EXPECT_EQ(h.game.health, survival ? 9 : 10) << survival;
    }
}

TEST_F(DragonTest, TheElytraChestUnlocksTheFireworks) {
    h.run("set ppos 64.5 19.0 44.9\nset pvel 0 0 0\nframes 2");
    h.action("action_break_pressed");
    EXPECT_TRUE(h.game.elytra_unlocked);
    EXPECT_EQ(h.game.selected_item, Blocks::FIREWORK_ITEM);
    EXPECT_TRUE(h.game.grid(Realm::END).chests[0].opened);
}
