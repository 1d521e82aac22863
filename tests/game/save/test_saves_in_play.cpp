// The game around its saves: an added child is welcomed only once the list naming it is
// written, a close waits while unsaved play is being written, a world set aside at the start
// is told when play begins, and a save or an event cannot name a skin or pet the game lacks.
#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "harness/faulty_file_calls.h"
#include "harness/game_harness.h"

namespace {

using Op = FaultyFileCalls::Op;
constexpr const char* WELCOME = "欢迎新伙伴 阿宝！已为你建好专属存档！";

struct SavesInPlay : ::testing::Test {
    SavesInPlay() : faulty(h.dir()) {
        h.game.on_toast = [this](const std::string& text) { toasts.push_back(text); };
    }
    void fail(Op op, int error) {
        faulty.failing = op;
        faulty.fail_errno = error;
        h.device.store().set_calls(&faulty);
    }
    void heal() { h.device.store().set_calls(nullptr); }
    int told(const std::string& part) const {
        int n = 0;
        for (const std::string& t : toasts) n += t.find(part) != std::string::npos;
        return n;
    }

    GameHarness h;
    FaultyFileCalls faulty;
    std::vector<std::string> toasts;
};

}  // namespace

TEST_F(SavesInPlay, AChildAddedOnAFullDiskIsWelcomedOnlyOnceTheListIsWritten) {
    h.start_playing();
    fail(Op::WRITE, ENOSPC);
    h.action("profile_added", {"阿宝"});
    EXPECT_EQ(h.game.save_mgr.active_profile, "阿宝");
    EXPECT_EQ(told(WELCOME), 0);
    EXPECT_EQ(told("设备空间满了"), 1);
    h.frames(73 * 3);  // retried with the saves, still full
    EXPECT_EQ(told(WELCOME), 0);
    EXPECT_TRUE(h.game.save_mgr.list_pending());
    heal();
    h.frames(73);
    EXPECT_EQ(told(WELCOME), 1);
    EXPECT_FALSE(h.game.save_mgr.list_pending());
    GameHarness restarted(h.dir());
    EXPECT_TRUE(restarted.game.save_mgr.is_listed("阿宝"));
}

TEST_F(SavesInPlay, ACloseWaitsForUnsavedPlayUntilItIsWritten) {
    h.start_playing();
    h.game.overworld.set_block(50, 20, 50, Blocks::GOLD);
    fail(Op::WRITE, ENOSPC);
    h.close_window();
    EXPECT_FALSE(h.game.quit_requested());
    EXPECT_EQ(told("存好了就关"), 1);
    int tries = faulty.calls;
    h.frames(60 * 2);
    EXPECT_FALSE(h.game.quit_requested());
    EXPECT_GT(faulty.calls, tries + 2);  // tried every half second
    h.frames(60 * 4);
    EXPECT_EQ(told("窗口先不关"), 1);  // a few seconds on, the child hears it again
    EXPECT_FALSE(h.game.quit_requested());
    heal();
    h.frames(80);  // the usual retry
    EXPECT_TRUE(h.game.quit_requested());
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(WorldData::idx(50, 20, 50))], Blocks::GOLD);
}

TEST_F(SavesInPlay, ASecondCloseQuitsWhateverIsUnsaved) {
    h.game.overworld.set_block(50, 20, 50, Blocks::GOLD);
    fail(Op::RENAME, EROFS);
    h.close_window();
    EXPECT_FALSE(h.game.quit_requested());
    h.close_window();
    EXPECT_TRUE(h.game.quit_requested());
}

