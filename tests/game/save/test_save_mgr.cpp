#include <gtest/gtest.h>

#include <filesystem>

#include "engine/json_read.h"
#include "game/save/save_mgr.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

using json = nlohmann::json;

namespace {

std::string fresh_dir(const std::string& name) {
    std::string dir = ::testing::TempDir() + "/save_mgr_" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

struct SaveMgrTest : ::testing::Test {
    SaveMgrTest()
        : device(fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name())),
          mgr(device) {}
    json read_json(const std::string& file) {
        auto text = device.read_file(file);
        return text ? json_read::parse(*text) : json();
    }
    platform::HeadlessPlatform device;
    SaveMgr mgr;
};

}  // namespace

TEST(SaveKey, Rule) {
    struct Case {
        std::string name, key;
    } cases[] =
        {
            {"小棠", "小棠"}, {"Tom 2", "Tom_2"}, {"Tom_2", "Tom_2"},
            {"", "default"},  {"😀", "_"},         {"a/../b", "a____b"},
            {"ＡＢ", "__"},   {"丂龿", "丂龿"},  // the ends of the ideograph block
        };
    for (const Case& c : cases) EXPECT_EQ(SaveMgr::_safe_key(c.name), c.key) << c.name;
}

TEST_F(SaveMgrTest, FirstStartWritesDefaultList) {
    mgr.load_meta();
    json meta = read_json(SaveMgr::META_FILE);
    EXPECT_EQ(meta["profiles"], json({"小棠", "朵朵"}));
    EXPECT_EQ(meta["active"], "小棠");
}

TEST_F(SaveMgrTest, MetaIsCleanedOnLoad) {
    device.write_file(SaveMgr::META_FILE,
                      R"({"profiles":["  阿宝 ","","阿宝",7,"朵朵","Kim"],"active":"nobody"})");
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "阿宝", "朵朵", "Kim"}));
    EXPECT_EQ(mgr.active_profile, "小棠");
    device.write_file(SaveMgr::META_FILE, R"({"profiles":["Kim"],"active":" Kim "})");
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "Kim", "朵朵"}));
    EXPECT_EQ(mgr.active_profile, "Kim");
}

TEST_F(SaveMgrTest, UnreadableMetaKeepsDefaults) {
    for (const char* text : {"", "[1,2]", "{\"profiles\":", "null"}) {
        SaveMgr fresh(device);
        device.write_file(SaveMgr::META_FILE, text);
        fresh.load_meta();
        EXPECT_EQ(fresh.profiles, (std::vector<std::string>{"小棠", "朵朵"})) << text;
    }
}

TEST_F(SaveMgrTest, AddProfileTrimsAndCutsByCodePoint) {
    SaveMgr::AddResult r = mgr.add_profile("  小棠的方块世界真好玩  ");
    EXPECT_TRUE(r.added);
    EXPECT_EQ(r.name, "小棠的方块世界真");
    EXPECT_EQ(mgr.active_profile, "小棠的方块世界真");
    EXPECT_EQ(read_json(SaveMgr::META_FILE)["active"], "小棠的方块世界真");
    EXPECT_FALSE(mgr.add_profile("   ").added);
    EXPECT_EQ(mgr.active_profile, "小棠的方块世界真");
    EXPECT_EQ(mgr.add_profile("a🌍b🌍c🌍d🌍e").name, "a🌍b🌍c🌍d🌍");
}

TEST_F(SaveMgrTest, NamesThatWouldShareAFileAreRefused) {
    ASSERT_TRUE(mgr.add_profile("Tom 2").added);
    struct Case {
        std::string name;
        bool added;
    } cases[] = {
        {"Tom_2", false}, {"tom 2", false}, {"TOM!2", false}, {"Tom 2", true}, {"Tom 3", true}};
    for (const Case& c : cases) {
        SaveMgr::AddResult r = mgr.add_profile(c.name);
        EXPECT_EQ(r.added, c.added) << c.name;
        if (!c.added) {
            EXPECT_EQ(r.clash, "Tom 2");
        }
    }
    EXPECT_EQ(mgr.profiles.size(), 4u);  // 小棠, 朵朵, Tom 2, Tom 3
}

