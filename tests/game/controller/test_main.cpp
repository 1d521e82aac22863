/*
 * Runs the whole game without a screen and checks how it starts, saves, switches profiles, counts
 * time and gates buttons and keys. Each test builds its own GameHarness, sends actions or input
 * events or sets fields of `h.game`, lets frames pass, and then reads the state, the last toast,
 * the device's log or the saved JSON. Frames run at 60 a second and a save falls due 1.2 s after
 * the last change, so 73 frames are the usual wait for one. A restart is played by closing one
 * harness and opening another on the same folder.
 */
#include <gtest/gtest.h>

#include "game/audio/audio_mgr.h"
#include "game/look/chunk_mesher.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using B = Blocks;
using json = nlohmann::json;
using platform::Key;

namespace {

// Swaps the data folder for a plain file, so every write and rename fails as on a full or broken
// disk (folder permissions would not stop the root user that tests may run as); `restore` puts
// the folder back with its files.
struct FolderAway {
    // The folder is gone as soon as the object exists. Nothing brings it back at the end of the
    // scope, so a test calls `restore` itself.
    explicit FolderAway(std::string dir) : dir(std::move(dir)) { take(); }
    // The rename frees the name for the plain file, so it has to come first. Calls to `take` and
    // `restore` must alternate.
    void take() {
        std::filesystem::rename(dir, dir + ".away");
        std::ofstream(dir) << "not a folder";
    }
    // The plain file has to go first, because a folder cannot be renamed onto a file.
    void restore() {
        std::filesystem::remove(dir);
        std::filesystem::rename(dir + ".away", dir);
    }
    std::string dir;
};

// Counts the speech requests whose text contains `part`. Each comparison adds 0 or 1, so a request
// counts once even if the part occurs in it twice.
int spoken_containing(const GameHarness& h, const std::string& part) {
    int n = 0;
    for (const platform::SpeechRequest& r : h.device.spoken)
        n += r.text.find(part) != std::string::npos;
    return n;
}

// This text and the next differ only in the reason in brackets. Both contain 没能存档, the part by
// which the tests count how often a failure was spoken.
constexpr const char* SAVE_FAILED =
    "⚠️ "
    "刚才没能存档（存档文件夹不见了），我会一直再试！请告诉大人。";
constexpr const char* DEVICE_SAVE_FAILED =
    "⚠️ "
    "刚才没能存档（设备没能把存档留住），我会一直再试！请告诉大人。";
// Shown when a profile switch or a new profile is refused because the current world could not be
// saved.
constexpr const char* KEPT_UNSAVED =
    "⚠️ 现在还存不了档，先不换人，免得你的世界丢了！请告诉大人。";

}  // namespace

TEST(MainStartUp, StartsOnTheStartScreenWithAFreshWorld) {
    GameHarness h;
    EXPECT_FALSE(h.game.playing);
    EXPECT_TRUE(h.game.hud->is_open(HudPanel::Start));
    EXPECT_EQ(h.game.world, &h.game.overworld);
    EXPECT_EQ(h.game.overworld.get_block(104, 15, 72), B::JUKEBOX);
    EXPECT_EQ(h.game.selected_item, B::GRASS);
    EXPECT_EQ(h.game.quick_slots, (std::vector<int>{B::GRASS, B::TORCH_ITEM, B::AXE_ITEM}));
    EXPECT_FALSE(h.game.save_dirty);
    // The profile list is on disk from the first start, while a child's own save appears only
    // after a change.
    EXPECT_TRUE(h.device.file_exists(SaveMgr::META_FILE));
    EXPECT_FALSE(h.game.save_mgr.has_profile_save("小棠"));  // nothing written before a change
}

