// A parent's rename, removal and imports, each stopped at every system call it makes, with and
// without a power cut after it: a restart then finds the list and the files in agreement (every
// save's child listed, every child who was there still there unless it was the one removed or
// renamed) and every world that was there somewhere: a listed child's or kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "game/save/profile_keeper.h"
#include "game/world/blocks.h"
#include "harness/faulty_file_calls.h"
#include "harness/folder_files.h"
#include "harness/test_folders.h"
#include "platform/headless/headless_platform.h"

namespace {

namespace fs = std::filesystem;
using folder_files::Files;
using Clash = ProfileKeeper::Clash;

// Each child's world has a block of its own, so a world is known wherever it ends up.
int block_in(const std::string& text) {
    // Unreadable text and a world without overworld edits both give -1, so such a file counts as
    // neither child's world in the check after the restart. The first edit is enough to tell a
    // world, as save_record puts the same block in every cell.
    SaveMgr::LoadedProfile loaded;
    if (!SaveMgr::parse_profile(text, loaded) || loaded.edits[0].empty()) return -1;
    return loaded.edits[0].front().second;
}

// Has a real SaveMgr write the save in a folder of its own, so the text has the game's format and
// the folder under test is left alone.
std::string save_record(const std::string& name, int block) {
    platform::HeadlessPlatform other(test_folders::fresh("keeper_faults_other"));
    SaveMgr mgr(other);
    WorldData w;
    for (int x = 0; x < 100; ++x) w.edits.set(WorldData::idx(x, 30, 5), block);
    mgr.save_profile(name, w, {}, nlohmann::json::object());
    return *mgr.saved_text(name);
}

WorldTransfer::Opened carried(const std::string& name, int block) {
    return WorldTransfer::open(WorldTransfer::pack(save_record(name, block), "test"));
}

// One change a parent can make. `run` says whether it succeeded, which counts only for the run
// without a stop.
struct Step {
    const char* name;
    std::string subject;  // the child who may leave the list ("" none)
    std::function<bool(ProfileKeeper&)> run;
};

const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"rename", "小棠", [](ProfileKeeper& k) { return k.rename("小棠", "小棠棠").ok(); }},
        {"remove", "Kim", [](ProfileKeeper& k) { return k.remove("Kim").ok(); }},
        {"remove a first child", "小棠", [](ProfileKeeper& k) { return k.remove("小棠").ok(); }},
        {"import new", "",
         [](ProfileKeeper& k) {
             // 阿宝 is not among the three listed children, so ASK meets no clash and the import
             // goes through.
             return k.import_world(carried("阿宝", Blocks::GOLD), Clash::ASK).ok();
         }},
        {"import keep both", "",
         [](ProfileKeeper& k) {
             // 小棠 is listed and has a stone world, so the carried gold one needs a name of its own
             // and the stone one must survive.
             return k.import_world(carried("小棠", Blocks::GOLD), Clash::KEEP_BOTH).ok();
         }},
        {"import replace", "",
         [](ProfileKeeper& k) {
             // Kim's leaves must turn up after any stop, either still in Kim's save or in a kept
             // file.
             return k.import_world(carried("Kim", Blocks::GOLD), Clash::REPLACE).ok();
         }},
    };
    return all;
}

const std::vector<std::string> CHILDREN = {"小棠", "朵朵", "Kim"};

struct KeeperFaults : ::testing::Test {
    // Three children, two with a world.
    KeeperFaults() : dir(test_folders::made("keeper_faults")) {
        // 朵朵 is listed without a save file, so the list and the files differ from the start in the
        // one way that is allowed.
        Files start = {{SaveMgr::META_FILE, R"({"profiles":["小棠","朵朵","Kim"],"active":"Kim",)"
                                            R"("as_listed":true})"}};
        start["miro_v4_profile_小棠.json"] = save_record("小棠", Blocks::STONE);
        start["miro_v4_profile_Kim.json"] = save_record("Kim", Blocks::LEAVES);
        before = start;
    }

    // Runs the step to its end with nothing stopped. This proves that the step works at all and
    // gives the number of calls, which is the upper bound for the stops tried later.
    int calls_of(const Step& step) {
        folder_files::write(dir, before);
        FaultySaves saves(dir);
        ProfileKeeper keeper(saves.mgr, saves.device);
        EXPECT_TRUE(step.run(keeper)) << step.name;
        return saves.faulty.calls;
    }

    void check_stopped(const Step& step, int stop_at, bool power_cut) {
        std::string where = std::string(step.name) + " stopped at call " + std::to_string(stop_at) +
                            (power_cut ? " and the power cut" : "");
        // The run before left the folder changed, so each one begins from the same starting files.
        folder_files::write(dir, before);
        {
            // The inner block ends the interrupted game before the folder is opened again, so
            // nothing held in memory can reach the restart.
            FaultySaves saves(dir);
            ProfileKeeper keeper(saves.mgr, saves.device);
            saves.faulty.stop_at = stop_at;
            // The result is ignored: a stopped step may report either outcome, and only what the
            // restart finds matters.
            step.run(keeper);
            if (power_cut) saves.faulty.power_cut();
        }
        platform::HeadlessPlatform device(dir);
        SaveMgr mgr(device);
        mgr.remove_leftover_temps();
        mgr.load_meta();
        for (const std::string& child : CHILDREN) {
            // The subject may be listed or gone, depending on whether the stop came before or
            // after the list was written. An import has the subject "", which matches no child, so
            // all three are required.
            if (child != step.subject) {
                EXPECT_TRUE(mgr.is_listed(child)) << where << ": " << child;
            }
        }
        std::set<std::string> listed_files;
        std::set<int> worlds;
        for (const std::string& child : mgr.profiles) {
            listed_files.insert(mgr.get_save_path(child));
            if (auto text = mgr.saved_text(child)) worlds.insert(block_in(*text));
        }
        Files after = folder_files::read(dir);
        for (const auto& [name, text] : after) {
            // The ending is checked as well as the prefix, because a world set aside, such as
            // "miro_v4_profile_Kim.json.1.kept", begins like a save but needs no listed child.
            bool save = name.rfind(SaveMgr::SAVE_PREFIX, 0) == 0 && name.size() > 5 &&
                        name.compare(name.size() - 5, 5, ".json") == 0;
            if (save) {
                EXPECT_TRUE(listed_files.count(name)) << where << ": " << name << " unlisted";
            }
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".kept") == 0)
                worlds.insert(block_in(text));
        }
        // Gold is not asked for, since a stopped import may rightly have brought nothing in.
        for (int block : {Blocks::STONE, Blocks::LEAVES})
            EXPECT_TRUE(worlds.count(block))
                << where << ": the world of block " << block << " is lost";
        EXPECT_TRUE(mgr.take_notices().empty()) << where;  // nothing was damaged
    }

    std::string dir;
    Files before;
};

}  // namespace

TEST_F(KeeperFaults, EveryStepStoppedAtEveryCallLosesNoWorldAndNoChild) {
    for (const Step& step : steps()) {
        int calls = calls_of(step);
        // Guards the loop below: a count that stayed near zero would let the test pass with hardly
        // a stop tried.
        EXPECT_GE(calls, 8) << step.name;
        // With 8 calls the stops are 0 to 8, nine in all, and each is run with and without the
        // power cut: 18 restarts.
        for (int stop_at = 0; stop_at <= calls; ++stop_at) {
            check_stopped(step, stop_at, false);
            check_stopped(step, stop_at, true);
        }
    }
}