TEST_F(SaveMgrTest, SaveWritesEveryKeyAndSkipsBuiltinsAndTempleZone) {
    WorldData w;
    w.set_block(5, 20, 5, Blocks::GOLD);
    w.set_block(100, 20, 80, Blocks::GOLD);  // temple zone: not logged
    w.torches = {{1, 15, 1, true}, {2, 15, 2, false}, {100, 15, 80, false}};
    w.beds = {{11, 15, 97, true}, {3, 15, 3, false}};
    w.doors = {{4, 15, 4, true, 1}};
    ASSERT_TRUE(mgr.save_profile("小棠", w, {}, {{"trial_keys", 3}, {"bogus", 1}}));
    json saved = read_json("miro_v4_profile_小棠.json");
    json defaults = SaveMgr::default_record("小棠");
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_TRUE(saved.contains(it.key())) << it.key();
    EXPECT_FALSE(saved.contains("bogus"));
    EXPECT_EQ(saved["version"], 520);
    EXPECT_EQ(saved["trial_keys"], 3);
    EXPECT_EQ(saved["edits"], json({{std::to_string(WorldData::idx(5, 20, 5)), Blocks::GOLD}}));
    EXPECT_EQ(saved["torches"], json::array({{{"x", 2}, {"y", 15}, {"z", 2}}}));
    EXPECT_EQ(saved["beds"], json::array({{{"x", 3}, {"y", 15}, {"z", 3}}}));
    EXPECT_EQ(saved["doors"][0]["open"], true);
    auto text = device.read_file("miro_v4_profile_小棠.json");
    EXPECT_EQ(text->find('\n'), std::string::npos);  // compact, one line
}

TEST_F(SaveMgrTest, RealmLogsAreWrittenUnderTheirKeys) {
    WorldData w;
    std::map<int, int> nether = {{7, Blocks::NETHERRACK}, {786431, Blocks::AIR}};
    std::map<int, int> shanhai = {{0, Blocks::GOLD}};
    ASSERT_TRUE(mgr.save_profile("Kim", w, {&nether, nullptr, nullptr, nullptr, &shanhai},
                                 {{"nether_edits", {{"1", 1}}}}));  // state cannot replace a log
    json saved = read_json("miro_v4_profile_Kim.json");
    EXPECT_EQ(saved["nether_edits"], json({{"7", Blocks::NETHERRACK}, {"786431", 0}}));
    EXPECT_EQ(saved["aether_edits"], json::object());
    EXPECT_EQ(saved["shanhai_edits"], json({{"0", Blocks::GOLD}}));
}

TEST_F(SaveMgrTest, DefaultsDependOnTheProfile) {
    EXPECT_EQ(SaveMgr::default_record("朵朵")["skin"], "girl");
    EXPECT_EQ(SaveMgr::default_record("朵朵")["pet_type"], "rabbit");
    EXPECT_EQ(SaveMgr::default_record("Kim")["skin"], "boy");
    EXPECT_EQ(SaveMgr::default_record("Kim")["pet_type"], "dog");
}

TEST_F(SaveMgrTest, BrokenSaveIsSetAsideOnceAndLoadsFresh) {
    struct Case {
        std::string content;
    } cases[] = {{""}, {"{\"edits\":{\"1\":"}, {"[1,2,3]"}, {"\"text\""}, {"\xff\xfe garbage"}};
    for (const Case& c : cases) {
        device.write_file("miro_v4_profile_Kim.json", c.content);
        device.logged.clear();
        EXPECT_TRUE(mgr.load_profile("Kim").empty());
        EXPECT_FALSE(device.file_exists("miro_v4_profile_Kim.json"));
        EXPECT_EQ(device.read_file("miro_v4_profile_Kim.json.bad"), c.content);
        ASSERT_EQ(device.logged.size(), 1u);  // a grown-up can find out where the world went
        EXPECT_NE(device.logged[0].find("miro_v4_profile_Kim.json.bad"), std::string::npos);
    }
    device.logged.clear();
    EXPECT_TRUE(mgr.load_profile("nobody").empty());
    EXPECT_TRUE(device.logged.empty());  // no file is nothing to tell
}

