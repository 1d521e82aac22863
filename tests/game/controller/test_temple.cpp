#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "game/entities/entities.h"
#include "game/places/temple24.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"
#include "harness/scene_search.h"

using json = nlohmann::json;
using B = Blocks;

namespace {

// Stands the player at a point facing a yaw and pitch, then lets two frames settle.
std::string stand(float x, float y, float z, float yaw, float pitch) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "set ppos %.3f %.3f %.3f\nset pvel 0 0 0\nset pyaw %.4f\nset ppitch %.4f\n"
                  "frames 2\n",
                  x, y, z, yaw, pitch);
    return line;
}

constexpr float FACE_PLUS_Z = 3.14159265f, FACE_MINUS_X = 1.5707963f, FACE_PLUS_X = -1.5707963f;

// At night in front of the altar's jukebox in the desert.
const std::string AT_THE_ALTAR_BY_NIGHT =
    "set time_auto false\nset world_time 0.02\n" + stand(104.5f, 15.0f, 69.5f, FACE_PLUS_Z, -0.36f);

struct TempleRun : ::testing::Test {
    TempleRun() { h.start_playing(); }
    json tap_and_dump() { return h.run("event action_break_pressed\nframes 1\ndump\n").last(); }
    GameHarness h;
};

}  // namespace

TEST_F(TempleRun, TwoTapsOnTheJukeboxAtNightRaiseTheTemple) {
    json d = h.run(AT_THE_ALTAR_BY_NIGHT + "dump\n").last();
    EXPECT_EQ(d["action_label"], "播");
    EXPECT_EQ(d["temple"]["stage"], "sand");
    d = tap_and_dump();
    EXPECT_EQ(d["selected_item"], B::DISC_13_ITEM);  // the missing disc is handed over
    EXPECT_TRUE(d["temple"]["discs"]["11"]);
    EXPECT_FALSE(d["temple"]["summoned"]);
    d = tap_and_dump();
    EXPECT_TRUE(d["temple"]["summoned"]);
    EXPECT_EQ(d["temple"]["stage"], "risen");
    EXPECT_EQ(d["hud"]["toast"], "🕛 11 + 13 = 24！神秘的 24 号神殿在东南黄金沙漠拔地而起！");
    EXPECT_EQ(d["chests"].size(), 4u);
    std::vector<std::string> sfx = d["sfx"];
    EXPECT_NE(std::find(sfx.begin(), sfx.end(), "guardian"), sfx.end());
    EXPECT_EQ(h.run("world_at 104 23 86\n").lines.at(0), std::to_string(B::GOLD_BRICK));
}

// Once the temple stands, the sign that asked for the discs has done its job and goes, the
// temple's own sign shows, and its light column rises its full height while its width breathes.
TEST_F(TempleRun, TheRisenTempleShowsItsSignAndAFullHeightLightColumn) {
    const Node& root = h.game.scene.root;
    const Node* disc_sign = find_label(root, "🎵 夜晚播 11+13 唱片召唤 24 号神殿");
    const Node* temple_sign = find_label(root, "🏜️ 24 号神殿");
    const Node* beacon = find_named(root, "temple_beacon");
    ASSERT_TRUE(disc_sign && temple_sign && beacon);
    h.run(AT_THE_ALTAR_BY_NIGHT);
    EXPECT_TRUE(disc_sign->is_visible_in_tree());
    EXPECT_FALSE(temple_sign->is_visible_in_tree());
    EXPECT_FALSE(beacon->is_visible_in_tree());
    h.run("event action_break_pressed\nframes 1\nevent action_break_pressed\nframes 1\n");
    ASSERT_TRUE(h.game.temple.summoned);
    EXPECT_FALSE(disc_sign->is_visible_in_tree());
    EXPECT_TRUE(temple_sign->is_visible_in_tree());
    EXPECT_TRUE(beacon->is_visible_in_tree());
    float thinnest = 1e9f, widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        h.frames(3);
        EXPECT_FLOAT_EQ(beacon->scale.y, 36.0f);
        thinnest = std::min(thinnest, beacon->scale.x);
        widest = std::max(widest, beacon->scale.x);
    }
    EXPECT_GT(widest - thinnest, 0.2f);  // it breathes
    EXPECT_LT(widest, 1.0f);             // a column, not a wall
}

TEST_F(TempleRun, ByDayTheJukeboxOnlyGivesTheHint) {
    json d = h.run("set time_auto false\nset world_time 0.45\n" +
                   stand(104.5f, 15.0f, 69.5f, FACE_PLUS_Z, -0.36f) +
                   "event item_selected 106\nevent action_break_pressed\nframes 1\ndump\n")
                 .last();
    EXPECT_FALSE(d["temple"]["summoned"]);
    EXPECT_FALSE(d["temple"]["discs"]["11"]);
    EXPECT_NE(d["hud"]["toast"].get<std::string>().find("只在晚上"), std::string::npos);
}

