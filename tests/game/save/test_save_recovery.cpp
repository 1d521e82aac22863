// What the save manager does on its own when a file is damaged, cannot be set aside, cannot be
// read or cannot be written: nothing is overwritten that may hold a world, the cause is logged,
// and the child is told once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/save/nfc.h"
#include "game/save/save_mgr.h"
#include "game/world/blocks.h"
#include "harness/faulty_file_calls.h"
#include "platform/headless/headless_platform.h"

namespace {

using Op = FaultyFileCalls::Op;

struct SaveRecovery : ::testing::Test {
    SaveRecovery()
        : dir(::testing::TempDir() + "/save_recovery_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(::getpid())),
          device((std::filesystem::remove_all(dir), dir)),
          mgr(device),
          faulty(dir) {}
    ~SaveRecovery() override { std::filesystem::remove_all(dir); }

    bool save(const std::string& name, int block = Blocks::GOLD) {
        WorldData w;
        w.edits.set(WorldData::idx(5, 30, 5), block);
        return mgr.save_profile(name, w, {}, nlohmann::json::object());
    }
    void fail(Op op, int error) {
        faulty.failing = op;
        faulty.fail_errno = error;
        device.store().set_calls(&faulty);
    }
    void heal() { device.store().set_calls(nullptr); }
    bool logged(const std::string& part) const {
        for (const std::string& line : device.logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string file(const std::string& name) const { return *device.read_file(name); }

    std::string dir;
    platform::HeadlessPlatform device;
    SaveMgr mgr;
    FaultyFileCalls faulty;
    const std::string kim = "miro_v4_profile_Kim.json";
};

}  // namespace

// A folder read-only at start and writable later: the damaged world is set aside first, only
// then is anything written under its name.
TEST_F(SaveRecovery, ADamagedSaveThatCannotBeSetAsideIsNeverOverwritten) {
    device.write_file(kim, "{\"edits\":{\"1\":");  // cut short
    fail(Op::RENAME, EROFS);
    EXPECT_TRUE(mgr.load_profile("Kim").empty());
    EXPECT_TRUE(mgr.is_held("Kim"));
    EXPECT_TRUE(logged("could not be set aside (no permission)"));
    std::vector<std::string> told = mgr.take_notices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("不会盖掉它"), std::string::npos);
    EXPECT_TRUE(mgr.take_notices().empty());  // told once

    heal();
    fail(Op::RENAME, EROFS);
    EXPECT_FALSE(save("Kim"));
    EXPECT_EQ(file(kim), "{\"edits\":{\"1\":");
    EXPECT_FALSE(mgr.failure_words().empty());

    heal();
    EXPECT_TRUE(save("Kim"));
    EXPECT_EQ(file(kim + ".1.bad"), "{\"edits\":{\"1\":");
    EXPECT_FALSE(mgr.is_held("Kim"));
    ASSERT_EQ(mgr.take_notices().size(), 1u);  // now it is kept aside, and the child hears so
    EXPECT_FALSE(mgr.load_profile("Kim").empty());
}

// No permission or a failing device says nothing about the file: it may be whole.
TEST_F(SaveRecovery, AReadErrorIsTriedAgainAndHeldButNeverSetAside) {
    struct Case {
        Op op;
        int error;
        const char* logged;
        const char* told;
    };
    const Case cases[] = {
        {Op::READ, EIO, "the device failed", "设备读写出错了"},
        {Op::OPEN, EACCES, "no permission", "没有权限"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(save("Kim"));
        std::string world = file(kim);
        device.logged.clear();
        faulty.calls = 0;
        fail(c.op, c.error);
        EXPECT_TRUE(mgr.load_profile("Kim").empty()) << c.logged;
        EXPECT_GE(faulty.calls, SaveMgr::READ_TRIES) << c.logged;
        EXPECT_TRUE(logged(c.logged)) << c.logged;
        std::vector<std::string> told = mgr.take_notices();
        ASSERT_EQ(told.size(), 1u) << c.logged;
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        heal();
        EXPECT_FALSE(save("Kim", Blocks::STONE)) << c.logged;  // the stand-in world is not saved
        EXPECT_EQ(file(kim), world) << c.logged;
        EXPECT_FALSE(device.file_exists(kim + ".1.bad")) << c.logged;
        // The next load reads it again, and then it is the child's own world once more.
        EXPECT_FALSE(mgr.load_profile("Kim").empty()) << c.logged;
        EXPECT_FALSE(mgr.is_held("Kim"));
        EXPECT_TRUE(save("Kim", Blocks::STONE));
    }
}

// A file too large for any save is kept aside without being read: no start runs out of memory.
TEST_F(SaveRecovery, AFileLargerThanAnySaveIsKeptAsideUnread) {
    std::ofstream(dir + "/" + kim) << "{}";
    std::filesystem::resize_file(dir + "/" + kim, SaveMgr::MAX_SAVE_BYTES + 1);  // sparse
    faulty.calls = 0;
    device.store().set_calls(&faulty);
    EXPECT_TRUE(mgr.load_profile("Kim").empty());
    EXPECT_TRUE(device.file_exists(kim + ".1.bad"));
    EXPECT_TRUE(logged("far larger than any save"));
    EXPECT_EQ(mgr.take_notices().size(), 1u);
    EXPECT_TRUE(save("Kim"));
}

TEST_F(SaveRecovery, ARecoveryIsLoggedWithItsCauseAndToldOnce) {
    device.write_file(kim, "[1,2]");
    EXPECT_TRUE(mgr.load_profile("Kim").empty());
    ASSERT_EQ(device.logged.size(), 1u);
    EXPECT_NE(device.logged[0].find("no save record; kept aside as " + kim + ".1.bad"),
              std::string::npos)
        << device.logged[0];
    std::vector<std::string> told = mgr.take_notices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("收在一边"), std::string::npos);
    EXPECT_TRUE(mgr.take_notices().empty());
}

// A list that cannot be read is not replaced: the children it names join once it reads.
TEST_F(SaveRecovery, AnUnreadableListIsHeldAndMergedWhenItReadsAgain) {
    device.write_file(SaveMgr::META_FILE,
                      R"({"profiles":["小棠","朵朵","Kim","Ann"],"active":"Ann"})");
    std::string list = file(SaveMgr::META_FILE);
    ASSERT_TRUE(save("Kim"));
    fail(Op::READ, EIO);
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim"}));  // from the saves
    EXPECT_EQ(mgr.take_notices().size(), 1u);
    heal();
    fail(Op::OPEN, EACCES);
    EXPECT_FALSE(mgr.add_profile("Lu").listed);
    EXPECT_TRUE(mgr.list_pending());
    heal();
    EXPECT_EQ(file(SaveMgr::META_FILE), list);
    EXPECT_TRUE(mgr.write_pending_list());
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim", "Ann", "Lu"}));
    SaveMgr again(device);
    again.load_meta();
    EXPECT_EQ(again.profiles, mgr.profiles);
    EXPECT_FALSE(device.file_exists(std::string(SaveMgr::META_FILE) + ".1.bad"));
}

TEST_F(SaveRecovery, AListWriteOnAFullDiskWaitsAndLandsLater) {
    mgr.load_meta();
    fail(Op::WRITE, ENOSPC);
    SaveMgr::AddResult r = mgr.add_profile("Lu");
    EXPECT_TRUE(r.added);
    EXPECT_FALSE(r.listed);
    EXPECT_EQ(mgr.failure_words(), "设备空间满了");
    EXPECT_TRUE(logged("no space left on the device"));
    EXPECT_FALSE(mgr.write_pending_list());
    heal();
    EXPECT_TRUE(mgr.write_pending_list());
    EXPECT_FALSE(mgr.list_pending());
    SaveMgr again(device);
    again.load_meta();
    EXPECT_TRUE(again.is_listed("Lu"));
}

TEST(Nfc, ComposesLatinLettersAndTheirMarksInAnyOrder) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Zoe\u0301", "Zo\u00e9"},
        {"Zo\u00e9", "Zo\u00e9"},
        {"lu\u0308\u0301", "l\u01d8"},      // pinyin's ǘ from u, diaeresis, acute
        {"a\u0323\u0302", "\u1ead"},        // ậ: below, then above
        {"a\u0302\u0323", "\u1ead"},        // the same marks the other way round
        {"\u00e2\u0323", "\u1ead"},         // a composed letter takes a mark below
        {"e\u0301\u0301", "\u00e9\u0301"},  // one acute joins, the second stays
        {"q\u0301", "q\u0301"},             // no such letter: left as it is
        {"小棠\u0301", "小棠\u0301"},
        {"Amy", "Amy"},
    };
    for (const Case& c : cases) EXPECT_EQ(nfc::compose(c.in), c.out) << c.in;
}

