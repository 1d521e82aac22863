// A switch of child that loads over the frames, as the desktop (a worker thread) and the browser
// (a step a frame) do: the loading card shows at once and holds the world being left still, the
// new world comes in whole with its edits, a second choice meanwhile wins, a failed load is told
// as ever, and a world that cannot be saved is never left.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "harness/faulty_file_calls.h"
#include "harness/game_harness.h"

namespace {

using B = Blocks;
using Op = FaultyFileCalls::Op;
constexpr const char* KEPT_UNSAVED =
    "⚠️ 现在还存不了档，先不换人，免得你的世界丢了！请告诉大人。";
const int GOLD_CELL = WorldData::idx(60, 20, 60);

// The two ways a device loads over the frames: a worker thread, or a step a frame.
struct ProfileSwitch : ::testing::TestWithParam<bool> {
    ProfileSwitch() {
        h.device.load_over_frames = true;
        h.device.save_beside_frame = GetParam();
        h.game.on_toast = [this](const std::string& text) { toasts.push_back(text); };
    }
    bool loading() const { return !h.game.loading_child().empty(); }
    // Frames until the switch is over: how many it took, or −1 after some seconds. A worker
    // thread takes its own time, so each frame then waits a millisecond for it.
    int until_loaded() {
        return h.frames_until(
            [&] {
                if (GetParam()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !loading();
            },
            3000);
    }
    bool card_up() const { return h.game.hud->is_open(HudPanel::Loading); }
    int told(const std::string& part) const {
        int n = 0;
        for (const std::string& t : toasts) n += t.find(part) != std::string::npos;
        return n;
    }
    // 小棠 plays with a gold block placed and not yet saved.
    void play_with_gold() {
        h.start_playing();
        h.game.overworld.set_block(60, 20, 60, B::GOLD);
        h.game.mark_save_dirty();
    }

    GameHarness h;
    std::vector<std::string> toasts;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Paces, ProfileSwitch, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Worker" : "StepAFrame"; });

TEST_P(ProfileSwitch, TheCardHoldsTheOldWorldStillUntilTheNewOneIsInWhole) {
    play_with_gold();
    h.action("profile_selected", {"朵朵"});
    EXPECT_TRUE(card_up());
    EXPECT_EQ(h.game.hud->panel_texts("loading").front(), "正在打开 朵朵 的方块世界…");
    EXPECT_FALSE(h.game.hud->close_top_panel());  // neither Escape nor the back closes it
    h.action("action_fly_toggled");               // a tap meant for the world being left
    h.step();
    EXPECT_TRUE(loading());
    EXPECT_EQ(h.game.save_mgr.active_profile, "小棠");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD);
    EXPECT_GT(until_loaded(), 0);
    EXPECT_FALSE(card_up());
    EXPECT_FALSE(h.game.motion.state.flying);
    EXPECT_EQ(h.game.save_mgr.active_profile, "朵朵");
    EXPECT_EQ(h.game.skin_id, "girl");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::AIR);
    EXPECT_EQ(told("已切换到 朵朵 的专属方块世界！"), 1);
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(GOLD_CELL)], B::GOLD);
    EXPECT_TRUE(h.game.playing);
    // Back again: the edits come back with the world, and the frames play it.
    h.action("profile_selected", {"小棠"});
    EXPECT_GT(until_loaded(), 0);
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD);
    EXPECT_EQ(h.game.grid(Realm::NETHER).edits.size(), 0u);
    EXPECT_FALSE(h.game.save_dirty);
    h.action("action_fly_toggled");
    EXPECT_TRUE(h.game.motion.state.flying);
}

