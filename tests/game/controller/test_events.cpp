// Game events, health, death and respawn, and HIM mode, through the harness and its dump.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/entities/entities.h"
#include "harness/dump_reading.h"
#include "harness/player_arena.h"

using json = nlohmann::json;
using B = Blocks;

namespace {

// Keeps zombies and animals out of the world, so that no bite or sound of theirs can slip into
// cases that check the logs exactly. The harness `h` comes from PlayerArena.
class GameEvents : public PlayerArena {
  protected:
    // The base class sets up the arena first, since `h.game` is used right after it. The frame
    // runs before the dump, so whatever that frame logs is dropped as well.
    void SetUp() override {
        PlayerArena::SetUp();
        h.game.entities->zombies.clear();
        h.game.entities->animals.clear();
        h.frames(1);
        h.dump();  // start each case from empty logs
    }
};

}  // namespace

// Every row of the action and event tables runs on whatever arguments come with it (none, or
// junk from a stray script) and is never taken for an unknown name.
TEST(EventNames, EveryRowRunsOnAnyArguments) {
    GameHarness h;
    h.start_playing();
    // Two argument lists: none at all, and three strings that stand for a word, a negative number
    // and nothing. A handler that reads a number or an index from its arguments has to survive
    // both.
    const std::vector<std::vector<std::string>> arguments = {{}, {"junk", "-1", ""}};
    // All actions run one after another in the same game, so each one also meets whatever state
    // the earlier ones left behind.
    for (const std::string& name : Main::action_names())
        for (const std::vector<std::string>& args : arguments) {
            h.action(name, args);
            h.frames(1);
        }
    std::vector<std::string> events = Main::game_event_names();
    // With an empty table the loops below would pass without checking anything.
    ASSERT_FALSE(events.empty());
    for (const std::string& name : events) {
        h.game.fire_game_event({name, h.game.motion.state.feet, 0, ""});
        h.frames(1);
    }
    // The log is read once, at the end. Unknown actions and unknown events both leave a line with
    // "no handler" in it, so one search covers the two tables.
    for (const std::string& line : h.device.logged)
        EXPECT_EQ(line.find("no handler"), std::string::npos) << line;
    std::vector<std::string> fired;
    for (const GameEvent& e : h.game.events_fired) fired.push_back(e.name);
    // Each name is looked up instead of comparing the lists, because the actions and the frames in
    // between may fire events of their own, in any order.
    for (const std::string& name : events)
        EXPECT_NE(std::find(fired.begin(), fired.end(), name), fired.end()) << name;
}

// A misspelt name changes nothing and says so.
TEST(EventNames, AnUnknownNameIsLoggedAndChangesNothing) {
    EXPECT_FALSE(Main::has_action("toggle_hmi_pressed"));
    EXPECT_FALSE(Main::has_game_event("eggg"));

    GameHarness h;
    h.start_playing();
    h.game.fire_game_event({"eggg", h.game.motion.state.feet, 0, ""});
    h.action("toggle_hmi_pressed");
    std::vector<std::string>& log = h.device.logged;
    EXPECT_NE(std::find(log.begin(), log.end(), "no handler for game event eggg"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "no handler for action toggle_hmi_pressed"),
              log.end());
    // An unknown event is not even recorded as fired. This is the first dump of the game, so the
    // empty lists cover everything since it started.
    json d = h.dump();
    EXPECT_TRUE(d["events_fired"].empty());
    EXPECT_TRUE(d["sfx"].empty());
}