TEST(ProfileNamesRules, NamesThatLookTheSameAreTheSameChild) {
    ProfileNames names({"Zo\u00e9", "Zoe", "Amy"});
    EXPECT_EQ(names.check("Zoe\u0301").verdict, ProfileNames::Verdict::LISTED);
    struct Case {
        const char* raw;
        const char* clash;
    };
    // Case differences at both ends of the alphabet share one file on some devices.
    const Case clashes[] = {{"zoe", "Zoe"}, {"ZOE", "Zoe"}, {"amy", "Amy"}, {"AMY", "Amy"}};
    for (const Case& c : clashes) {
        ProfileNames::Check check = names.check(c.raw);
        EXPECT_EQ(check.verdict, ProfileNames::Verdict::CLASH) << c.raw;
        EXPECT_EQ(check.clash, c.clash) << c.raw;
    }
    // Controls and bidi overrides never reach a name, whether typed or read from the list.
    EXPECT_EQ(ProfileNames::clean("A\u202Emy"), "Amy");
    EXPECT_EQ(ProfileNames::clean("\u2066Kim\u2069\u0007\u0085"), "Kim");
    EXPECT_EQ(ProfileNames::clean("\u202A\u202B\u202C\u202D\u202E"), "");
    EXPECT_EQ(ProfileNames::clean("Ame\u0301lie-Sophie"), "Am\u00e9lie-S");  // 8 letters
}