TEST_P(ProfileSwitch, TheRealmsComeBackAsALoadInTheFrameBuildsThem) {
    h.start_playing();
    h.game.grid(Realm::END).set_block(20, 30, 20, B::GOLD);
    h.game.end_dragon_defeated = true;
    h.game.grid(Realm::NETHER).set_block(21, 30, 21, B::GLASS);
    h.game.save_now();
    h.action("profile_selected", {"朵朵"});
    until_loaded();
    EXPECT_FALSE(h.game.end_dragon_defeated);
    h.action("profile_selected", {"小棠"});
    until_loaded();
    EXPECT_TRUE(h.game.end_dragon_defeated);
    EXPECT_EQ(h.game.grid(Realm::NETHER).get_block(21, 30, 21), B::GLASS);
    std::vector<std::vector<std::uint8_t>> built;
    for (const WorldData& g : h.game.grids) built.push_back(g.blocks);
    h.game.load_active_profile_world();
    for (std::size_t i = 0; i < built.size(); ++i)
        EXPECT_TRUE(h.game.grids[i].blocks == built[i]) << REALM_NAMES[i].id;
}

TEST_P(ProfileSwitch, AChoiceMadeWhileLoadingIsTheOneThatLands) {
    struct Case {
        std::vector<std::string> choices;  // the first starts the switch, the rest come during it
        std::string lands;
    } cases[] = {
        {{"朵朵", "小棠"}, "小棠"},  // changed their mind: back to the world left, as saved
        {{"朵朵", "朵朵"}, "朵朵"},
        {{"朵朵", "nobody", "小棠", "朵朵"}, "朵朵"},
    };
    for (const Case& c : cases) {
        h.action("profile_selected", {"小棠"});  // a known start: 小棠 with gold, saved
        until_loaded();
        play_with_gold();
        toasts.clear();
        h.action("profile_selected", {c.choices[0]});
        for (std::size_t i = 1; i < c.choices.size(); ++i) {
            h.step();
            h.action("profile_selected", {c.choices[i]});
        }
        EXPECT_GT(until_loaded(), 0) << c.lands;
        EXPECT_EQ(h.game.save_mgr.active_profile, c.lands);
        EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), c.lands == "小棠" ? B::GOLD : B::AIR);
        EXPECT_EQ(told("已切换到"), 1) << c.lands;  // the world never shown is never told
        EXPECT_EQ(told(c.lands), 1);
    }
}

TEST_P(ProfileSwitch, AChildAddedLoadsBehindTheCardTooAndARefusedNameStays) {
    play_with_gold();
    h.action("profile_added", {"阿宝"});
    EXPECT_TRUE(card_up());
    EXPECT_EQ(h.game.save_mgr.active_profile, "小棠");
    EXPECT_GT(until_loaded(), 0);
    EXPECT_EQ(h.game.save_mgr.active_profile, "阿宝");
    EXPECT_TRUE(h.game.save_mgr.is_listed("阿宝"));
    EXPECT_EQ(told("欢迎新伙伴 阿宝！已为你建好专属存档！"), 1);
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::AIR);
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(GOLD_CELL)], B::GOLD);
    // A name whose file would be another child's: refused once the world left is saved.
    h.action("profile_added", {"Tom 2"});
    until_loaded();
    h.game.overworld.set_block(60, 20, 60, B::GLASS);
    h.action("profile_added", {"tom_2"});
    until_loaded();
    EXPECT_FALSE(card_up());
    EXPECT_EQ(h.game.save_mgr.active_profile, "Tom 2");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GLASS);
    EXPECT_NE(h.last_toast().find("撞车"), std::string::npos);
}

TEST_P(ProfileSwitch, TheSwitchPlayerButtonSavesBesideTheFrame) {
    play_with_gold();
    h.action("switch_player_pressed");
    EXPECT_FALSE(h.game.playing);
    h.game.save_mgr.wait_for_save();
    h.step();
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(GOLD_CELL)], B::GOLD);
    EXPECT_EQ(told("没能存档"), 0);
}

TEST_P(ProfileSwitch, AWorldThatCannotBeSavedIsNotLeft) {
    play_with_gold();
    std::filesystem::rename(h.dir(), h.dir() + ".away");
    std::ofstream(h.dir()) << "not a folder";
    h.action("profile_selected", {"朵朵"});
    until_loaded();
    EXPECT_FALSE(card_up());
    EXPECT_EQ(h.game.save_mgr.active_profile, "小棠");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD);
    EXPECT_EQ(h.last_toast(), KEPT_UNSAVED);
    std::filesystem::remove(h.dir());
    std::filesystem::rename(h.dir() + ".away", h.dir());
    h.action("profile_selected", {"朵朵"});
    until_loaded();
    EXPECT_EQ(h.game.save_mgr.active_profile, "朵朵");
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(GOLD_CELL)], B::GOLD);
}