TEST(MainStartUp, ScriptedDumpHasTheObservableState) {
    GameHarness h;
    // The script asks for a single dump, because json::parse takes exactly one document and would
    // fail on two in a row.
    h.script("frames 30\ndump\n");
    json d = json::parse(h.out.str());
    // These keys are what scripts can read from a dump. Renaming one in the game breaks them, and
    // this list shows it by name.
    for (const char* key : {"realm",          "ppos",       "pvel",          "pyaw",
                            "ppitch",         "on_ground",  "flying",        "survival",
                            "health",         "playing",    "selected_item", "quick_slots",
                            "world_time",     "is_night",   "action_label",  "status_line",
                            "toasts",         "spoken",     "sfx",           "vibrations",
                            "cam_mode",       "in_water",   "in_lava",       "current_hit",
                            "mining",         "stack_mode", "stack_anchor",  "profiles",
                            "active_profile", "save_dirty", "screen",        "joy_vec",
                            "look_delta",     "modal",      "panels",        "hud",
                            "respawn_pos",    "time_auto",  "him_mode",      "events",
                            "doors",          "torches",    "beds",          "chests",
                            "ui_scale",       "camera"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["realm"], "overworld");
    EXPECT_EQ(d["playing"], false);
    EXPECT_EQ(d["health"], 10);
    EXPECT_NEAR(d["world_time"].get<double>(), 0.42, 1e-6);
    // A cell of -1 in all three coordinates means that nothing is being mined.
    EXPECT_EQ(d["mining"]["cell"], json({-1, -1, -1}));
    EXPECT_EQ(d["profiles"], json({"小棠", "朵朵"}));
}

TEST(MainStartUp, StartScreenFreezesTimeButStillSavesAndMeshes) {
    GameHarness h;
    // The world behind the start screen is whole before its first frame.
    const auto& dirty = h.game.overworld.dirty_chunks;
    EXPECT_EQ(std::count(dirty.begin(), dirty.end(), true), 0);
    // No dirty flags alone would not prove that there is something to draw, so each column must
    // also hold a mesh.
    for (int i = 0; i < ChunkMesher::COLUMNS; ++i)
        EXPECT_NE(h.game.mesher->opaque_nodes[i].mesh, nullptr) << "column " << i;
    h.game.overworld.set_block(40, 30, 40, Blocks::STONE, false);
    h.frames(2);
    EXPECT_EQ(std::count(dirty.begin(), dirty.end(), true), 0);  // an edit is meshed in its frame
    h.action("mode_changed", {"true"});
    // One second is less than the 1.2 s of the save delay, so the change must still be pending
    // below, while the world's clock has not moved from 0.42.
    h.frames(60);
    EXPECT_FLOAT_EQ(h.game.world_time, 0.42f);
    EXPECT_EQ(h.game.hud->state().status_line, "");  // no snapshot under the start screen
    EXPECT_TRUE(h.game.save_dirty);
    // 60 and 13 frames make 73, or 1.217 s. 72 frames would land exactly on 1.2 s; the extra one
    // keeps the test off that edge.
    h.frames(13);  // 1.2 s after the change
    EXPECT_FALSE(h.game.save_dirty);
    EXPECT_EQ(h.saved("小棠")["survival"], true);
}

TEST(MainStartUp, PlayStartedAtOnceOpensOnAFullyMeshedWorld) {
    GameHarness h;
    h.action("start_game_pressed");  // before the start screen has drawn a single frame
    // The single frame must not find columns still waiting for a mesh, or the child would start
    // play in a world with holes.
    h.frames(1);
    const auto& dirty = h.game.overworld.dirty_chunks;
    EXPECT_EQ(std::count(dirty.begin(), dirty.end(), true), 0);
    for (int i = 0; i < ChunkMesher::COLUMNS; ++i)
        EXPECT_NE(h.game.mesher->opaque_nodes[i].mesh, nullptr) << "column " << i;
}

TEST(MainSaving, BurstIsWrittenOnce1_2sAfterTheLastChange) {
    GameHarness h;
    h.start_playing();
    for (int i = 0; i < 5; ++i) {
        h.action("toggle_music_pressed");
        // Each press starts the 1.2 s again, and 1 s is too short for it to run out. Five seconds
        // pass in all without a file.
        h.frames(60);  // 1 s apart
        EXPECT_FALSE(h.game.save_mgr.has_profile_save("小棠"));
    }
    h.frames(13);
    EXPECT_TRUE(h.game.save_mgr.has_profile_save("小棠"));
    // Music starts switched on, and five presses, an odd number, leave it off. The one write holds
    // the final state.
    EXPECT_EQ(h.saved("小棠")["music"], false);
}

TEST(MainSaving, LifecycleNoticesSaveAtOnce) {
    using Kind = platform::InputEvent::Kind;
    for (Kind kind : {Kind::Paused, Kind::FocusLost, Kind::CloseRequested}) {
        GameHarness h;
        h.game.overworld.set_block(50, 20, 50, B::GOLD);
        platform::InputEvent e;
        e.kind = kind;
        // No frame runs after this, so the save has to happen inside `handle_input`; the app may
        // get no further frame once it is paused or closed.
        h.game.handle_input(e);
        json saved = h.saved("小棠");
        // Edits are stored under the cell's index written as text. For (50, 20, 50) that is 20 *
        // 16384 + 50 * 128 + 50 = 334130.
        EXPECT_EQ(saved["edits"][std::to_string(WorldData::idx(50, 20, 50))], B::GOLD);
        // All three notices save, but only the request to close may end the game.
        EXPECT_EQ(h.game.quit_requested(), kind == Kind::CloseRequested);
    }
}

TEST(MainSaving, FailedWriteIsRetriedAfterTheDelay) {
    GameHarness h;
    h.action("toggle_sound_pressed");
    // Only the next write fails. The change stays pending, and the try after another full delay
    // goes through.
    h.device.store().fail_next_write_after(10);
    h.frames(73);
    EXPECT_TRUE(h.game.save_dirty);  // the write failed: still pending
    EXPECT_FALSE(h.game.save_mgr.has_profile_save("小棠"));
    h.frames(73);
    EXPECT_FALSE(h.game.save_dirty);
    EXPECT_EQ(h.saved("小棠")["sound"], false);
}

TEST(MainSaving, AFailedSaveIsToldOnceAndRetriedUntilItWorks) {
    GameHarness h;
    h.start_playing();
    h.action("toggle_sound_pressed");
    FolderAway away(h.dir());
    h.frames(73);
    // The toast is checked against the full text, so the reason in brackets has to fit the missing
    // folder.
    EXPECT_EQ(h.last_toast(), SAVE_FAILED);
    EXPECT_EQ(spoken_containing(h, "没能存档"), 1);
    h.frames(73 * 4);  // four more failed tries: still pending, not told again
    EXPECT_TRUE(h.game.save_dirty);
    EXPECT_EQ(spoken_containing(h, "没能存档"), 1);
    away.restore();
    // Nothing new has changed since the folder came back. The pending save is written by the
    // repeated tries alone.
    h.frames(73);
    EXPECT_FALSE(h.game.save_dirty);
    EXPECT_EQ(h.saved("小棠")["sound"], false);
    // Once a save has worked, the next failure is told again.
    away.take();
    h.action("toggle_sound_pressed");
    h.frames(73);
    EXPECT_EQ(spoken_containing(h, "没能存档"), 2);
    away.restore();
}

// The browser's storage keeps a save in memory and learns later that it did not land: the
// device says so once per failure and retries on its own, and the child hears it as from a
// failed write.
TEST(MainSaving, ADeviceThatCouldNotKeepASaveIsToldToTheChild) {
    GameHarness h;
    h.start_playing();
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::SaveFailed;
    h.game.handle_input(e);
    EXPECT_EQ(h.last_toast(), DEVICE_SAVE_FAILED);
    // The same notice comes a second time with no successful save in between, so it must not be
    // spoken again.
    h.game.handle_input(e);
    h.frames(2);
    EXPECT_EQ(spoken_containing(h, "没能存档"), 1);
    // A save that worked in between: the next failure is told again.
    h.action("toggle_sound_pressed");
    // Gives the pending save time to succeed, which is what allows the next failure to be told.
    h.frames(73);
    EXPECT_FALSE(h.game.save_dirty);
    h.game.handle_input(e);
    h.frames(2);
    EXPECT_EQ(spoken_containing(h, "没能存档"), 2);
}

TEST(MainSaving, ClosingTriesOnceMoreAfterAFailedWrite) {
    GameHarness h;
    h.game.overworld.set_block(50, 20, 50, B::GOLD);
    h.device.store().fail_next_write_after(10);
    // The first write of the closing save fails and a second try follows at once, since there is
    // no later frame to wait for.
    h.close_window();
    EXPECT_EQ(h.saved("小棠")["edits"][std::to_string(WorldData::idx(50, 20, 50))], B::GOLD);
}

TEST(MainSaving, EditsAndProgressComeBackAfterARestart) {
    // Declared outside the block so that the folder's path outlives the first harness. That
    // harness must be gone before the second one opens the folder.
    std::string dir;
    {
        GameHarness h;
        dir = h.dir();
        // A removed block is an edit as well: the cell has to come back as air and not as the
        // block the world generator puts there.
        h.game.overworld.set_block(40, 14, 40, B::AIR);
        h.game.overworld.set_block(40, 15, 41, B::TNT);
        h.game.overworld.torches.push_back({41, 15, 41, false});
        h.game.grid(Realm::SHANHAI).set_block(3, 3, 3, B::GOLD);
        h.game.trial_keys = 2;
        h.action("mode_changed", {"true"});
        h.action("toggle_voice_pressed");
        h.action("appearance_changed", {"girl", "cat", "false"});
        h.game.save_now();
    }
    GameHarness h(dir);
    const WorldData& w = h.game.overworld;
    EXPECT_EQ(w.get_block(40, 14, 40), B::AIR);
    EXPECT_EQ(w.get_block(40, 15, 41), B::TNT);
    EXPECT_EQ(h.game.grid(Realm::SHANHAI).get_block(3, 3, 3), B::GOLD);
    EXPECT_EQ(h.game.trial_keys, 2);
    EXPECT_TRUE(h.game.survival);
    EXPECT_FALSE(h.game.audio->voice_enabled);
    EXPECT_EQ(h.game.skin_id, "girl");
    EXPECT_EQ(h.game.pet_type, "cat");
    EXPECT_FALSE(h.game.pet_visible);
    int builtin = 0, placed = 0;
    // The conditional picks one of the two counters and the increment applies to that one. Were
    // the generated torches also loaded from the save, the first count would be above 6.
    for (const TorchRecord& t : w.torches) (t.builtin ? builtin : placed)++;
    EXPECT_EQ(builtin, 6);  // regenerated, never loaded twice
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(w.beds.size(), 1u);
}

TEST(MainProfiles, AddSelectAndResetFlows) {
    GameHarness h;
    h.start_playing();
    // The spaces around the name are cut off, as the next check shows.
    h.action("profile_added", {"  阿宝  "});
    EXPECT_EQ(h.game.save_mgr.active_profile, "阿宝");
    EXPECT_EQ(h.last_toast(), "欢迎新伙伴 阿宝！已为你建好专属存档！");
    EXPECT_TRUE(h.game.save_mgr.has_profile_save("小棠"));  // saved before switching
    // Marks the new child's world. The block must be missing in the other world and be back on
    // return, so each profile keeps its own edits.
    h.game.overworld.set_block(60, 20, 60, B::GOLD);
    h.action("profile_selected", {"小棠"});
    EXPECT_EQ(h.last_toast(), "已切换到 小棠 的专属方块世界！");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::AIR);
    h.action("profile_selected", {"阿宝"});
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD);
    h.action("reset_world_confirmed");
    EXPECT_EQ(h.last_toast(), "🌍 已重新生成崭新的青禾街道世界！");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::AIR);
    // The reset removes the file and writes no new one; the next save comes with the next change.
    EXPECT_FALSE(h.game.save_mgr.has_profile_save("阿宝"));
    EXPECT_TRUE(h.game.playing);  // loading a profile does not leave play
}