TEST_F(SaveRecovery, TheListFileIsHeldToTheNameRules) {
    device.write_file(SaveMgr::META_FILE,
                      "{\"profiles\":[\"小棠\",\"朵朵\",\"Ann\\u202e\",\"\\u0007\",\"Zo\\u00e9\","
                      "\"Zoe\\u0301\"],\"active\":\"Zoe\\u0301\"}");
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "朵朵", "Ann", "Zo\u00e9"}));
    EXPECT_EQ(mgr.active_profile, "Zo\u00e9");
    EXPECT_TRUE(mgr.set_active_profile("Ann"));
    EXPECT_TRUE(mgr.set_active_profile("Zoe\u0301"));  // chosen as typed, either way
    EXPECT_EQ(mgr.active_profile, "Zo\u00e9");
}

// A list written before names were composed keeps its child's world: the file moves along.
TEST_F(SaveRecovery, AnOlderListsNameTakesItsSaveAlong) {
    device.write_file(SaveMgr::META_FILE, "{\"profiles\":[\"小棠\",\"朵朵\",\"Zoe\\u0301\"]}");
    std::string older = mgr.get_save_path("Zoe\u0301");
    ASSERT_NE(older, mgr.get_save_path("Zo\u00e9"));
    ASSERT_TRUE(save("Zoe\u0301"));
    ASSERT_TRUE(device.file_exists(older));
    mgr.load_meta();
    EXPECT_TRUE(mgr.is_listed("Zo\u00e9"));
    EXPECT_FALSE(device.file_exists(older));
    EXPECT_FALSE(mgr.load_profile("Zo\u00e9").empty());
}

TEST(SaveVocabulary, OnlyTheGamesSkinsAndPets) {
    for (const char* skin : {"boy", "girl", "him"}) EXPECT_TRUE(SaveMgr::is_skin(skin));
    for (const char* pet : {"dog", "cat", "rabbit", "dragon"}) EXPECT_TRUE(SaveMgr::is_pet(pet));
    for (const char* other : {"", "Boy", "dog ", "girl\n", "../x"}) {
        EXPECT_FALSE(SaveMgr::is_skin(other));
        EXPECT_FALSE(SaveMgr::is_pet(other));
    }
}