TEST(SavesAtStart, AWorldSetAsideIsToldWhenPlayBegins) {
    std::string dir = GameHarness::fresh_dir();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/miro_v4_profile_小棠.json") << "{\"edits\":{\"1\":";
    GameHarness h(dir);
    EXPECT_TRUE(std::filesystem::exists(dir + "/miro_v4_profile_小棠.json.1.bad"));
    h.start_playing();
    EXPECT_NE(h.last_toast().find("收在一边"), std::string::npos) << h.last_toast();
    bool logged = false;
    for (const std::string& line : h.device.logged)
        logged = logged ||
                 line.find("kept aside as miro_v4_profile_小棠.json.1.bad") != std::string::npos;
    EXPECT_TRUE(logged);
    h.action("start_game_pressed");  // told once
    int said = 0;
    for (const platform::SpeechRequest& r : h.device.spoken)
        said += r.text.find("收在一边") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST(SavesAtStart, OnlyTheGamesSkinsAndPetsAreTaken) {
    std::string dir = GameHarness::fresh_dir();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/miro_v4_profile_小棠.json")
        << "{\"skin\":\"" << std::string(1 << 20, 'x') << "\",\"pet_type\":\"../cat\"}";
    GameHarness h(dir);
    EXPECT_EQ(h.game.skin_id, "boy");
    EXPECT_EQ(h.game.pet_type, "dog");
    h.action("appearance_changed", {"girl", "cat", "true"});
    EXPECT_EQ(h.game.skin_id, "girl");
    h.action("appearance_changed", {std::string(1 << 20, 'x'), "cat", "true"});
    h.action("appearance_changed", {"boy", "unicorn", "false"});
    EXPECT_EQ(h.game.skin_id, "girl");
    EXPECT_EQ(h.game.pet_type, "cat");
    EXPECT_TRUE(h.game.pet_visible);
    h.game.save_now();
    EXPECT_EQ(h.saved("小棠")["skin"], "girl");
}

TEST(SavesAtStart, AScriptedHealthIsHeldToTheHearts) {
    GameHarness h;
    for (auto [value, hearts] : {std::pair{"1e30", 10}, {"-1e30", 0}, {"7.9", 7}}) {
        h.script(std::string("set health ") + value + "\n");
        EXPECT_FALSE(h.runner.failed()) << h.runner.error();
        EXPECT_EQ(h.game.health, hearts) << value;
    }
}

// The desktop writes its autosaves on a worker thread; the game goes on meanwhile and hears
// how each one went.
struct SavesBesideTheFrame : SavesInPlay {
    SavesBesideTheFrame() { h.device.save_beside_frame = true; }
    // Frames until the autosave starts (1.2 s after the change, give or take a frame): it is
    // under way right after the frame that started it.
    void until_started() {
        for (int i = 0; i < 80 && !h.game.save_mgr.save_under_way(); ++i) h.step();
    }
    // Frames until the save under way has landed and been taken in.
    void until_landed() {
        for (int i = 0; i < 1000 && h.game.save_mgr.save_under_way(); ++i) {
            h.game.save_mgr.wait_for_save();
            h.step();
        }
    }
};

TEST_F(SavesBesideTheFrame, AnAutosaveLandsWhilePlayGoesOn) {
    h.start_playing();
    h.action("toggle_sound_pressed");
    until_started();
    EXPECT_TRUE(h.game.save_mgr.save_under_way());
    EXPECT_FALSE(h.game.save_dirty);
    h.game.overworld.set_block(50, 20, 50, Blocks::GOLD);  // while it is being written
    h.game.mark_save_dirty();
    until_landed();
    EXPECT_EQ(h.saved("小棠")["sound"], false);
    EXPECT_TRUE(h.game.save_dirty);  // the newer edit waits for the next save
    until_started();
    until_landed();
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(WorldData::idx(50, 20, 50))], Blocks::GOLD);
    EXPECT_FALSE(h.game.save_dirty);
}

TEST_F(SavesBesideTheFrame, AFailedAutosaveIsToldAndTriedAgain) {
    h.start_playing();
    fail(Op::WRITE, ENOSPC);
    h.action("toggle_sound_pressed");
    until_started();
    until_landed();
    EXPECT_TRUE(h.game.save_dirty);
    EXPECT_EQ(told("设备空间满了"), 1);
    heal();
    until_started();
    until_landed();
    EXPECT_FALSE(h.game.save_dirty);
    EXPECT_EQ(h.saved("小棠")["sound"], false);
}

TEST_F(SavesBesideTheFrame, ACloseOrASwitchWaitsForTheSaveUnderWay) {
    h.start_playing();
    h.action("toggle_sound_pressed");
    until_started();
    ASSERT_TRUE(h.game.save_mgr.save_under_way());
    h.game.overworld.set_block(50, 20, 50, Blocks::GOLD);
    h.action("profile_selected", {"朵朵"});
    EXPECT_EQ(h.game.save_mgr.active_profile, "朵朵");
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(WorldData::idx(50, 20, 50))], Blocks::GOLD);
    h.action("toggle_music_pressed");
    until_started();
    ASSERT_TRUE(h.game.save_mgr.save_under_way());
    h.close_window();
    EXPECT_TRUE(h.game.quit_requested());
    EXPECT_EQ(h.saved("朵朵")["music"], false);
    EXPECT_EQ(told("没能存档"), 0);
}