TEST(MainProfiles, ASwitchOrAddNeverDropsAnUnsavedWorld) {
    GameHarness h;
    h.start_playing();
    h.action("profile_added", {"阿宝"});
    h.game.overworld.set_block(60, 20, 60, B::GOLD);
    h.game.mark_save_dirty();
    FolderAway away(h.dir());
    // Selecting and adding are the two ways to leave a profile. While the save fails, both must
    // keep the child, the world in memory and the message.
    for (auto [action, name] : {std::pair{"profile_selected", "小棠"}, {"profile_added", "Kim"}}) {
        h.action(action, {name});
        EXPECT_EQ(h.game.save_mgr.active_profile, "阿宝") << action;
        EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD) << action;
        EXPECT_EQ(h.last_toast(), KEPT_UNSAVED) << action;
    }
    away.restore();
    // The same request works once the folder is back, and the world left behind is now in its
    // file.
    h.action("profile_selected", {"小棠"});
    EXPECT_EQ(h.game.save_mgr.active_profile, "小棠");
    EXPECT_EQ(h.saved("阿宝")["edits"][std::to_string(WorldData::idx(60, 20, 60))], B::GOLD);
}

TEST(MainProfiles, ASwitchAfterAFailedSaveTriesOnceMoreBeforeLeaving) {
    GameHarness h;
    h.start_playing();
    h.action("profile_added", {"阿宝"});
    h.game.overworld.set_block(60, 20, 60, B::GOLD);
    h.game.mark_save_dirty();
    h.device.store().fail_next_write_after(10);
    // The first write of the switch fails and the second succeeds. One passing fault therefore
    // does not keep the child from switching.
    h.action("profile_selected", {"小棠"});
    EXPECT_EQ(h.game.save_mgr.active_profile, "小棠");
    EXPECT_EQ(h.saved("阿宝")["edits"][std::to_string(WorldData::idx(60, 20, 60))], B::GOLD);
}