TEST_P(ProfileSwitch, AClosedWindowMidLoadKeepsTheWorldItLeft) {
    play_with_gold();
    h.action("profile_selected", {"朵朵"});
    h.frames(2);
    h.close_window();
    EXPECT_TRUE(h.game.quit_requested());
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(GOLD_CELL)], B::GOLD);
    GameHarness restarted(h.dir());
    EXPECT_EQ(restarted.game.save_mgr.active_profile, "小棠");
    EXPECT_EQ(restarted.game.overworld.get_block(60, 20, 60), B::GOLD);
}

// A file that is damaged is set aside, one that cannot be read is held: told once the new world
// is in, as a load in the frame tells it. The faulty calls count on one thread, so these load a
// step a frame.
TEST(ProfileSwitchFaults, AFailedLoadIsToldAsEver) {
    struct Case {
        const char* name;
        int read_errno;  // 0: the file is damaged instead
        const char* told;
        bool set_aside;
    } cases[] = {
        {"damaged", 0, "📦 你之前的世界文件坏掉了", true},
        {"unreadable", EACCES, "现在打不开你的世界（存档文件夹没有权限）", false},
    };
    for (const Case& c : cases) {
        GameHarness h;
        h.device.load_over_frames = true;
        std::string file = h.game.save_mgr.get_save_path("朵朵");
        h.device.write_file(file, "{\"name\":\"朵朵\",\"edits\":{\"1\":");
        FaultyFileCalls faulty(h.dir());
        faulty.failing = Op::READ;
        faulty.fail_errno = c.read_errno;
        h.device.store().set_calls(&faulty);
        h.start_playing();
        h.action("profile_selected", {"朵朵"});
        EXPECT_GT(h.frames_until([&] { return h.game.loading_child().empty(); }, 60), 0);
        h.device.store().set_calls(nullptr);
        EXPECT_EQ(h.game.save_mgr.active_profile, "朵朵") << c.name;
        EXPECT_NE(h.last_toast().find(c.told), std::string::npos) << c.name << h.last_toast();
        EXPECT_EQ(h.device.file_exists(file), !c.set_aside) << c.name;
        EXPECT_EQ(h.device.file_exists(file + ".1.bad"), c.set_aside) << c.name;
        EXPECT_EQ(h.game.save_mgr.is_held("朵朵"), !c.set_aside) << c.name;
        EXPECT_EQ(h.game.overworld.edits.size(), 0u) << c.name;  // a fresh world meanwhile
    }
}

TEST_P(ProfileSwitch, AScriptsNextLineWaitsForTheNewWorldButFramesAndDumpsGoOn) {
    h.script("fill 60 20 60 60 20 60 18\nsave_now\n");
    GameHarness::ScriptOutput out = h.run(
        "event profile_selected 朵朵\nframes 1\ndump\nevent profile_selected 小棠\n"
        "world_at 60 20 60\nevent start_game_pressed\ndump\n");
    EXPECT_EQ(out.dumps[0]["active_profile"], "小棠");  // a dump says how things stand
    EXPECT_EQ(out.dumps[0]["loading_child"], "朵朵");
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], "18");
    EXPECT_EQ(out.last()["active_profile"], "小棠");
    EXPECT_TRUE(out.last()["playing"]);
}

TEST(ProfileSwitchCard, ItsBarFillsAsTheStepsGoAStepAFrame) {
    GameHarness h;
    h.device.load_over_frames = true;
    h.action("profile_selected", {"朵朵"});
    std::vector<float> widths;
    while (h.game.hud->is_open(HudPanel::Loading) && widths.size() < 60) {
        widths.push_back(h.game.hud->find_widget("loading_bar")->size.x);
        h.step();
    }
    ASSERT_LT(widths.size(), 60u);
    EXPECT_EQ(widths.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    EXPECT_GT(std::count_if(widths.begin(), widths.end(), [&](float w) { return w > 0.0f; }), 4);
    EXPECT_EQ(h.game.save_mgr.active_profile, "朵朵");
}