// The whole adventure as a child plays it, then a restart.
TEST_F(TempleRun, PlayedThroughToTheSwordAndKeptAfterARestart) {
    h.run(AT_THE_ALTAR_BY_NIGHT +
          "event action_break_pressed\nframes 1\n"
          "event action_break_pressed\nframes 1\n");
    ASSERT_TRUE(h.game.temple.summoned);

    // Down in the chamber the sand seals the door and the sky closes in.
    json d = h.run(stand(102.5f, 8.0f, 84.5f, 0.0f, 0.0f) + "dump\n").last();
    EXPECT_TRUE(d["temple"]["chamber"]);
    EXPECT_EQ(d["temple"]["stage"], "sealed");
    EXPECT_EQ(d["sky"]["top"], "#1c1324");
    EXPECT_EQ(d["sky"]["fog_range"], json({18.0, 48.0}));
    EXPECT_EQ(h.run("world_at 104 16 78\n").lines.at(0), std::to_string(B::SAND));

    // The guardian woke with the temple: eight punches beat it (in creative it never strikes).
    EXPECT_NE(d["status_line"].get<std::string>().find("守卫"), std::string::npos);
    h.run(stand(102.5f, 8.0f, 84.5f, FACE_PLUS_Z, 0.0f) + "frames 60\n");
    for (int i = 0; i < 8 && h.game.action_label == "打"; ++i) d = tap_and_dump();
    EXPECT_EQ(d["bosses"][0]["state"], "beaten");
    EXPECT_NE(d["status_line"].get<std::string>().find("地下密室"), std::string::npos);

    // The four chests, one tap beside each.
    for (int i = 0; i < 4; ++i) {
        float x = Temple24::CHEST_POS[i][0] + 0.5f, z = Temple24::CHEST_POS[i][2] + 0.5f;
        x += x < Temple24::CX ? 1.2f : -1.2f;
        z += z < Temple24::CZ ? 1.2f : -1.2f;
        h.run(stand(x, 8.0f, z, 0.0f, 0.0f));
        EXPECT_EQ(h.game.action_label, "开") << i;
        d = tap_and_dump();
        EXPECT_EQ(d["temple"]["chests"][i], true) << i;
    }
    EXPECT_EQ(d["hud"]["toast"], "🏆 找齐 4/4 神殿宝藏！解锁黄金圣剑和 24 号徽章！");
    EXPECT_TRUE(d["temple"]["golden_sword"]);
    EXPECT_EQ(d["selected_item"], B::SWORD_ITEM);

    // The rune switch on the west wall opens the door.
    h.run(stand(102.5f, 8.0f, 86.5f, FACE_MINUS_X, -0.06f));
    EXPECT_EQ(h.game.action_label, "开");
    d = tap_and_dump();
    EXPECT_EQ(d["temple"]["stage"], "unsealed");
    EXPECT_EQ(h.run("world_at 104 16 78\n").lines.at(0), "0");

    // The plate is lifted off the trap.
    h.run(stand(102.5f, 8.0f, 86.5f, FACE_PLUS_X, -0.5f));
    EXPECT_EQ(h.game.action_label, "拆");
    d = tap_and_dump();
    EXPECT_EQ(d["temple"]["trap"], "defused");

    // Quit and come back: the chests, sword and badge stay, the temple is sand again.
    h.run("save_now\n");
    std::string saved_text =
        *h.device.read_file(h.game.save_mgr.get_save_path(h.game.active_profile_name()));
    GameHarness again(h.dir());
    again.start_playing();
    d = again.dump();
    EXPECT_FALSE(d["temple"]["summoned"]);
    EXPECT_EQ(d["temple"]["chests"], json({true, true, true, true}));
    EXPECT_TRUE(d["temple"]["golden_sword"]);
    EXPECT_TRUE(d["temple"]["badge"]);
    EXPECT_EQ(d["temple"]["trap"], "ready");
    EXPECT_TRUE(d["chests"].empty());
    EXPECT_EQ(again.game.overworld.get_block(104, 23, 86), B::AIR);
    EXPECT_EQ(again.game.overworld.get_block(104, 14, 86), B::SAND);
    EXPECT_EQ(again.game.overworld.get_block(104, 8, 86), B::STONE);
    // Nothing of the temple reached the file.
    json saved = json::parse(saved_text);
    for (const auto& [key, id] : saved["edits"].items()) {
        int i = std::stoi(key), x = i % 128, z = (i / 128) % 128;
        EXPECT_FALSE(WorldData::is_temple_zone(x, z)) << key;
    }
    EXPECT_TRUE(saved["torches"].empty());
}