TEST(MainProfiles, OnlyAListedChildCanBeSelected) {
    GameHarness h;
    // This edit is in memory only. If the unknown name caused a reload, the block would be lost.
    h.game.overworld.set_block(60, 20, 60, B::GOLD);
    h.action("profile_selected", {"nobody"});
    EXPECT_EQ(h.game.save_mgr.active_profile, "小棠");
    EXPECT_EQ(h.game.save_mgr.profiles, (std::vector<std::string>{"小棠", "朵朵"}));
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD);  // nothing reloaded
    ASSERT_EQ(h.device.logged.size(), 1u);
    EXPECT_NE(h.device.logged[0].find("nobody"), std::string::npos);
}

TEST(MainStartUp, LeftoverTemporariesAreRemovedAtStart) {
    std::string dir = GameHarness::fresh_dir();
    // The folder and the leftover must exist before the harness, because the cleanup runs at its
    // start.
    std::filesystem::create_directories(dir);
    // The text stops in the middle, like a write that was cut off. The unnamed stream closes at
    // the end of the statement, so the file is complete on disk before the game starts.
    std::ofstream(dir + "/miro_v4_profile_小棠.json.tmp") << "{\"edits\":{\"1";
    GameHarness h(dir);
    EXPECT_FALSE(h.device.file_exists("miro_v4_profile_小棠.json.tmp"));
    EXPECT_EQ(h.device.logged.size(), 1u);
}

