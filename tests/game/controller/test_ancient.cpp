#include <gtest/gtest.h>

#include <string>

#include "game/entities/entities.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "harness/dump_reading.h"
#include "harness/game_harness.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

// Into the city through the realm selector, as a child would come, and play on.
const std::string INTO_THE_CITY =
    "event start_game_pressed\nevent realm_selected ancient\nframes 2\n";

// On the bare city floor between the first sculk site (its sensor at (56, 15, 54)) and the
// third (in the ice cellar, its sensor at (49, 15, 58), the nearer), facing +x.
const std::string BESIDE_THE_FIRST_SENSOR = "set ppos 50.5 15.002 54.5\nset pyaw -1.5708\n";

const std::string JUMP =
    "event action_jump_changed true\nframes 4\nevent action_jump_changed false\n";

// Three jumps 3.3 s apart beside the first sensor: three shrieks, and the warden rises.
std::string three_shrieks() {
    return BESIDE_THE_FIRST_SENSOR + JUMP + "frames 200\n" + JUMP + "frames 200\n" + JUMP;
}

bool told(const json& dump, const std::string& toast_part) {
    for (const json& s : dump["toasts"])
        if (s.get<std::string>().find(toast_part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(AncientCity, TheCityIsEnteredWithItsAlarmQuietAndItsWardenHidden) {
    GameHarness h;
    json d = h.run(INTO_THE_CITY + "dump").last();
    EXPECT_EQ(d["realm"], "ancient");
    EXPECT_EQ(d["alarm"]["level"], 0);
    EXPECT_EQ(d["alarm"]["shrieks"], 0);
    EXPECT_EQ(d["warden"]["state"], "hidden");
    EXPECT_EQ(d["chests"].size(), 4u);
    EXPECT_NE(d["status_line"].get<std::string>().find("远古城市"), std::string::npos);
    bool sneak_shown = false;
    for (const json& b : d["hud"]["buttons"]) sneak_shown |= b["name"] == "sneak";
    EXPECT_TRUE(sneak_shown);
}

TEST(AncientCity, WalkingPastASensorWakesItButSneakingAndWoolDoNot) {
    struct Case {
        const char* what;
        std::string before;
        int shrieks;
        int axis;  // the way the player walks, from 49.5 or 50.5 on
    } cases[] = {
        {"walking on the city floor", BESIDE_THE_FIRST_SENSOR, 1, 0},
        {"sneaking on the city floor", BESIDE_THE_FIRST_SENSOR + "event action_sneak_toggled\n", 0,
         0},
        // Along the avenue's wool, within a footstep's reach of the same sensor.
        {"walking on the wool avenue", "set ppos 63.5 15.002 49.5\nset pyaw 3.14159\n", 0, 2},
    };
    for (const Case& c : cases) {
        GameHarness h;
        json d = h.run(INTO_THE_CITY + c.before + "key W down\nframes 70\nkey W up\ndump").last();
        EXPECT_EQ(d["alarm"]["shrieks"], c.shrieks) << c.what;
        EXPECT_EQ(count_of(d["sfx"], "sculk_ping"), c.shrieks) << c.what;
        EXPECT_EQ(d["alarm"]["darkness"].get<float>() > 0.5f, c.shrieks > 0) << c.what;
        EXPECT_GT(d["ppos"][c.axis].get<float>(), 52.0f) << c.what << ": the player walked";
    }
}

TEST(AncientCity, ThreeShrieksRaiseTheLevelsAndTheWardenRisesBesideTheShrieker) {
    GameHarness h;
    auto out = h.run(INTO_THE_CITY + BESIDE_THE_FIRST_SENSOR + JUMP + "dump\nframes 200\n" + JUMP +
                     "frames 200\n" + JUMP + "dump");
    EXPECT_EQ(out.dumps[0]["alarm"]["level"], 1);
    EXPECT_NE(out.dumps[0]["status_line"].get<std::string>().find("尖啸警报 1/3"),
              std::string::npos);
    const json& d = out.last();
    EXPECT_EQ(d["alarm"]["level"], 3);
    EXPECT_EQ(d["warden"]["state"], "hunting");
    EXPECT_EQ(d["warden"]["hp"], 14);
    // Beside the third site's shrieker at (50, 15, 58), out of its block.
    glm::vec3 at(d["warden"]["pos"][0], d["warden"]["pos"][1], d["warden"]["pos"][2]);
    EXPECT_FLOAT_EQ(at.y, 15.0f);
    EXPECT_LT(glm::distance(at, glm::vec3(50.5f, 15.0f, 58.5f)), 1.6f);
    EXPECT_FALSE(Zombies::blocked(h.game.grid(Realm::ANCIENT), at.x, at.y, at.z));
    EXPECT_NE(d["status_line"].get<std::string>().find("监守者已苏醒（血量 14）"),
              std::string::npos);
}

// Every ping is a noise the city heard: the warning falls only after a long silence, however
// long ago the shriek was.
TEST(AncientCity, TheWarningStaysUpWhileASensorKeepsPingingAndFallsInTheSilenceAfter) {
    GameHarness h;
    h.run(INTO_THE_CITY + BESIDE_THE_FIRST_SENSOR + JUMP);
    ASSERT_EQ(h.game.ancient_city.warning_level, 1);
    // Wool on every shrieker: the sensor still pings at each jump, but nothing shrieks again.
    WorldData& city = h.game.grid(Realm::ANCIENT);
    for (int site = 0; site < static_cast<int>(ancient_city::SCULK_SITES.size()); ++site) {
        glm::ivec3 c = AncientCityMgr::cell_of(AncientCityMgr::Kind::Shrieker, site);
        city.set_block(c.x, c.y + 1, c.z, B::WOOL_RED);
    }
    std::string pinging;
    int seconds = 0;
    for (; seconds < AncientCityMgr::QUIET_TO_CALM + 12; seconds += 2)
        pinging += JUMP + "frames 116\n";
    json d = h.run(pinging + "dump").last();
    EXPECT_EQ(d["alarm"]["level"], 1) << "after " << seconds << " s of pings";
    EXPECT_EQ(d["alarm"]["shrieks"], 1);
    EXPECT_GE(count_of(d["sfx"], "sculk_ping"), seconds / 2);
    d = h.run("frames " +
              std::to_string(60 * (static_cast<int>(AncientCityMgr::QUIET_TO_CALM) + 1)) + "\ndump")
            .last();
    EXPECT_EQ(d["alarm"]["level"], 0);
}

TEST(AncientCity, TheWardenHuntsTheLastNoiseNotTheSilentPlayerAndBurrowsWhenAllIsQuiet) {
    GameHarness h;
    h.run(INTO_THE_CITY + three_shrieks());
    Warden& warden = h.game.entities->warden;
    ASSERT_TRUE(warden.active);
    // The player stands still and silent far off; a block breaks down the avenue.
    h.game.motion.state.feet = glm::vec3(64.5f, 15.002f, 47.0f);
    warden.pos = glm::vec3(63.5f, 15.0f, 62.5f);
    // Near the seventh site's sensor at (59, 15, 73).
    h.game.emit_ancient_sound({62.5f, 15.5f, 70.5f}, AncientCityMgr::Noise::Break);
    EXPECT_EQ(warden.target, glm::vec3(62.5f, 15.0f, 70.5f));
    h.frames(60 * 4);
    EXPECT_LT(glm::distance(warden.pos, warden.target), 1.2f);
    EXPECT_GT(glm::distance(warden.pos, h.game.motion.state.feet), 5.0f);
    EXPECT_TRUE(warden.active);
    h.frames(60 * 12);  // 15 s after the last noise it gives up
    json d = h.run("dump").last();
    EXPECT_EQ(d["warden"]["state"], "hidden");
    EXPECT_TRUE(told(d, "悄悄钻回地下"));
}

TEST(AncientCity, ASnowballLuresTheWardenAwayAndALuredWardenNeverStrikes) {
    GameHarness h;
    h.run(INTO_THE_CITY + three_shrieks());
    h.game.survival = true;
    Warden& warden = h.game.entities->warden;
    ASSERT_TRUE(warden.active);
    // Throw a snowball south along the avenue, right beside the warden.
    h.game.motion.state.feet = warden.pos + glm::vec3(1.5f, 0.002f, 0.0f);
    h.game.motion.state.yaw = 3.14159f;
    h.game.ppitch = 0.3f;
    h.game.health = 10;
    auto out = h.run("event item_selected 109\nevent action_place_pressed\nframes 90\ndump");
    const json& d = out.last();
    EXPECT_EQ(d["warden"]["state"], "lured");
    EXPECT_TRUE(told(d, "声东击西成功"));
    EXPECT_EQ(d["alarm"]["level"], 3);  // the snowball never raises the warning
    EXPECT_EQ(h.game.health, 10);       // no strike, though it started right beside the player
    EXPECT_GT(warden.target.z, warden.pos.z - 30.0f);
}

TEST(AncientCity, ARealNoiseEndsASnowballsLure) {
    GameHarness h;
    h.run(INTO_THE_CITY + three_shrieks());
    Warden& warden = h.game.entities->warden;
    ASSERT_TRUE(warden.active);
    h.game.motion.state.feet = warden.pos + glm::vec3(1.5f, 0.002f, 0.0f);
    h.game.motion.state.yaw = 3.14159f;
    h.game.ppitch = 0.3f;
    json d = h.run("event item_selected 109\nevent action_place_pressed\nframes 90\ndump").last();
    ASSERT_EQ(d["warden"]["state"], "lured");
    // A jump beside the first sensor: the warden hears the child and hunts again.
    d = h.run(BESIDE_THE_FIRST_SENSOR + JUMP + "frames 2\ndump").last();
    EXPECT_EQ(d["warden"]["state"], "hunting");
    EXPECT_LT(glm::distance(warden.target, glm::vec3(50.5f, 15.0f, 54.5f)), 1.0f);
}

TEST(AncientCity, TheWardenStrikesWhoeverStandsCloseAndIsBeatenWithTheSword) {
    GameHarness h;
    h.run(INTO_THE_CITY + three_shrieks());
    Warden& warden = h.game.entities->warden;
    ASSERT_TRUE(warden.active);
    h.game.survival = true;
    h.game.health = 10;
    h.game.motion.state.feet = warden.pos + glm::vec3(1.2f, 0.002f, 0.0f);
    h.frames(60 * 3);  // its first strike comes 2.2 s after rising at the latest
    EXPECT_LT(h.game.health, 10);
    h.game.survival = false;
    std::string swings = "event item_selected 105\n";
    for (int i = 0; i < 5; ++i) swings += "event action_break_pressed\nframes 3\n";
    h.game.motion.state.feet = warden.pos + glm::vec3(1.2f, 0.002f, 0.0f);
    json d = h.run(swings + "dump").last();
    EXPECT_EQ(d["warden"]["state"], "hidden");
    EXPECT_EQ(d["alarm"]["level"], 0);
    EXPECT_TRUE(d["alarm"]["warden_defeated"]);
    EXPECT_TRUE(told(d, "打败了远古城市监守者"));
    EXPECT_TRUE(d["save_dirty"]);
}

TEST(AncientCity, TheEntranceSurvivesATapAndABlast) {
    GameHarness h;
    auto out = h.run(
        "event start_game_pressed\nevent teleport_requested ancient\nframes 5\nset ppitch 0.05\n"
        "frames 2\ndump\nevent action_break_pressed\nframes 3\nevent action_break_held_changed "
        "true\nframes 30\nevent action_break_held_changed false\nworld_at overworld 38 16 22\n");
    EXPECT_EQ(out.dumps[0]["current_hit"]["id"], B::ANCIENT_PORTAL);
    EXPECT_EQ(out.lines.back(), std::to_string(B::ANCIENT_PORTAL));
    h.game.entities->ignite_tnt(38, 15, 24, 0.05f);
    h.frames(30);
    for (int y = 16; y <= 18; ++y)
        for (int x = 37; x <= 39; ++x)
            EXPECT_EQ(h.game.overworld.get_block(x, y, 22), B::ANCIENT_PORTAL) << x << ", " << y;
}

TEST(AncientCity, ChestsGiveShardsAndTheBootsAndEverythingComesBackAfterARestart) {
    std::string dir;
    {
        GameHarness h;
        dir = h.dir();
        // Beside the east tower's chest, then the west cellar's.
        json d = h.run(INTO_THE_CITY +
                       "set ppos 80.5 15.002 62.5\nframes 2\ndump\nevent action_break_pressed\n"
                       "frames 2\nset ppos 47.5 15.002 62.5\nframes 2\nevent action_break_pressed\n"
                       "frames 2\ndump\nsave_now\n")
                     .last();
        EXPECT_TRUE(d["alarm"]["swift_sneak"]);
        EXPECT_EQ(d["alarm"]["echo_shards"], 2);
        EXPECT_TRUE(d["chests"][0]["opened"]);
        EXPECT_TRUE(d["chests"][1]["opened"]);
        EXPECT_TRUE(told(d, "迅捷潜行魔靴"));
        h.game.progress.ancient_warden_defeated = true;
        h.game.save_now();
    }
    GameHarness h(dir);
    const WorldData& city = h.game.grid(Realm::ANCIENT);
    EXPECT_TRUE(city.chests[0].opened);
    EXPECT_TRUE(city.chests[1].opened);
    EXPECT_FALSE(city.chests[2].opened);
    EXPECT_TRUE(h.game.progress.ancient_swift_sneak);
    EXPECT_TRUE(h.game.progress.ancient_warden_defeated);
    EXPECT_EQ(h.game.progress.ancient_echo_shards, 2);
    // The boots make sneaking as quick as a brisk walk.
    json d = h.run(INTO_THE_CITY +
                   "event action_sneak_toggled\nset ppos 64.5 15.002 50.5\nset "
                   "pyaw 3.14159\nkey W down\nframes 60\nkey W up\ndump")
                 .last();
    EXPECT_NEAR(d["ppos"][2].get<float>() - 50.5f, 3.6f, 0.25f);
}

TEST(AncientCity, TheAltarLightsTheMonumentsPortalWhichComesBackAfterARestart) {
    std::string dir;
    {
        GameHarness h;
        dir = h.dir();
        json before = h.run(INTO_THE_CITY + "set ppos 64.5 15.002 61.5\nframes 2\ndump").last();
        EXPECT_EQ(before["action_label"], "激");
        json d = h.run("event action_break_pressed\nframes 2\ndump\nsave_now").last();
        EXPECT_TRUE(told(d, "远古山界传送门激活啦"));
        EXPECT_NE(d["action_label"], "激");  // lit once, the altar has nothing more to do
        EXPECT_NE(d["status_line"].get<std::string>().find("山界传送门已激活"), std::string::npos);
        EXPECT_EQ(h.game.grid(Realm::ANCIENT).get_block(64, 20, 66), B::REALM_PORTAL);
    }
    GameHarness h(dir);
    const WorldData& city = h.game.grid(Realm::ANCIENT);
    EXPECT_TRUE(h.game.progress.ancient_portal_lit);
    EXPECT_EQ(city.get_block(59, 15, 66), B::REALM_PORTAL);
    EXPECT_EQ(city.get_block(69, 24, 66), B::REALM_PORTAL);
}

TEST(AncientCity, AChestWithARewardTextOpensAndTheEndsGivesTheElytra) {
    GameHarness h;
    h.start_playing();
    ChestRecord c;
    c.x = static_cast<int>(h.game.motion.state.feet.x) + 1;
    c.y = static_cast<int>(h.game.motion.state.feet.y);
    c.z = static_cast<int>(h.game.motion.state.feet.z);
    c.reward = "🪽 鞘翅";
    c.end_chest = true;
    h.game.world->chests.push_back(c);
    h.game.elytra_unlocked = false;
    json d = h.run("frames 2\nevent action_break_pressed\nframes 2\ndump").last();
    EXPECT_TRUE(d["chests"].back()["opened"]);
    EXPECT_TRUE(h.game.elytra_unlocked);
    EXPECT_EQ(d["selected_item"], B::FIREWORK_ITEM);
    EXPECT_TRUE(told(d, "🪽 鞘翅"));
}
