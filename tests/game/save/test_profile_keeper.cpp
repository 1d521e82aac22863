// A parent's changes to the list of children: a carried world brought in (new, a second child
// of the same name, in place of the listed one), a child renamed and one removed, each checked
// on the files and again after a restart; the refusals change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "game/save/profile_keeper.h"
#include "game/save/world_transfer.h"
#include "game/world/blocks.h"
#include "harness/folder_files.h"
#include "harness/test_folders.h"
#include "platform/headless/headless_platform.h"

using json = nlohmann::json;
using Outcome = ProfileKeeper::Outcome;
using Clash = ProfileKeeper::Clash;

namespace {

using folder_files::Files;

// The block a world of these tests is built of: each child's world has its own.
int world_block(SaveMgr& mgr, const std::string& name) {
    SaveMgr::LoadedProfile loaded = mgr.load_profile(name);
    return loaded.edits[0].empty() ? -1 : loaded.edits[0].front().second;
}

int block_in(const std::string& text) {
    SaveMgr::LoadedProfile loaded;
    if (!SaveMgr::parse_profile(text, loaded) || loaded.edits[0].empty()) return -1;
    return loaded.edits[0].front().second;
}

bool save(SaveMgr& mgr, const std::string& name, int block) {
    WorldData w;
    w.edits.set(WorldData::idx(3, 30, 5), block);
    return mgr.save_profile(name, w, {}, json{{"trial_keys", block}});
}

// The carried file of a world of `block` for `name`, made in a folder of its own.
WorldTransfer::Opened carried(const std::string& name, int block) {
    platform::HeadlessPlatform other(test_folders::fresh("keeper_other"));
    SaveMgr mgr(other);
    save(mgr, name, block);
    return WorldTransfer::open(WorldTransfer::pack(*mgr.saved_text(name), "test"));
}

struct Keeper : ::testing::Test {
    // 小棠 (stone) and Kim (leaves) have worlds; 朵朵 has none yet.
    Keeper() : dir(test_folders::fresh("keeper")), device(dir), mgr(device), keeper(mgr, device) {
        mgr.load_meta();
        mgr.add_profile("Kim");
        mgr.set_active_profile("小棠");
        save(mgr, "小棠", Blocks::STONE);
        save(mgr, "Kim", Blocks::LEAVES);
    }

    // What a restart in the same folder reads.
    std::unique_ptr<SaveMgr> restarted() {
        auto again = std::make_unique<SaveMgr>(device);
        again->load_meta();
        return again;
    }

    std::string dir;
    platform::HeadlessPlatform device;
    SaveMgr mgr;
    ProfileKeeper keeper;
};

}  // namespace