// Every list the game writes reads back whole: it never holds more children than a list is
// read for, and the two first children keep their places.
TEST_F(SaveRecovery, TheListHoldsNoMoreChildrenThanItIsReadFor) {
    nlohmann::json list = {{"profiles", nlohmann::json::array()}};
    for (std::size_t i = 0; i < SaveMgr::MAX_CHILDREN; ++i)
        list["profiles"].push_back("孩子" + std::to_string(i));
    device.write_file(SaveMgr::META_FILE, list.dump());
    mgr.load_meta();
    ASSERT_EQ(mgr.profiles.size(), SaveMgr::MAX_CHILDREN);
    EXPECT_EQ(mgr.profiles.front(), SaveMgr::FIRST_PROFILE);
    EXPECT_EQ(mgr.profiles.back(), SaveMgr::SECOND_PROFILE);
    EXPECT_TRUE(logged("no room left for"));
    SaveMgr::AddResult r = mgr.add_profile("Lu");
    EXPECT_FALSE(r.added);
    EXPECT_TRUE(r.full);
    SaveMgr again(device);
    again.load_meta();
    EXPECT_EQ(again.profiles, mgr.profiles);
}

// A save beside the frame writes what the world held when it started, byte for byte what a save
// in the frame writes, and lands its result once.
TEST_F(SaveRecovery, ASaveBesideTheFrameWritesTheRecordAsItWasTaken) {
    WorldData w;
    w.edits.set(WorldData::idx(5, 30, 5), Blocks::GOLD);
    EditLog nether{{7, Blocks::NETHERRACK}};
    SaveMgr::RealmEditLogs realms{&nether, nullptr, nullptr, nullptr, nullptr};
    nlohmann::json state = {{"trial_keys", 2}};
    ASSERT_TRUE(mgr.save_profile("Kim", w, realms, state));
    std::string in_frame = file(kim);

    ASSERT_TRUE(mgr.start_save("Kim", w, realms, state));
    EXPECT_TRUE(mgr.save_under_way());
    EXPECT_FALSE(mgr.start_save("Kim", w, realms, state));  // one at a time
    w.edits.set(WorldData::idx(6, 30, 5), Blocks::STONE);   // play goes on meanwhile
    nether.set(8, Blocks::GLASS);
    mgr.wait_for_save();
    EXPECT_FALSE(mgr.save_under_way());
    EXPECT_EQ(mgr.finished_save(), true);
    EXPECT_EQ(mgr.finished_save(), std::nullopt);  // told once
    EXPECT_EQ(file(kim), in_frame);

    fail(Op::WRITE, ENOSPC);
    ASSERT_TRUE(mgr.start_save("Kim", w, realms, state));
    mgr.wait_for_save();
    EXPECT_EQ(mgr.finished_save(), false);
    EXPECT_EQ(mgr.failure_words(), "设备空间满了");
    EXPECT_TRUE(logged("no space left on the device"));
    EXPECT_EQ(file(kim), in_frame);
}

TEST_F(SaveRecovery, NothingElseTouchesTheFilesWhileASaveIsUnderWay) {
    WorldData w;
    w.edits.set(WorldData::idx(5, 30, 5), Blocks::GOLD);
    ASSERT_TRUE(mgr.start_save("Kim", w, {}, nlohmann::json::object()));
    EXPECT_FALSE(mgr.load_profile("Kim").empty());  // waits, then reads what was written
    EXPECT_EQ(mgr.finished_save(), true);
    ASSERT_TRUE(mgr.start_save("Kim", w, {}, nlohmann::json::object()));
    EXPECT_TRUE(mgr.delete_profile_save("Kim"));
    EXPECT_FALSE(device.file_exists(kim));  // not written back after the delete
    device.write_file(kim, "[]");           // damaged, and cannot be set aside: held
    fail(Op::RENAME, EROFS);
    EXPECT_TRUE(mgr.load_profile("Kim").empty());
    EXPECT_FALSE(mgr.start_save("Kim", w, {}, nlohmann::json::object()));
    EXPECT_EQ(file(kim), "[]");
}