TEST(MainProfiles, ANameThatWouldShareAFileIsRefused) {
    GameHarness h;
    h.action("profile_added", {"Tom 2"});
    h.game.overworld.set_block(60, 20, 60, B::GOLD);
    // The two names differ only in a capital letter and in a space against an underscore, and both
    // lead to the same save file. Accepting the second would let two children overwrite each
    // other's world.
    h.action("profile_added", {"tom_2"});
    EXPECT_EQ(h.game.save_mgr.active_profile, "Tom 2");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::GOLD);  // nothing reloaded
    EXPECT_NE(h.last_toast().find("Tom 2"), std::string::npos);
}

TEST(MainProfiles, ResetIsTrueEvenWhenTheFileCannotBeRead) {
    GameHarness h;
    h.game.overworld.set_block(60, 20, 60, B::GOLD);
    h.game.save_now();
    // A reset must not read the old file back, whatever happened to the delete.
    h.device.write_file(h.game.save_mgr.get_save_path("小棠") + ".tmp", "x");
    h.action("reset_world_confirmed");
    EXPECT_EQ(h.game.overworld.get_block(60, 20, 60), B::AIR);
}

TEST(MainLoop, RegenerationOnlyInSurvivalDaytime) {
    // The first row is the only one that heals. The second fails on the time, as 0.02 is night,
    // and the third on the mode.
    struct Case {
        bool survival;
        float time;
        int expected;
    } cases[] = {{true, 0.45f, 6}, {true, 0.02f, 5}, {false, 0.45f, 5}};
    for (const Case& c : cases) {
        GameHarness h;
        h.action("mode_changed", {c.survival ? "true" : "false"});
        h.start_playing();
        // The clock is stopped so that the case's time of day holds for the whole wait.
        h.game.time_auto = false;
        h.game.world_time = c.time;
        h.game.health = 5;
        // 485 frames are a little over 8 s: long enough for one heart to come back and too short
        // for a second.
        h.frames(8 * 60 + 5);
        EXPECT_EQ(h.game.health, c.expected) << c.survival << " " << c.time;
    }
}