TEST_F(Keeper, ANewChildsWorldIsListedWithItsWorld) {
    ProfileKeeper::Result r = keeper.import_world(carried("阿宝", Blocks::GOLD), Clash::ASK);
    EXPECT_EQ(r.outcome, Outcome::DONE);
    EXPECT_EQ(r.name, "阿宝");
    std::unique_ptr<SaveMgr> restart = restarted();
    SaveMgr& again = *restart;
    EXPECT_EQ(again.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim", "阿宝"}));
    EXPECT_EQ(again.active_profile, "小棠");  // importing does not switch the child
    EXPECT_EQ(world_block(again, "阿宝"), Blocks::GOLD);
    EXPECT_EQ(again.load_profile("阿宝").record["trial_keys"], Blocks::GOLD);
}

// The first children on a new device have never played: the carried world is theirs at once.
TEST_F(Keeper, AListedChildWithoutAWorldTakesTheCarriedOneWithoutAsking) {
    ProfileKeeper::Result r = keeper.import_world(carried("朵朵", Blocks::GOLD), Clash::ASK);
    EXPECT_EQ(r.outcome, Outcome::DONE);
    EXPECT_EQ(r.name, "朵朵");
    std::unique_ptr<SaveMgr> restart = restarted();
    SaveMgr& again = *restart;
    EXPECT_EQ(again.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim"}));
    EXPECT_EQ(world_block(again, "朵朵"), Blocks::GOLD);
}

TEST_F(Keeper, ASecondChildOfTheSameNameGetsAFreeName) {
    struct Case {
        std::string listed_first;  // added before the import ("" none)
        std::string carried_name, expected;
    } cases[] = {
        {"", "小棠", "小棠2"},
        {"小棠2", "小棠", "小棠3"},
        {"kim2", "KIM", "KIM3"},  // a name whose file another child's would be is taken too
        {"长长长长长长长长", "长长长长长长长长", "长长长长长长长2"},  // cut to fit the number
    };
    for (const Case& c : cases) {
        if (!c.listed_first.empty()) mgr.add_profile(c.listed_first);
        // The clash: listed, with a world, before the carried one comes.
        if (mgr.add_profile(c.carried_name).added) save(mgr, c.carried_name, Blocks::STONE);
        ProfileKeeper::Result r =
            keeper.import_world(carried(c.carried_name, Blocks::GLASS), Clash::KEEP_BOTH);
        ASSERT_EQ(r.outcome, Outcome::DONE) << c.carried_name;
        EXPECT_EQ(r.name, c.expected);
        std::unique_ptr<SaveMgr> restart = restarted();
        SaveMgr& again = *restart;
        EXPECT_TRUE(again.is_listed(c.expected));
        EXPECT_EQ(SaveMgr::stored_name(*again.saved_text(c.expected)), c.expected);
        EXPECT_EQ(world_block(again, c.expected), Blocks::GLASS);
    }
    EXPECT_EQ(world_block(mgr, "小棠"), Blocks::STONE);  // the first one's world is its own
}

TEST_F(Keeper, ReplaceKeepsTheOldWorldAsideAndNeverRemovesIt) {
    std::string file = mgr.get_save_path("Kim");
    std::string before = *mgr.saved_text("Kim");
    // The carried child is "KIM": the same file, so it takes Kim's place under Kim's name.
    ASSERT_EQ(keeper.import_world(carried("KIM", Blocks::GOLD), Clash::REPLACE).name, "Kim");
    for (int again = 0; again < SaveMgr::KEPT_ASIDE + 2; ++again)
        keeper.import_world(carried("Kim", Blocks::GLASS), Clash::REPLACE);
    Files files = folder_files::read(dir);
    EXPECT_EQ(files.at(file + ".1.kept"), before);
    EXPECT_EQ(block_in(files.at(file + ".2.kept")), Blocks::GOLD);
    EXPECT_TRUE(files.count(file + "." + std::to_string(SaveMgr::KEPT_ASIDE + 3) + ".kept"));
    std::unique_ptr<SaveMgr> restart = restarted();
    SaveMgr& again = *restart;
    EXPECT_EQ(again.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim"}));
    EXPECT_EQ(world_block(again, "Kim"), Blocks::GLASS);
    EXPECT_EQ(SaveMgr::stored_name(*again.saved_text("Kim")), "Kim");
}

TEST_F(Keeper, AClashWithNoChoiceAFullListAndABadFileChangeNothing) {
    Files before = folder_files::read(dir);
    ProfileKeeper::Result asked = keeper.import_world(carried("小棠", Blocks::GOLD), Clash::ASK);
    EXPECT_EQ(asked.outcome, Outcome::NAME_TAKEN);
    EXPECT_EQ(asked.name, "小棠");
    EXPECT_EQ(keeper.import_world(WorldTransfer::open("{}"), Clash::KEEP_BOTH).outcome,
              Outcome::NOT_SAVED);
    EXPECT_EQ(folder_files::read(dir), before);

    while (mgr.profiles.size() < SaveMgr::MAX_CHILDREN)
        mgr.add_profile("孩子" + std::to_string(mgr.profiles.size()));
    mgr.set_active_profile("小棠");
    before = folder_files::read(dir);
    EXPECT_EQ(keeper.import_world(carried("阿宝", Blocks::GOLD), Clash::ASK).outcome,
              Outcome::FULL);
    EXPECT_EQ(keeper.import_world(carried("Kim", Blocks::GOLD), Clash::KEEP_BOTH).outcome,
              Outcome::FULL);
    EXPECT_EQ(folder_files::read(dir), before);
}

TEST_F(Keeper, ARenamedChildTakesTheirWorldAlong) {
    ASSERT_EQ(keeper.rename("小棠", " 小棠棠 ").outcome, Outcome::DONE);
    std::unique_ptr<SaveMgr> restart = restarted();
    SaveMgr& again = *restart;
    EXPECT_EQ(again.profiles, (std::vector<std::string>{"小棠棠", "朵朵", "Kim"}));
    EXPECT_EQ(again.active_profile, "小棠棠");
    EXPECT_EQ(world_block(again, "小棠棠"), Blocks::STONE);
    EXPECT_EQ(SaveMgr::stored_name(*again.saved_text("小棠棠")), "小棠棠");
    EXPECT_FALSE(again.has_profile_save("小棠"));
    // A child without a world yet is renamed in the list alone.
    EXPECT_EQ(keeper.rename("朵朵", "Duo").name, "Duo");
    EXPECT_FALSE(device.file_exists(mgr.get_save_path("Duo")));
    // A name that leads to the same file ("Kim!" and "Kim?" are both "Kim_") keeps the file.
    ASSERT_EQ(keeper.rename("Kim", "Kim!").outcome, Outcome::DONE);
    ASSERT_EQ(keeper.rename("Kim!", "Kim?").outcome, Outcome::DONE);
    EXPECT_EQ(world_block(mgr, "Kim?"), Blocks::LEAVES);
    EXPECT_EQ(SaveMgr::stored_name(*mgr.saved_text("Kim?")), "Kim?");
}

TEST_F(Keeper, ARenameThatWouldShareAFileOrSaysNothingIsRefused) {
    Files before = folder_files::read(dir);
    struct Case {
        std::string from, to;
        Outcome outcome;
    } cases[] = {
        {"小棠", "Kim", Outcome::NAME_TAKEN}, {"小棠", "kim", Outcome::NAME_TAKEN},
        {"Kim", "KIM", Outcome::NAME_TAKEN},  // another file only where case counts
        {"小棠", "  ", Outcome::NO_NAME},     {"阿宝", "Bao", Outcome::NOT_LISTED},
        {"小棠", "小棠", Outcome::DONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keeper.rename(c.from, c.to).outcome, c.outcome) << c.from << " → " << c.to;
    EXPECT_EQ(folder_files::read(dir), before);
}

TEST_F(Keeper, ARemovedChildsWorldIsKeptAsideAndTheDefaultsStayRemoved) {
    std::string file = mgr.get_save_path("小棠");
    std::string world = *mgr.saved_text("小棠");
    ASSERT_EQ(keeper.remove("小棠").outcome, Outcome::DONE);
    ASSERT_EQ(keeper.remove("朵朵").outcome, Outcome::DONE);
    EXPECT_EQ(folder_files::read(dir).at(file + ".1.kept"), world);
    EXPECT_FALSE(device.file_exists(file));
    std::unique_ptr<SaveMgr> restart = restarted();
    SaveMgr& again = *restart;
    EXPECT_EQ(again.profiles, (std::vector<std::string>{"Kim"}));
    EXPECT_EQ(again.active_profile, "Kim");
    EXPECT_EQ(keeper.remove("Kim").outcome, Outcome::LAST_CHILD);
    EXPECT_EQ(keeper.remove("小棠").outcome, Outcome::NOT_LISTED);
    // A child of a removed one's name starts afresh; the old world stays aside.
    mgr.add_profile("小棠");
    EXPECT_TRUE(mgr.load_profile("小棠").empty());
    EXPECT_TRUE(device.file_exists(file + ".1.kept"));
}

TEST_F(Keeper, AListThatCannotBeWrittenLeavesEverythingAsItWas) {
    Files before = folder_files::read(dir);
    device.store().fail_next_write_after(0);
    EXPECT_EQ(keeper.remove("Kim").outcome, Outcome::NOT_SAVED);
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim"}));
    EXPECT_EQ(folder_files::read(dir), before);
}