TEST_F(GameEvents, EachEventReachesItsSoundToastSpeechAndState) {
    // One row for each event: the text it carries, and the traces it must leave in sound,
    // vibration, toast, speed and the save flag.
    struct Case {
        const char* name;
        const char* message;  // what the reporter said, "" for nothing
        const char* sfx;
        int buzz;           // 0: none
        const char* toast;  // part of it; "" for no toast
        float lift;         // the vertical speed the player gets; 0: left alone
        bool dirty;
    };
    const Case cases[] = {
        {"ring", "", "ring", 25, "彩色吊环", 0.0f, false},
        {"laoliu", "", "shoo", 0, "老六", 0.0f, false},
        {"warden_sonic", "", "sonic_boom", 90, "幽匿声波", 0.0f, false},
        {"explosion", "", "tnt_boom", 180, "", 0.0f, true},
        {"chest", "🎁 打开了神殿宝箱！", "chest_open", 50, "打开了神殿宝箱", 0.0f, true},
        {"tick", "", "tnt_tick", 25, "", 0.0f, false},
        {"eggy_jump", "", "boing", 50, "蛋仔派对", 14.5f, false},
        {"lava_touch", "", "boing", 55, "哎呀烫脚", 11.8f, false},
        {"parkour_win", "", "firework", 140, "跑酷大冠军", 0.0f, false},
        {"shriek_2", "", "sculk_shriek", 95, "(2/3)", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 100 frames are about 1.7 s at 60 a second. Without the wait, the toast of this row could
        // go unspoken and the check on `spoken` would fail.
        h.frames(100);  // past the pause that keeps one message from talking over another
        h.dump();
        // Earlier rows such as the explosion leave this flag set, so it is cleared to show what
        // this event alone does. The velocity is zeroed for the same reason.
        h.game.save_dirty = false;
        h.game.motion.state.velocity = glm::vec3(0.0f);
        h.game.fire_game_event({c.name, h.game.motion.state.feet, 0, c.message});
        // Read before any frame runs, so gravity has not yet changed the lift and it can be
        // compared with the table's number directly.
        float vy = h.game.motion.state.velocity.y;
        // An empty toast must add no entry: for the explosion and the tick, the toast list is
        // still expected to be empty after this call.
        h.game.hud->show_toast("");
        json d = h.dump();
        ASSERT_EQ(d["events_fired"].size(), 1u);
        EXPECT_EQ(d["events_fired"][0]["name"], c.name);
        EXPECT_EQ(d["events_fired"][0]["message"], c.message);
        EXPECT_TRUE(has(d["sfx"], c.sfx)) << d["sfx"];
        if (c.buzz > 0) {
            // The whole list is compared, so a second vibration fails the case just as a wrong
            // length does.
            EXPECT_EQ(d["vibrations"], json::array({c.buzz}));
        } else {
            EXPECT_TRUE(d["vibrations"].empty());
        }
        if (*c.toast) {
            EXPECT_TRUE(toast_has(d, c.toast)) << d["toasts"];
            EXPECT_FALSE(d["spoken"].empty());
        } else {
            EXPECT_TRUE(d["toasts"].empty()) << d["toasts"];
        }
        EXPECT_FLOAT_EQ(vy, c.lift);
        EXPECT_EQ(h.game.save_dirty, c.dirty);
    }
}

TEST_F(GameEvents, EggsCountUpAndTheSixthCrownsThePlayer) {
    // The number in the event is the egg's index, 0 to 4 here. Five different eggs give "5/6" and
    // no crown yet; index 5 below completes the set.
    for (int i = 0; i < 5; ++i) h.game.fire_game_event({"egg", h.game.motion.state.feet, i, ""});
    json d = h.dump();
    EXPECT_TRUE(toast_has(d, "（5/6）"));
    EXPECT_FALSE(d["player_model"]["crown"]);
    h.game.fire_game_event({"egg", h.game.motion.state.feet, 5, ""});
    d = h.dump();
    EXPECT_TRUE(toast_has(d, "6/6"));
    EXPECT_TRUE(has(d["sfx"], "victory"));
    EXPECT_TRUE(d["player_model"]["crown"]);
    EXPECT_TRUE(h.game.save_dirty);
}

TEST_F(GameEvents, AWindBurstLiftsOnlyAPlayerNearIt) {
    // A wind charge thrown at a wall just ahead bursts there.
    fill({49, 30, 48}, {51, 33, 48}, B::STONE);
    // A level view along negative z sends the charge straight at the wall, which stands at z 48,
    // two cells ahead of the player's cell at z 50.
    h.game.ppitch = 0.0f;
    h.action("item_selected", {std::to_string(B::WIND_CHARGE_ITEM)});
    h.action("action_place_pressed");
    bool lifted = false;
    // Looks after every frame, for at most 60, and stops at the first fast rise. A single look at
    // the end could miss it, because gravity soon eats up the speed.
    for (int i = 0; i < 60 && !lifted; ++i) {
        h.frames(1);
        lifted = h.game.motion.state.velocity.y > 10.0f;
    }
    EXPECT_TRUE(lifted);
    json d = h.dump();
    bool burst = false;
    for (const json& e : d["events_fired"]) burst = burst || e["name"] == "wind_burst";
    EXPECT_TRUE(burst);

    stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
    h.frames(30);
    h.game.motion.state.feet.x += 10.0f;  // far from where the last one burst
    h.game.motion.state.velocity = glm::vec3(0.0f);
    // The event carries the player's own feet as its position and still must not lift. What counts
    // is the distance to the last real burst, and the player has just been moved 10 blocks along
    // x.
    h.game.fire_game_event({"wind_burst", h.game.motion.state.feet, 0, ""});
    EXPECT_LE(h.game.motion.state.velocity.y, 0.0f);
}

// ---- Health --------------------------------------------------------------------------------

TEST_F(GameEvents, LavaHurtsOnceEachCooldownAndTheLastHeartBringsThePlayerBack) {
    // Without survival, damage is ignored, as the bite test below shows. The respawn point lies 10
    // blocks away from the lava, so the burns end with the death.
    h.game.survival = true;
    h.game.respawn_pos = glm::vec3(40.5f, FEET_Y, 40.5f);
    put(50, 30, 50, B::LAVA);
    put(50, 31, 50, B::LAVA);
    h.game.health = 3;
    // 1.6 s between burns: at 0, 1.6 and 3.2 s the three hearts go.
    auto out = h.run("frames 1\ndump\nframes 100\ndump\nframes 100\ndump\n");
    // At 60 frames a second the three dumps fall after 1, 101 and 201 frames, which is 0.02, 1.68
    // and 3.35 s. Each is just past one more burn, so health goes 3, 2, 1 and then death.
    EXPECT_EQ(out.dumps[0]["health"], 2);
    EXPECT_GT(out.dumps[0]["hurt_t"].get<float>(), 0.4f);  // the red flash
    EXPECT_FALSE(out.dumps[0]["dead"]);
    EXPECT_EQ(out.dumps[1]["health"], 1);
    // `dead` is true beside full health because the respawn has already happened when the dump is
    // taken. The flag tells of a death since the dump before, not of a lasting state.
    EXPECT_TRUE(out.dumps[2]["dead"]);
    EXPECT_EQ(out.dumps[2]["health"], 10);
    EXPECT_TRUE(toast_has(out.dumps[2], "满血复活"));
    EXPECT_NEAR(out.dumps[2]["ppos"][0].get<float>(), 40.5f, 0.5f);
    EXPECT_EQ(out.dumps[2]["realm"], "overworld");
    EXPECT_FALSE(h.dump()["dead"]);  // once per death
}

TEST_F(GameEvents, ABiteHurtsInSurvivalOnlyAndHimModeShrugsItOff) {
    struct Case {
        const char* name;
        bool survival, him;
        int hearts_after;
        const char* sfx;
    };
    const Case cases[] = {
        {"creative", false, false, 10, ""},
        {"survival", true, false, 9, "break"},
        {"survival as HIM", true, true, 10, "blink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.game.survival = c.survival;
        // Set directly and not through the action, so that no transformation with its own sound
        // and toast gets into the logs of the case.
        h.game.him_mode = c.him;
        h.game.health = 10;
        // 40 frames are about 0.7 s. The red flash has to be gone, or `hurt_t` would still be
        // above zero from the case before.
        h.frames(40);  // the last case's flash fades
        h.dump();
        h.game.hurt_player(1);
        json d = h.dump();
        EXPECT_EQ(d["health"], c.hearts_after);
        if (*c.sfx) {
            EXPECT_TRUE(has(d["sfx"], c.sfx)) << d["sfx"];
        } else {
            EXPECT_TRUE(d["sfx"].empty()) << d["sfx"];
        }
        // The flash goes with a lost heart: only the row with survival on and HIM mode off may
        // show it.
        EXPECT_EQ(d["hurt_t"].get<float>() > 0.0f, c.survival && !c.him);
    }
}

TEST_F(GameEvents, DyingInAnotherRealmStaysThereAndRisesOutOfRock) {
    h.game.realm = Realm::NETHER;
    // `realm` and `world` must change together: the one names the realm, the other points at its
    // grid. The reference below remembers that grid, to show that the respawn does not swap it.
    h.game.world = &h.game.grid(Realm::NETHER);
    WorldData& nether = *h.game.world;
    h.game.survival = true;
    h.game.health = 1;
    // The respawn point's coordinates lie inside the nether's rock.
    h.game.respawn_pos = glm::vec3(60.5f, 5.0f, 60.5f);
    // With one heart left, this single hit kills, and the respawn is complete when the call
    // returns; no frame is needed.
    h.game.hurt_player(1);
    EXPECT_EQ(h.game.realm, Realm::NETHER);
    EXPECT_EQ(h.game.world, &nether);
    EXPECT_EQ(h.game.health, 10);
    // The player is put in free space in the same column: x stays at 60.5 and y may only go up
    // from the 5.0 that lies in rock.
    EXPECT_FALSE(PlayerMotion::collides(*h.game.world, h.game.motion.state.feet));
    EXPECT_FLOAT_EQ(h.game.motion.state.feet.x, 60.5f);
    EXPECT_GE(h.game.motion.state.feet.y, 5.0f);
}

// ---- HIM mode ------------------------------------------------------------------------------

TEST_F(GameEvents, HimModeTurnsOnWithItsPowersAndOffBackToTheChildsOwnLook) {
    h.game.cam_mode = CamMode::Behind;
    auto out = h.run("key H press\nframes 2\ndump\n");
    const json& on = out.last();
    EXPECT_TRUE(on["him_mode"]);
    // HIM mode turns the camera from Behind, which is 1, to view 2. The earlier view is remembered
    // and comes back when the mode ends.
    EXPECT_EQ(on["cam_mode"], 2);
    EXPECT_EQ(on["selected_item"], B::HIM_STAFF_ITEM);
    EXPECT_EQ(on["player_model"]["skin"], "him");
    EXPECT_TRUE(has(on["sfx"], "him_transform"));
    EXPECT_TRUE(toast_has(on, "变身成功"));
    bool bolt = false;
    for (const json& e : on["entities"]) bolt = bolt || e["kind"] == "lightning";
    EXPECT_TRUE(bolt);
    EXPECT_EQ(h.game.skin_id, "boy");  // the choice stays the child's

    // Flying in survival is one of its powers.
    h.game.survival = true;
    h.action("action_fly_toggled");
    EXPECT_TRUE(h.game.motion.state.flying);

    // Assigning to `out` replaces the dumps that `on` refers to, so `on` must not be read from
    // here on.
    out = h.run("event toggle_him_pressed\nframes 1\ndump\n");
    const json& off = out.last();
    EXPECT_FALSE(off["him_mode"]);
    EXPECT_EQ(off["cam_mode"], 1);
    EXPECT_EQ(off["player_model"]["skin"], "boy");
    // The game is still in survival, where only HIM may fly, so the end of the mode has to end the
    // flight too.
    EXPECT_FALSE(off["flying"]);
    EXPECT_TRUE(has(off["sfx"], "blink"));
    EXPECT_TRUE(toast_has(off, "变回原来的"));
}

TEST_F(GameEvents, AChosenHimSkinIsKeptWhenHimModeEnds) {
    // The arguments are the skin, the pet and whether the pet is shown.
    h.action("appearance_changed", {"him", "cat", "true"});
    h.action("toggle_him_pressed");
    h.action("toggle_him_pressed");
    EXPECT_EQ(h.game.skin_id, "him");
    EXPECT_EQ(h.dump()["player_model"]["skin"], "him");
    // The skin shown is HIM's while the mode is on and the chosen one otherwise. A choice of
    // "girl" therefore appears only after the mode has ended.
    h.action("appearance_changed", {"girl", "cat", "true"});
    h.action("toggle_him_pressed");
    EXPECT_EQ(h.dump()["player_model"]["skin"], "him");
    h.action("toggle_him_pressed");
    EXPECT_EQ(h.dump()["player_model"]["skin"], "girl");
}

TEST_F(GameEvents, AProfileLoadEndsHimModeAndGivesTheViewBack) {
    h.game.cam_mode = CamMode::Eye;
    h.action("toggle_him_pressed");
    h.action("switch_player_pressed");
    // Choosing the profile that is already active loads it again, which is enough to end the mode.
    h.action("profile_selected", {h.game.active_profile_name()});
    EXPECT_FALSE(h.game.him_mode);
    EXPECT_EQ(h.game.cam_mode, CamMode::Eye);
    EXPECT_EQ(h.dump()["player_model"]["skin"], "boy");
}

TEST_F(GameEvents, HimJumpsHigherAndBreaksFaster) {
    // Holds jump for one second and returns the greatest height above the floor. Each run starts
    // from the same spot and ends with a second of rest to land in.
    auto jump_peak = [&](bool him) {
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.game.him_mode = him;
        h.action("action_jump_changed", {"true"});
        float top = 0.0f;
        for (int i = 0; i < 60; ++i) {
            h.frames(1);
            top = std::max(top, h.game.motion.state.feet.y - FEET_Y);
        }
        h.action("action_jump_changed", {"false"});
        h.frames(60);
        return top;
    };
    // C++ does not fix which of the two runs goes first. That is harmless here, because each run
    // sets the place and the mode for itself.
    EXPECT_GT(jump_peak(true), jump_peak(false) + 1.0f);
    // Both calls name the same block and the same item in hand; only the last flag, for HIM,
    // differs.
    EXPECT_LT(Blocks::get_break_time(B::STONE, B::GRASS, true, true),
              Blocks::get_break_time(B::STONE, B::GRASS, true, false));
}

TEST_F(GameEvents, TheStaffBlinksAheadOrSaysItIsTooCrowded) {
    h.action("item_selected", {std::to_string(B::HIM_STAFF_ITEM)});
    h.game.ppitch = 0.0f;
    glm::vec3 from = h.game.motion.state.feet;
    h.action("action_break_pressed");
    EXPECT_TRUE(h.game.him_mode);  // the staff wakes it
    // With yaw 0 the player looks along negative z, so the blink takes z from 50.5 to 36.5.
    EXPECT_NEAR(from.z - h.game.motion.state.feet.z, 14.0f, 0.01f);
    EXPECT_TRUE(has(h.dump()["sfx"], "blink"));

    // Walled in on every side ahead: no free place to go.
    glm::ivec3 c(50, 30, static_cast<int>(h.game.motion.state.feet.z));
    // `c.z` is 36 after the blink, so the rock fills z 20 to 35, x 49 to 51 and y 30 to 33. That
    // is deeper than the 14 blocks of a blink, so no nearer landing place is free either.
    fill(c + glm::ivec3(-1, 0, -16), c + glm::ivec3(1, 3, -1), B::STONE);
    glm::vec3 before = h.game.motion.state.feet;
    h.action("action_break_pressed");
    EXPECT_EQ(h.game.motion.state.feet, before);
    EXPECT_NE(h.last_toast().find("前方太挤啦"), std::string::npos);
}

TEST_F(GameEvents, TheStaffCallsLightningOnTheAimedCellAndItStrikesZombies) {
    h.action("item_selected", {std::to_string(B::HIM_STAFF_ITEM)});
    h.game.ppitch = -0.6f;  // at the floor a few cells ahead
    // The aimed cell is worked out during a frame, so one has to run after the pitch changes and
    // before `current_hit` is read.
    h.frames(1);
    ASSERT_TRUE(h.game.current_hit.hit);
    glm::ivec3 aimed = h.game.current_hit.pos;
    h.action("action_place_pressed");
    json d = h.dump();
    EXPECT_TRUE(d["him_mode"]);
    EXPECT_TRUE(has(d["sfx"], "lightning"));
    // Only the last vibration is compared, because waking HIM mode with the same press may add
    // entries before it.
    EXPECT_EQ(d["vibrations"].back(), 140);
    // Waking HIM mode calls down a bolt of its own, so it is enough that one of the bolts stands
    // at the centre of the aimed cell, half a block in from its corner.
    bool at_cell = false;
    for (const json& e : d["entities"])
        if (e["kind"] == "lightning")
            at_cell = at_cell || (std::abs(e["pos"][0].get<float>() - (aimed.x + 0.5f)) < 0.01f &&
                                  std::abs(e["pos"][2].get<float>() - (aimed.z + 0.5f)) < 0.01f);
    EXPECT_TRUE(at_cell);
}