TEST(MainLoop, LookDragTurnsAndIsConsumed) {
    GameHarness h;
    h.start_playing();
    float yaw = h.game.motion.state.yaw;
    // 100 units sideways turn the view by 0.48, or 0.0048 for each. The upward drag is far larger
    // than needed, so the pitch must stop at its limit of 1.42.
    h.game.hud->look_delta = glm::vec2(100.0f, -1000.0f);
    h.frames(1);
    EXPECT_NEAR(h.game.motion.state.yaw, yaw - 0.48f, 1e-5f);
    EXPECT_FLOAT_EQ(h.game.ppitch, 1.42f);
    // The drag has to be used up, or the next frame would turn the view by the same amount again.
    EXPECT_EQ(h.game.hud->look_delta, glm::vec2(0.0f));
}

TEST(MainLoop, FrameTimesAreHeldBetweenZeroAndTheLimit) {
    GameHarness h;
    h.start_playing();
    struct Case {
        double frame_seconds, counted;
    } cases[] = {{1.0, 0.05}, {-1.0, 0.0}};  // a clock that stepped back runs nothing backwards
    for (const Case& c : cases) {
        double before = h.game.world_time;
        h.game.frame(c.frame_seconds);
        // The clock gains 1/360 for each counted second, so a full day lasts 360 s. A frame of 1 s
        // counts as 0.05 s and adds about 0.00014.
        EXPECT_NEAR(h.game.world_time - before, c.counted / 360.0, 1e-9) << c.frame_seconds;
    }
}

// The far columns' stand-ins are made only while the renderer's rung asks for them, all of them
// within a few frames, and none drawn lags an edit: the frame that changes a column's exact
// meshes changes its stand-in too, or takes it away.
TEST(MainLoop, FarChunksAreCoarseOnlyWhileAskedAndKeepUpWithEdits) {
    GameHarness h;
    h.start_playing();
    const auto& columns = h.game.mesher->opaque_nodes;
    auto linked = [&] {
        return std::count_if(columns.begin(), columns.end(),
                             [](const MeshHolder& m) { return m.coarse != nullptr; });
    };
    h.frames(2);
    EXPECT_EQ(linked(), 0);
    h.game.set_far_chunks_coarse(true);
    const int all = ChunkMesher::COLUMNS;
    EXPECT_EQ(h.frames_until([&] { return linked() == all; }, 60), all / Main::COARSE_MESH_BUDGET);

    const int column = 3 * WorldData::CHUNKS + 3;  // cells 48–63 across, 48–63 deep
    // The number is copied and not the pointer, because the mesh may be replaced or changed in
    // place by the edit.
    const std::uint32_t before = columns[column].coarse->revision;
    // The 64 bricks fill cells 52 to 55 in both directions. That is well inside the column's 48 to
    // 63, so the edit does not touch a border with a neighbour.
    for (int y = 20; y < 24; ++y)
        for (int z = 52; z < 56; ++z)
            for (int x = 52; x < 56; ++x) h.game.world->set_block(x, y, z, Blocks::BRICK);
    h.frames(1);
    const MeshHolder* after = columns[column].coarse;
    EXPECT_TRUE(after == nullptr || after->revision != before);
    // The full set must be complete again just one frame after the edit.
    EXPECT_EQ(h.frames_until([&] { return linked() == all; }, 10), 1);

    h.game.set_far_chunks_coarse(false);
    EXPECT_EQ(linked(), 0);
    h.frames(1);
    EXPECT_EQ(linked(), 0);
}