// A defused trap is not spent for good: the switch sets it again (the door being open), and the
// next step onto the plate arms it.
TEST_F(TempleRun, TheSwitchResetsADefusedTrapAndThePlateArmsItAgain) {
    h.run(AT_THE_ALTAR_BY_NIGHT +
          "event action_break_pressed\nframes 1\n"
          "event action_break_pressed\nframes 1\n");
    ASSERT_TRUE(h.game.temple.summoned);
    // Into the chamber, where the guardian woke with the temple: beaten first, so the taps
    // below reach the switch and the plate.
    h.run(stand(102.5f, 8.0f, 84.5f, FACE_PLUS_Z, 0.0f) + "frames 60\n");
    for (int i = 0; i < 8 && h.game.action_label == "打"; ++i) tap_and_dump();
    const std::string at_the_switch = stand(102.5f, 8.0f, 86.5f, FACE_MINUS_X, -0.06f);
    const std::string at_the_plate = stand(102.5f, 8.0f, 86.5f, FACE_PLUS_X, -0.5f);
    // A chest in reach opens before the switch answers: tap until the door is open.
    h.run(at_the_switch);
    json d;
    for (int i = 0; i < 5 && d["temple"]["stage"] != "unsealed"; ++i) d = tap_and_dump();
    ASSERT_EQ(d["temple"]["stage"], "unsealed");
    h.run(at_the_plate);
    ASSERT_EQ(tap_and_dump()["temple"]["trap"], "defused");
    h.run(at_the_switch);
    d = tap_and_dump();
    EXPECT_EQ(d["temple"]["trap"], "ready");
    EXPECT_EQ(h.game.overworld.get_block(Temple24::PLATE_X, Temple24::PLATE_Y, Temple24::PLATE_Z),
              B::PRESSURE_PLATE);
    d = h.run(stand(Temple24::PLATE_X + 0.5f, Temple24::PLATE_Y, Temple24::PLATE_Z + 0.5f, 0.0f,
                    0.0f) +
              "dump\n")
            .last();
    EXPECT_EQ(d["temple"]["trap"], "armed");
}

// The guardian wakes with the temple, hunts the player in the chamber and falls to the sword.
TEST_F(TempleRun, TheGuardianWakesStrikesAndFallsToTheGoldenSword) {
    h.run(AT_THE_ALTAR_BY_NIGHT +
          "event mode_changed true\nevent action_break_pressed\n"
          "frames 1\nevent action_break_pressed\nframes 1\n");
    ASSERT_TRUE(h.game.temple.summoned);
    json d = h.run("dump\n").last();
    json guardian;
    for (const json& e : d["entities"])
        if (e["kind"] == "guardian") guardian = e;
    ASSERT_TRUE(guardian.is_object());
    EXPECT_EQ(guardian["state"], "hunting");
    EXPECT_EQ(guardian["hp"], 8);
    EXPECT_EQ(d["bosses"][0], json({{"kind", "guardian"}, {"hp", 8}, {"state", "hunting"}}));

    // Down beside it in the chamber: it closes in and strikes, but not faster than 1.8 s.
    h.game.health = 10;
    d = h.run(stand(104.5f, 8.0f, 90.2f, 0.0f, 0.0f) + "frames 200\ndump\n").last();
    EXPECT_EQ(d["health"], 8);  // at once and after 1.8 s of the 3.3 s
    EXPECT_NE(d["status_line"].get<std::string>().find("血量 8/8"), std::string::npos);

    // Three strokes of the golden sword beat it.
    h.game.temple.golden_sword_unlocked = true;
    std::string swing = "event item_selected 105\nframes 1\n";
    for (int i = 0; i < 3; ++i) swing += "event action_break_pressed\nframes 1\n";
    d = h.run(swing + "dump\n").last();
    EXPECT_EQ(d["bosses"][0]["state"], "beaten");
    EXPECT_EQ(d["hud"]["toast"], "⚔️ 太厉害啦！打败了 24 号神殿守卫！");
    EXPECT_EQ(d["action_label"], "开");  // the chests are next
}

TEST_F(TempleRun, TheGuardianGivesUpFarFromTheTempleAndWithTheDawn) {
    h.run(AT_THE_ALTAR_BY_NIGHT +
          "event action_break_pressed\nframes 1\n"
          "event action_break_pressed\nframes 1\n");
    h.game.entities->bosses.guardian.hp = 5;
    json d = h.run(stand(104.5f, 15.0f, 60.0f, 0.0f, 0.0f) + "dump\n").last();  // 26 away
    EXPECT_EQ(d["bosses"][0], json({{"kind", "guardian"}, {"hp", 5}, {"state", "asleep"}}));
    // Woken again by the trap, with full health; the dawn sends it away with the temple.
    h.game.temple.arm_tnt(h.game.temple_events());
    d = h.run("dump\n").last();
    EXPECT_EQ(d["bosses"][0]["state"], "hunting");
    EXPECT_EQ(d["bosses"][0]["hp"], 8);
    d = h.run(stand(104.5f, 15.0f, 80.0f, 0.0f, 0.0f) + "set world_time 0.45\nframes 2\ndump\n")
            .last();
    EXPECT_FALSE(d["temple"]["summoned"]);
    EXPECT_EQ(d["bosses"][0]["state"], "asleep");
}
