// The panels in the running game, driven by touches through the script runner: what they raise
// reaches the controller, and what the controller does is saved (or not) as it should be.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/text_format.h"
#include "game/world/ancient_city.h"
#include "harness/game_harness.h"

using json = nlohmann::json;

namespace {

// A tap on a named button, in window pixels, as the script runner sends it; then a frame.
std::string tap(GameHarness& h, const std::string& button) {
    ui::Widget* w = h.game.hud->find_widget(button);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The early return below then keeps the null widget from being read.
    EXPECT_NE(w, nullptr) << button;
    if (!w) return "";
    glm::vec2 c = w->global_rect().center() * h.game.hud->ui_scale();
    // Only the script text is built here; the caller runs it. Press and release each get a frame
    // of their own, so the HUD sees the finger go down and come up separately.
    return format_text("touch 0 press %.0f %.0f\nframes 1\ntouch 0 release %.0f %.0f\nframes 1\n",
                       c.x, c.y, c.x, c.y);
}

// Runs the taps one after another, each found where it is once the one before has been made.
json tap_through(GameHarness& h, std::initializer_list<const char*> buttons) {
    for (const char* b : buttons) h.run(tap(h, b));
    return h.run("frames 1\ndump\n").last();
}

// A panel that is not open yields null when looked up in a non-const dump, and looping over null
// finds nothing, so the answer is false instead of an error.
bool has_text(const json& list, const std::string& part) {
    for (const json& t : list)
        if (t.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(PanelsInPlay, TheDumpReadsTheOpenPanelsTexts) {
    GameHarness h;
    h.start_playing();
    json d = tap_through(h, {"pause"});
    EXPECT_EQ(d["panels"], json::array({"pause"}));
    EXPECT_TRUE(d["modal"]);
    EXPECT_TRUE(has_text(d["panel_texts"]["pause"], "休息一下"));
    EXPECT_TRUE(has_text(d["panel_texts"]["pause"], "世界会自动保存在这个设备上"));
    d = tap_through(h, {"pause_continue"});
    EXPECT_TRUE(d["panel_texts"].empty());
    EXPECT_FALSE(d["modal"]);
}

TEST(PanelsInPlay, SkinAndPetChosenInThePanelAreWornAtOnceAndKeptInTheSave) {
    // Kept outside the inner block so that the folder's path outlives the first game. That game is
    // destroyed before a second one opens the same saves.
    std::string dir;
    {
        GameHarness h;
        dir = h.dir();
        h.start_playing();
        json d = tap_through(h, {"pause", "pause_appearance", "skin_girl", "pet_rabbit"});
        EXPECT_EQ(d["player_model"]["skin"], "girl");
        bool rabbit = false;
        for (const json& e : d["entities"])
            rabbit = rabbit || (e["kind"] == "pet" && e["state"] == "rabbit");
        EXPECT_TRUE(rabbit) << d["entities"];
        EXPECT_TRUE(has_text(d["panel_texts"]["appearance"], "🐾 显示宠物：开"));
        // The pet was shown until now, so this one tap hides it. The rabbit had to be looked for
        // among the entities before this point.
        d = tap_through(h, {"pet_visible", "appearance_done"});
        EXPECT_TRUE(d["panels"].empty());
        h.run("save_now\n");
        json saved = h.saved(h.game.active_profile_name());
        EXPECT_EQ(saved["skin"], "girl");
        EXPECT_EQ(saved["pet_type"], "rabbit");
        EXPECT_EQ(saved["pet_visible"], false);
    }
    // No start_playing here: the saved choices must already be in force once the game has been
    // constructed.
    GameHarness again(dir);
    EXPECT_EQ(again.game.skin_id, "girl");
    EXPECT_EQ(again.game.pet_type, "rabbit");
    EXPECT_FALSE(again.game.pet_visible);
    EXPECT_EQ(again.dump()["player_model"]["skin"], "girl");
    EXPECT_EQ(again.game.hud->profile().skin, "girl");
}

TEST(PanelsInPlay, TheResetTakesTwoPressesAndSavesNothingUntilTheNextChange) {
    GameHarness h;
    h.start_playing();
    const std::string me = h.game.active_profile_name();
    // Written straight into the world, so the save is marked dirty by hand on the next line. The 7
    // serves as a marker that must be gone after the reset.
    h.game.world->set_block(40, 20, 40, 7);  // a change of the child's own
    h.game.mark_save_dirty();
    h.run("save_now\n");
    // Without a file on disk at this point, the later checks that it is gone would prove nothing.
    ASSERT_TRUE(h.device.file_exists(h.game.save_mgr.get_save_path(me)));

    json d = tap_through(h, {"pause", "pause_reset"});
    EXPECT_EQ(d["panels"], json::array({"pause"}));
    EXPECT_TRUE(has_text(d["panel_texts"]["pause"], "再点一次确定"));
    EXPECT_TRUE(h.device.file_exists(h.game.save_mgr.get_save_path(me)));  // one press: nothing

    // The pause panel is still open from the first press, so the second tap goes directly to the
    // button.
    d = tap_through(h, {"pause_reset"});
    EXPECT_TRUE(d["panels"].empty());
    EXPECT_TRUE(has_text(d["toasts"], "已重新生成崭新的青禾街道世界"));
    EXPECT_FALSE(d["save_dirty"]);
    EXPECT_FALSE(h.device.file_exists(h.game.save_mgr.get_save_path(me)));
    EXPECT_NE(h.game.overworld.get_block(40, 20, 40), 7);
    // Two seconds without a change must not write the file again. The end of the test shows that
    // the same two seconds are enough for a save when there is a change.
    h.run("frames 120\n");
    EXPECT_FALSE(h.device.file_exists(h.game.save_mgr.get_save_path(me)));

    h.action("toggle_sound_pressed");  // the next change is saved as usual
    h.run("frames 120\n");
    EXPECT_TRUE(h.device.file_exists(h.game.save_mgr.get_save_path(me)));
}

TEST(PanelsInPlay, SwitchingPlayerFromThePauseSavesAndShowsTheStartScreen) {
    GameHarness h;
    h.start_playing();
    // Gives the switch something to save. No save_now follows, so the file read at the end can
    // only come from the switch itself.
    h.action("toggle_music_pressed");
    json d = tap_through(h, {"pause", "pause_switch"});
    EXPECT_FALSE(d["playing"]);
    EXPECT_EQ(d["panels"], json::array({"start"}));
    EXPECT_FALSE(d["save_dirty"]);
    EXPECT_EQ(h.saved(h.game.active_profile_name())["music"], false);
}

TEST(PanelsInPlay, TheMapKeyOpensTheMapAndALandmarkTakesThePlayerThere) {
    GameHarness h;
    h.start_playing();
    json d = h.run("key M press\nframes 2\ndump\n").last();
    EXPECT_EQ(d["panels"], json::array({"map"}));
    EXPECT_TRUE(has_text(d["panel_texts"]["map"], "🏠 小棠家"));
    d = tap_through(h, {"map_school"});
    EXPECT_TRUE(d["panels"].empty());
    bool raised = false;
    // Other events may be in the list too, so it is searched for the one with both the right name
    // and the right argument.
    for (const json& e : d["events"])
        raised =
            raised || (e["name"] == "teleport_requested" && e["args"] == json::array({"school"}));
    EXPECT_TRUE(raised) << d["events"];
    EXPECT_NEAR(d["ppos"][0].get<float>(), 48.5f, 0.01f);
    EXPECT_NEAR(d["ppos"][2].get<float>(), 61.5f, 0.01f);
    EXPECT_TRUE(has_text(d["toasts"], "青禾小学"));
}

TEST(PanelsInPlay, APauseTripTakesThePlayerThere) {
    GameHarness h;
    h.start_playing();
    // Moved 20 blocks off first, or the trip back to the spawn column would prove nothing.
    h.game.motion.state.feet.x += 20.0f;
    json d = tap_through(h, {"pause", "pause_spawn"});
    EXPECT_TRUE(d["panels"].empty());
    EXPECT_NEAR(d["ppos"][0].get<float>(), WorldData::SPAWN_X + 0.5f, 0.01f);
}

TEST(PanelsInPlay, TheAncientCitysGiantGateAsksWhereToGoAndHoldsStillUntilTheChildStepsOut) {
    GameHarness h;
    h.start_playing();
    h.run("event realm_selected ancient\nframes 150\n");  // the arrival's cooldown runs out
    ancient_city::fill_monument_portal(h.game.grid(Realm::ANCIENT), true);
    const std::string in_the_gate = "set ppos 64.5 15.001 66.5\nset pvel 0 0 0\n";
    const std::string out_of_it = "set ppos 64.5 15.001 58.5\nset pvel 0 0 0\n";
    // True if the realm card opens within 120 frames, that is 2 s of standing in the gate.
    auto fill_the_meter = [&] {
        return h.frames_until([&] { return h.game.hud->is_open(HudPanel::Realm); }, 120) > 0;
    };

    h.run(in_the_gate);
    ASSERT_TRUE(fill_the_meter());
    const json asked = h.dump();
    EXPECT_EQ(asked["realm"], "ancient");
    EXPECT_EQ(asked["panels"], json::array({"realm"}));
    EXPECT_TRUE(has_text(asked["panel_texts"]["realm"], "巨口神门已开启！点一个世界立刻穿越："));
    EXPECT_TRUE(has_text(asked["panel_texts"]["realm"], "继续逛远古城市"));
    // While the card is up the gate neither hums nor asks again.
    const json waiting = h.run("frames 120\ndump").last();
    EXPECT_EQ(waiting["realm"], "ancient");
    for (const json& sound : waiting["sfx"]) EXPECT_NE(sound, "portal_ignite");
    EXPECT_FLOAT_EQ(waiting["portal"]["charge"].get<float>(), 0.0f);

    // Keep exploring: standing on in the gate does nothing; out of it and back in, it asks again.
    json stayed = tap_through(h, {"realm_stay"});
    EXPECT_EQ(stayed["panels"], json::array());
    // Frames have passed since the tap, yet the cooldown still reads its full 3.5 s: it does not
    // run down while the player stands in the gate.
    EXPECT_FLOAT_EQ(stayed["portal"]["cooldown"].get<float>(), 3.5f);
    json still = h.run("frames 200\ndump\n").last();
    EXPECT_EQ(still["realm"], "ancient");
    EXPECT_EQ(still["panels"], json::array());
    // 220 frames are about 3.7 s, just over the 3.5 s cooldown, so the gate is ready again when
    // the player steps back in.
    h.run(out_of_it + "frames 220\n" + in_the_gate);
    ASSERT_TRUE(fill_the_meter());
    EXPECT_EQ(h.dump()["panels"], json::array({"realm"}));

    // A world tapped on the card is where the gate leads; the trip home lands at the entrance.
    json chosen = tap_through(h, {"realm_aether"});
    EXPECT_EQ(chosen["realm"], "aether");
    EXPECT_EQ(chosen["panels"], json::array());
    // Well away from (64.5, 66.5), where the player stood in the gate, so coming home does not set
    // it off again.
    EXPECT_EQ(chosen["return_pos"], json::array({38.5f, 15.2f, 26.5f}));
}