TEST(MainItems, QuickSlotsKeepOrMoveIn) {
    GameHarness h;
    // The torch is already in a slot, so selecting it leaves the order as it is.
    h.action("item_selected", {std::to_string(B::TORCH_ITEM)});
    EXPECT_EQ(h.game.selected_item, B::TORCH_ITEM);
    EXPECT_EQ(h.game.quick_slots, (std::vector<int>{B::GRASS, B::TORCH_ITEM, B::AXE_ITEM}));
    h.action("item_selected", {std::to_string(B::TNT)});
    // An item that is in no slot comes in at the front. The others move back by one and the last,
    // the axe, drops out.
    EXPECT_EQ(h.game.quick_slots, (std::vector<int>{B::TNT, B::GRASS, B::TORCH_ITEM}));
    json d = h.dump();
    EXPECT_EQ(d["spoken"].back(), "TNT 炸药");
    h.action("item_selected", {"99"});  // no such item
    EXPECT_EQ(h.game.selected_item, B::TNT);
}

TEST(MainKeys, KeyboardIsGated) {
    GameHarness h;
    h.key_press(Key::F);  // under the start screen: nothing
    EXPECT_FALSE(h.game.motion.state.flying);
    h.start_playing();
    h.key_press(Key::C);  // outside the ancient city: nothing
    EXPECT_FALSE(h.game.motion.state.sneaking);
    platform::InputEvent echo;
    echo.kind = platform::InputEvent::Kind::KeyDown;
    echo.key = Key::F;
    // A held key sends repeats. If they counted, holding F would switch flying on and off over and
    // over.
    echo.repeat = true;
    h.game.handle_input(echo);
    EXPECT_FALSE(h.game.motion.state.flying);
    h.key_press(Key::F);
    EXPECT_TRUE(h.game.motion.state.flying);
    // V and F5 both step the camera to its next view, so the two presses lead to Behind and then
    // to Front.
    h.key_press(Key::V);
    EXPECT_EQ(h.game.cam_mode, CamMode::Behind);
    h.key_press(Key::F5);
    EXPECT_EQ(h.game.cam_mode, CamMode::Front);
    h.key_press(Key::B);
    EXPECT_TRUE(h.game.hud->is_open(HudPanel::Bag));
    h.key_press(Key::B);
    EXPECT_FALSE(h.game.hud->is_open(HudPanel::Bag));
    // Only the realm's name is changed, without its grid, since the sneak key is gated by the
    // realm.
    h.game.realm = Realm::ANCIENT;
    h.key_press(Key::C);
    EXPECT_TRUE(h.game.motion.state.sneaking);
}

TEST(MainActions, AnActionWithoutAHandlerIsLogged) {
    GameHarness h;
    h.action("toggle_sound_pressed");
    EXPECT_TRUE(h.device.logged.empty());
    h.action("toggle_sound_presed");
    ASSERT_EQ(h.device.logged.size(), 1u);
    EXPECT_NE(h.device.logged[0].find("toggle_sound_presed"), std::string::npos);
}

TEST(MainActions, FlyingIsRefusedInSurvival) {
    GameHarness h;
    h.start_playing();
    h.action("action_fly_toggled");
    EXPECT_TRUE(h.game.motion.state.flying);
    // Entering survival also ends a flight that is under way; refusing new ones would not be
    // enough.
    h.action("mode_changed", {"true"});
    EXPECT_FALSE(h.game.motion.state.flying);
    h.action("action_fly_toggled");
    EXPECT_FALSE(h.game.motion.state.flying);
    EXPECT_EQ(
        h.last_toast(),
        "⚔️ 生存模式不能飞哦，切回创造模式或点右上角『⚡』变身 HIM "
        "就能飞啦！");
}

TEST(MainActions, DayNightButtonStopsTheClock) {
    GameHarness h;
    h.start_playing();
    h.action("toggle_day_night_pressed");
    EXPECT_FLOAT_EQ(h.game.world_time, 0.02f);
    EXPECT_TRUE(h.game.is_night);
    EXPECT_EQ(h.last_toast(), "🌙 夜晚降临！快去黄金沙漠点唱片机播 11+13 召唤 24 号神殿！");
    // A running clock would gain 2/360, about 0.0056, in these two seconds, so an unchanged time
    // shows that it has stopped.
    h.frames(120);
    EXPECT_FLOAT_EQ(h.game.world_time, 0.02f);
    h.action("toggle_day_night_pressed");
    EXPECT_FLOAT_EQ(h.game.world_time, 0.45f);
    EXPECT_FALSE(h.game.is_night);
    EXPECT_EQ(h.last_toast(), "☀️ 天亮啦！");
}

