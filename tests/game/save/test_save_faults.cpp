// A save, a list write, a switch and an add, each stopped at every system call it makes, and
// each followed by a power cut that drops whatever was not yet synced: after every one, a
// restart finds every child listed and every file either its old whole self or its new one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "game/save/save_mgr.h"
#include "game/world/blocks.h"
#include "harness/faulty_file_calls.h"
#include "harness/folder_files.h"
#include "platform/headless/headless_platform.h"

namespace {

namespace fs = std::filesystem;
using folder_files::Files;

const std::vector<std::string> CHILDREN = {"小棠", "朵朵", "Kim"};
const std::string NEW_CHILD = "阿宝";

std::string scratch(const std::string& name) {
    return ::testing::TempDir() + "/save_faults_" + name + "_" + std::to_string(::getpid());
}

// A world with a few hundred edits, so a save takes several writes.
WorldData world_with(int block) {
    WorldData w;
    for (int x = 0; x < 100; ++x) w.edits.set(WorldData::idx(x, 30, 5), block);
    return w;
}

bool save(SaveMgr& mgr, const std::string& name, int block) {
    WorldData w = world_with(block);
    return mgr.save_profile(name, w, {}, nlohmann::json::object());
}

// What the game does for each step, as Main does it: a switch and an add first save the child
// who is leaving; the new child's world is then saved under its own name.
struct Step {
    const char* name;
    std::function<bool(SaveMgr&)> run;
};

const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"save", [](SaveMgr& m) { return save(m, "小棠", Blocks::GOLD); }},
        {"save beside the frame",
         [](SaveMgr& m) {
             WorldData w = world_with(Blocks::GOLD);
             bool started = m.start_save("小棠", w, {}, nlohmann::json::object());
             m.wait_for_save();
             return started && m.finished_save() == true;
         }},
        {"list write",
         [](SaveMgr& m) {
             m.active_profile = "Kim";
             return m.save_meta();
         }},
        {"switch",
         [](SaveMgr& m) { return save(m, "小棠", Blocks::GOLD) && m.set_active_profile("朵朵"); }},
        {"add",
         [](SaveMgr& m) {
             return save(m, "小棠", Blocks::GOLD) && m.add_profile(NEW_CHILD).listed &&
                    save(m, NEW_CHILD, Blocks::GLASS);
         }},
    };
    return all;
}

struct SaveFaults : ::testing::Test {
    // Three listed children, two of them with a world.
    SaveFaults() : dir(scratch(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        folder_files::write(dir, {});
        platform::HeadlessPlatform device(dir);
        SaveMgr mgr(device);
        mgr.profiles = CHILDREN;
        EXPECT_TRUE(mgr.save_meta());
        EXPECT_TRUE(save(mgr, "小棠", Blocks::STONE));
        EXPECT_TRUE(save(mgr, "朵朵", Blocks::LEAVES));
        before = folder_files::read(dir);
    }
    ~SaveFaults() override { fs::remove_all(dir); }

    // The files a step leaves when nothing goes wrong, and the calls it makes.
    Files after_whole_step(const Step& step, int& calls) {
        folder_files::write(dir, before);
        FaultySaves saves(dir);
        EXPECT_TRUE(step.run(saves.mgr)) << step.name;
        calls = saves.faulty.calls;
        return folder_files::read(dir);
    }

    // Stops the step at call `stop_at`, cuts the power if asked, then starts again and checks.
    void check_stopped(const Step& step, const Files& after, int stop_at, bool power_cut) {
        std::string where = std::string(step.name) + " stopped at call " + std::to_string(stop_at) +
                            (power_cut ? " and the power cut" : "");
        folder_files::write(dir, before);
        {
            FaultySaves saves(dir);
            saves.faulty.stop_at = stop_at;
            step.run(saves.mgr);
            if (power_cut) saves.faulty.power_cut();
        }
        platform::HeadlessPlatform device(dir);
        SaveMgr mgr(device);
        mgr.remove_leftover_temps();
        mgr.load_meta();
        std::set<std::string> listed(mgr.profiles.begin(), mgr.profiles.end());
        for (const std::string& child : CHILDREN) EXPECT_EQ(listed.count(child), 1u) << where;
        // A child whose world was written is listed, whatever happened to the list.
        if (fs::exists(dir + "/" + mgr.get_save_path(NEW_CHILD))) {
            EXPECT_EQ(listed.count(NEW_CHILD), 1u) << where;
        }
        for (const std::string& child : mgr.profiles) {
            bool had_world = fs::exists(dir + "/" + mgr.get_save_path(child));
            EXPECT_EQ(mgr.load_profile(child).empty(), !had_world) << where << ": " << child;
        }
        EXPECT_TRUE(mgr.take_notices().empty()) << where;  // nothing was damaged, nothing told
        for (const auto& [name, text] : folder_files::read(dir)) {
            bool old_whole = before.count(name) && before.at(name) == text;
            bool new_whole = after.count(name) && after.at(name) == text;
            EXPECT_TRUE(old_whole || new_whole) << where << ": " << name;
        }
        for (const auto& [name, text] : before)
            EXPECT_TRUE(fs::exists(dir + "/" + name)) << where << ": " << name << " is gone";
    }

    std::string dir;
    Files before;
};

}  // namespace

TEST_F(SaveFaults, EveryStepStoppedAtEveryCallLeavesOldOrNewFilesAndEveryChild) {
    for (const Step& step : steps()) {
        int calls = 0;
        Files after = after_whole_step(step, calls);
        EXPECT_GE(calls, 8) << step.name;  // open, writes, fsync, close, rename, the folder's 3
        for (int stop_at = 0; stop_at <= calls; ++stop_at)
            check_stopped(step, after, stop_at, false);
    }
}

TEST_F(SaveFaults, APowerCutAfterAnyCallLosesNothingThatWasThere) {
    for (const Step& step : steps()) {
        int calls = 0;
        Files after = after_whole_step(step, calls);
        for (int stop_at = 0; stop_at <= calls; ++stop_at)
            check_stopped(step, after, stop_at, true);
    }
}

// After the whole step and its folder sync, a power cut keeps the new files.
TEST_F(SaveFaults, AStepThatReturnedHasLanded) {
    for (const Step& step : steps()) {
        int calls = 0;
        Files after = after_whole_step(step, calls);
        folder_files::write(dir, before);
        FaultySaves saves(dir);
        ASSERT_TRUE(step.run(saves.mgr));
        saves.faulty.power_cut();
        EXPECT_EQ(folder_files::read(dir), after) << step.name;
    }
}