TEST_F(SaveMgrTest, FailedWriteLeavesTheOldFileWhole) {
    WorldData w;
    w.set_block(1, 1, 1, Blocks::GOLD);
    ASSERT_TRUE(mgr.save_profile("Kim", w, {}, json::object()));
    auto before = device.read_file("miro_v4_profile_Kim.json");
    w.set_block(2, 2, 2, Blocks::GOLD);
    EXPECT_TRUE(device.logged.empty());
    device.store().fail_next_write_after(20);
    EXPECT_FALSE(mgr.save_profile("Kim", w, {}, json::object()));
    ASSERT_EQ(device.logged.size(), 1u);
    EXPECT_NE(device.logged[0].find("miro_v4_profile_Kim.json"), std::string::npos);
    EXPECT_EQ(device.read_file("miro_v4_profile_Kim.json"), before);
    EXPECT_FALSE(device.file_exists("miro_v4_profile_Kim.json.tmp"));
    EXPECT_EQ(mgr.load_profile("Kim").edits[0].size(), 1u);
}

TEST_F(SaveMgrTest, SavedRecordsRoundTrip) {
    WorldData w;
    w.set_block(5, 20, 5, Blocks::GOLD);
    w.set_block(6, 20, 5, Blocks::AIR);
    w.doors = {{4, 15, 4, true, 1}};
    std::map<int, int> end = {{9, Blocks::END_STONE}};
    ASSERT_TRUE(mgr.save_profile("Kim", w, {nullptr, nullptr, nullptr, &end, nullptr},
                                 {{"eggs", {true, false, true, false, false, false}}}));
    SaveMgr::LoadedProfile loaded = mgr.load_profile("Kim");
    EXPECT_EQ(loaded.edits[0], (SavedEdits{{WorldData::idx(5, 20, 5), Blocks::GOLD}}));
    EXPECT_EQ(loaded.edits[4], (SavedEdits{{9, Blocks::END_STONE}}));
    EXPECT_TRUE(loaded.edits[1].empty());
    EXPECT_EQ(loaded.record["edits"], json::object());  // the log itself is not kept twice
    EXPECT_EQ(loaded.record["eggs"][2], true);
    EXPECT_EQ(loaded.record["doors"][0]["dir"], 1);
    EXPECT_EQ(loaded.record["version"], 520);
}

TEST(SaveParse, EditLogsFollowTheReplayRuleWhileStreaming) {
    struct Case {
        std::string text;
        bool ok;
        SavedEdits overworld;
    } cases[] = {
        {R"({"edits":{"5":3,"6":72,"x":1,"7":2.0,"8":{"9":1},"10":[1,2],"11":4}})",
         true,
         {{5, 3}, {7, 2}, {11, 4}}},
        {R"({"edits":{"5":3,"5":4}})", true, {{5, 3}, {5, 4}}},  // replayed in order: last wins
        {R"({"edits":[1,2,3]})", true, {}},
        {R"({"edits":{"5":3})", false, {}},
        {R"({"a":{"edits":{"5":3}}})", true, {}},  // only top-level logs are logs
        {R"([{"edits":{"5":3}}])", false, {}},
        {std::string(100, '[') + std::string(100, ']'), false, {}},
        {R"({"edits":)" + std::string(100, '[') + std::string(100, ']') + "}", false, {}},
    };
    for (const Case& c : cases) {
        SaveMgr::LoadedProfile out;
        EXPECT_EQ(SaveMgr::parse_profile(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out.edits[0], c.overworld) << c.text;
    }
    SaveMgr::LoadedProfile nested;
    ASSERT_TRUE(SaveMgr::parse_profile(R"({"a":{"edits":{"5":3}},"b":[1,{"c":2}]})", nested));
    EXPECT_EQ(nested.record["a"]["edits"]["5"], 3);
    EXPECT_EQ(nested.record["b"][1]["c"], 2);
}

TEST_F(SaveMgrTest, InvalidUtf8InTextIsWrittenAsValidJson) {
    WorldData w;
    ASSERT_TRUE(mgr.save_profile("Kim", w, {}, {{"skin", "bo\xffy"}}));
    EXPECT_TRUE(read_json("miro_v4_profile_Kim.json").is_object());
}

TEST_F(SaveMgrTest, DeleteKeepsTheName) {
    WorldData w;
    mgr.add_profile("Kim");
    mgr.save_profile("Kim", w, {}, json::object());
    EXPECT_TRUE(mgr.has_profile_save("Kim"));
    EXPECT_TRUE(mgr.delete_profile_save("Kim"));
    EXPECT_FALSE(mgr.has_profile_save("Kim"));
    EXPECT_NE(std::find(mgr.profiles.begin(), mgr.profiles.end(), "Kim"), mgr.profiles.end());
}