TEST(MainActions, MiningHintShownOncePerRun) {
    GameHarness h;
    h.start_playing();
    // Sets the mining state by hand between press and release, 0.3 s into a block that needs 1 s,
    // so that the release always comes too early, whatever the player is aiming at.
    auto release_mid_mining = [&] {
        h.action("action_break_held_changed", {"true"});
        h.game.mining.pos = glm::ivec3(48, 14, 50);
        h.game.mining.elapsed = 0.3f;
        h.game.mining.total = 1.0f;
        h.action("action_break_held_changed", {"false"});
    };
    release_mid_mining();
    EXPECT_EQ(h.last_toast(),
              "⛏️ "
              "按住『挖』不放就能挖碎坚硬的方块哦！不同方块硬度不一样~");
    EXPECT_EQ(h.game.mining.pos, glm::ivec3(-1, -1, -1));
    // The switch puts up a toast of its own. If the hint were shown again, it would replace that
    // toast, so the check below also proves that a new profile does not bring the hint back.
    h.action("profile_selected", {"朵朵"});
    release_mid_mining();
    EXPECT_EQ(h.last_toast(), "已切换到 朵朵 的专属方块世界！");
}

TEST(MainActions, ToastsAreSpokenWithTheRateLimit) {
    GameHarness h;
    h.start_playing();
    // Takes the toasts and speech of the start out of the logs, so that only the two toggles are
    // counted.
    h.dump();
    h.action("action_stack_toggled");
    h.action("action_stack_toggled");
    json d = h.dump();
    EXPECT_EQ(d["toasts"].size(), 2u);
    EXPECT_EQ(d["toasts"][1], "叠高高模式已关闭");
    // Both toasts are shown, but they come without a frame between them, so at most one may be
    // spoken.
    EXPECT_LE(d["spoken"].size(), 1u);
}

TEST(MainSaving, ClosingInTheMiddleOfABurstKeepsEveryEdit) {
    std::string dir;
    std::vector<glm::ivec3> placed;
    {
        GameHarness h;
        dir = h.dir();
        // The quarter turn between the two placements makes the second brick land in another cell.
        // The frames after each turn let the game find the new target.
        h.script(
            "event start_game_pressed\n"
            "frames 2\n"
            "event item_selected 8\n"
            "set ppitch -1.0\n"
            "frames 1\n"
            "event action_place_pressed\n"
            "frames 5\n"
            "set pyaw 1.57\n"
            "frames 1\n"
            "event action_place_pressed\n"
            "frames 5\n");
        for (const auto& [index, id] : h.game.overworld.edits) {
            EXPECT_EQ(id, Blocks::BRICK);
            // Takes the index apart again into x, y and z. For example 334130 gives x 50, y 20 and
            // z 2610 % 128 = 50.
            placed.emplace_back(index % 128, index / 16384, (index / 128) % 128);
        }
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_TRUE(h.game.save_dirty);  // the countdown has not run out yet
        h.script("lifecycle close\nframes 1\n");
        EXPECT_TRUE(h.game.quit_requested());
        EXPECT_FALSE(h.game.save_dirty);
    }
    GameHarness h(dir);
    for (glm::ivec3 c : placed) EXPECT_EQ(h.game.overworld.get_block(c.x, c.y, c.z), Blocks::BRICK);
}

TEST(MainLoop, StatusLineFollowsWhereThePlayerStands) {
    GameHarness h;
    h.start_playing();
    EXPECT_EQ(h.game.hud->state().status_line, "");
    h.game.motion.state.feet = glm::vec3(110.5f, 16.0f, 100.5f);  // out in the desert
    // The line is refreshed by the frames, not by the move itself; right after the start it is
    // still empty.
    h.frames(2);
    EXPECT_EQ(h.game.hud->state().status_line,
              "🏜️ 黄金沙漠 · 晚上对着唱片机点两下『播』召唤 24 号神殿");
    h.game.realm = Realm::NETHER;
    // The player's position is the same as before, so the realm alone decides the text here and
    // outweighs the place.
    h.frames(1);
    EXPECT_EQ(h.game.status_line, "🔥 下界（地狱） · 前方下界堡垒探险，走回紫色传送门返回主世界");
}
