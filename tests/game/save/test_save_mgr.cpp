/*
 * Checks the child list and the world files that SaveMgr keeps, using a headless platform whose
 * files and log the tests can read and alter. The fixture tests put files in place by hand or
 * through the manager, load them, and compare the result with what is on disk. The plain tests
 * hand strings straight to the static parsers and name rules, without a folder. Within a fixture
 * test the steps share one device and build on the files left by earlier steps, so their order
 * matters. A second SaveMgr on the same device plays a restart.
 */
#include <gtest/gtest.h>

#include "engine/json_read.h"
#include "game/save/profile_list_reader.h"
#include "game/save/save_file_reader.h"
#include "game/save/save_mgr.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/test_folders.h"
#include "platform/headless/headless_platform.h"

using json = nlohmann::json;

namespace {

struct SaveMgrTest : ::testing::Test {
    SaveMgrTest() : device(test_folders::fresh("save_mgr")), mgr(device) {}
    // A missing file gives a null value. Looking up a key in it yields null again, so a test that
    // expected the file fails on a comparison instead of stopping with an exception.
    json read_json(const std::string& file) {
        auto text = device.read_file(file);
        return text ? json_read::parse(*text) : json();
    }
    // Must stay above `mgr`, which is built from it: members are constructed in the order they are
    // declared.
    platform::HeadlessPlatform device;
    SaveMgr mgr;
};

}  // namespace

// A replaced character becomes one underscore per code point, not per byte: the emoji is four
// bytes long but gives a single "_", and the four signs in "a/../b" give four. Different names can
// therefore share a key, as "Tom 2" and "Tom_2" do, which is why the list has to refuse such
// pairs.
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

// Loading with no list file must also write one, so the defaults are looked for on disk and not in
// the manager.
TEST_F(SaveMgrTest, FirstStartWritesDefaultList) {
    mgr.load_meta();
    json meta = read_json(SaveMgr::META_FILE);
    EXPECT_EQ(meta["profiles"], json({"小棠", "朵朵"}));
    EXPECT_EQ(meta["active"], "小棠");
}

// In the first list the spaces around 阿宝 are trimmed, the blank name, the repeated 阿宝 and the
// number 7 are dropped, and the missing 小棠 is put in front. The active name "nobody" is not
// listed, so 小棠 becomes active.
TEST_F(SaveMgrTest, MetaIsCleanedOnLoad) {
    device.write_file(SaveMgr::META_FILE,
                      R"({"profiles":["  阿宝 ","","阿宝",7,"朵朵","Kim"],"active":"nobody"})");
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "阿宝", "朵朵", "Kim"}));
    EXPECT_EQ(mgr.active_profile, "小棠");
    // Here both default children are missing: 小棠 goes to the front and 朵朵 to the end. The active
    // name is trimmed before it is looked up, so " Kim " still finds Kim.
    device.write_file(SaveMgr::META_FILE, R"({"profiles":["Kim"],"active":" Kim "})");
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "Kim", "朵朵"}));
    EXPECT_EQ(mgr.active_profile, "Kim");
}

// A list that cannot be used is rebuilt from the two default children and the save files. "Tom 2"
// must come from the name stored inside the save, as the file name alone would give "Tom_2". Ann's
// save stores no name, so there the file name has to do.
TEST_F(SaveMgrTest, DamagedListIsKeptAsideAndRebuiltFromTheSaves) {
    WorldData w;
    ASSERT_TRUE(mgr.save_profile("Tom 2", w, {}, json::object()));  // stores its name
    ASSERT_TRUE(mgr.save_profile("小棠", w, {}, json::object()));
    device.write_file("miro_v4_profile_Ann.json", "{\"version\":520}");  // saved before names were
    device.write_file("miro_v4_profile_Ann.json.1.bad", "{}");           // kept aside: no child
    std::string deep = "{\"profiles\":" + std::string(100, '[') + std::string(100, ']') + "}";
    // The texts are empty, cut off, not UTF-8, nested too deeply, not an object, without a list of
    // names, and null. The last four are valid JSON, so parsing alone is not enough to accept a
    // list.
    std::string damaged[] = {"",
                             R"({"profiles":["小棠","Ann","To)",
                             "{\"profiles\":[\"\xff\"]}",
                             deep,
                             "[1,2]",
                             R"({"active":"Ann"})",
                             "null"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        device.write_file(SaveMgr::META_FILE, damaged[i]);
        // A new manager for each text, so the names can come only from the files and not from a
        // list loaded in an earlier round.
        SaveMgr fresh(device);
        fresh.load_meta();
        std::vector<std::string> all = {"小棠", "朵朵", "Ann", "Tom 2"};
        EXPECT_EQ(fresh.profiles, all) << i;
        EXPECT_EQ(fresh.active_profile, "小棠");
        EXPECT_EQ(read_json(SaveMgr::META_FILE)["profiles"], json(all)) << i;
        // The numbers go up by one per round: the first text ends up in ".1.bad", the seventh in
        // ".7.bad", each with its bytes unchanged.
        EXPECT_EQ(device.read_file("miro_v4_meta.json." + std::to_string(i + 1) + ".bad"),
                  damaged[i]);
    }
}

// The saved child is added at the end, the active child stays as it was, and the completed list is
// written back to disk.
TEST_F(SaveMgrTest, AListThatLeavesOutASavedChildGetsItBack) {
    WorldData w;
    ASSERT_TRUE(mgr.save_profile("阿宝", w, {}, json::object()));
    device.write_file(SaveMgr::META_FILE, R"({"profiles":["小棠","朵朵","Kim"],"active":"Kim"})");
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles, (std::vector<std::string>{"小棠", "朵朵", "Kim", "阿宝"}));
    EXPECT_EQ(mgr.active_profile, "Kim");
    EXPECT_EQ(read_json(SaveMgr::META_FILE)["profiles"], json(mgr.profiles));
    EXPECT_FALSE(device.file_exists("miro_v4_meta.json.1.bad"));  // the list itself was fine
}

// Names read from the file are treated like typed ones. The 70 characters are cut to eight, " Tom
// 2 " is the same as "Tom 2" once trimmed, and 朵朵 is added at the end because the list lacks it.
TEST_F(SaveMgrTest, ListedNamesPassTheRulesOfANewName) {
    std::string long_name;
    for (int i = 0; i < 70; ++i) long_name += "长";
    json list = {{"profiles", {long_name, "Tom 2", "tom_2", " Tom 2 ", "小棠"}},
                 {"active", long_name}};
    device.write_file(SaveMgr::META_FILE, list.dump());
    mgr.load_meta();
    EXPECT_EQ(mgr.profiles,
              (std::vector<std::string>{"长长长长长长长长", "Tom 2", "小棠", "朵朵"}));
    // The active name is cut in the same way as the listed one. Compared at its full length it
    // would match no child.
    EXPECT_EQ(mgr.active_profile, "长长长长长长长长");
    EXPECT_TRUE(mgr.save_profile(mgr.active_profile, WorldData(), {}, json::object()));
    EXPECT_EQ(device.logged.size(), 1u);  // "tom_2" left out: it would share Tom 2's file
}

// A refused switch must change neither the active child nor the list: an unknown name is not added
// on the way. An accepted one is on disk when the call returns.
TEST_F(SaveMgrTest, OnlyAListedProfileBecomesActive) {
    mgr.load_meta();
    EXPECT_FALSE(mgr.set_active_profile("nobody"));
    EXPECT_EQ(mgr.active_profile, "小棠");
    EXPECT_EQ(mgr.profiles.size(), 2u);
    EXPECT_TRUE(mgr.set_active_profile("朵朵"));
    EXPECT_EQ(read_json(SaveMgr::META_FILE)["active"], "朵朵");
}

TEST_F(SaveMgrTest, LeftoverTemporariesOfTheGameAreRemoved) {
    // The whole file first: its own write goes through the temporary name.
    for (const char* name : {"miro_v4_profile_Kim.json", "miro_v4_profile_Kim.json.tmp",
                             "miro_v4_meta.json.tmp", "notes.tmp"})
        device.write_file(name, "x");
    // A temporary goes only if its name is one of the game's: "notes.tmp" stays, and so does the
    // finished save. The log has one line for each of the two files removed.
    mgr.remove_leftover_temps();
    std::vector<std::string> left;
    for (const platform::FileEntry& f : device.store().list()) left.push_back(f.name);
    EXPECT_EQ(left, (std::vector<std::string>{"miro_v4_profile_Kim.json", "notes.tmp"}));
    EXPECT_EQ(device.logged.size(), 2u);
}

TEST(SaveParse, TheDocumentStaysSmallWhateverTheFileHolds) {
    // A record list longer than a realm keeps: the first entries stay, the rest are passed over,
    // and what follows the list is still read.
    std::string doors = "[";
    // Builds [[0],[1],[2]...]. Each entry holds its own index, so the last one kept shows where
    // the list was cut: MAX_LIST_ENTRIES - 1, with the extra 100 passed over.
    for (std::size_t i = 0; i < SaveFileReader::MAX_LIST_ENTRIES + 100; ++i) {
        doors += i ? ",[" : "[";
        doors += std::to_string(i);
        doors += "]";
    }
    SaveMgr::LoadedProfile out;
    ASSERT_TRUE(SaveMgr::parse_profile(R"({"doors":)" + doors + R"(],"skin":"girl"})", out));
    EXPECT_EQ(out.record["doors"].size(), SaveFileReader::MAX_LIST_ENTRIES);
    EXPECT_EQ(out.record["doors"].back()[0], SaveFileReader::MAX_LIST_ENTRIES - 1);
    EXPECT_EQ(out.record["skin"], "girl");
    // Junk past the document's room is dropped, but an edit log after it is read in full.
    std::string junk = "{";
    // Each key holds an array with one number in it, two values, so one copy of the junk comes to
    // about MAX_VALUES and uses up the room by itself.
    for (std::size_t i = 0; i < SaveFileReader::MAX_VALUES / 2; ++i) {
        junk += i ? ",\"k" : "\"k";
        junk += std::to_string(i);
        junk += "\":[1]";
    }
    junk += "}";
    std::string text = R"({"a":[)" + junk + "," + junk + R"(],"edits":{"5":3,"6":4}})";
    ASSERT_TRUE(SaveMgr::parse_profile(text, out));
    EXPECT_EQ(out.edits[0], (SavedEdits{{5, 3}, {6, 4}}));
    EXPECT_EQ(out.record["a"].size(), 1u);  // the second copy found no room
}

// Only a top-level "profiles" counts, so the one inside "x" is passed over, and entries that are
// not text are dropped one by one. A repeated key replaces the earlier value even when the later
// one is no list, and the whole text is then refused. A refused text leaves both the names and the
// active name empty.
TEST(ListParse, ReadsTheNamesAndTheActiveOne) {
    struct Case {
        std::string text;
        bool ok;
        std::vector<std::string> names;
        std::string active;
    } cases[] = {
        {R"({"profiles":["a","b"],"active":"b"})", true, {"a", "b"}, "b"},
        {R"({"active":"b","x":{"profiles":["no"]},"profiles":["a",["c"],7]})", true, {"a"}, "b"},
        {R"({"profiles":["a"],"profiles":["b"],"active":1})", true, {"b"}, ""},  // last key wins
        {R"({"profiles":["a"],"profiles":"b"})", false, {}, ""},
        {R"(["profiles",["a"]])", false, {}, ""},
        {R"({"profiles":["a")", false, {}, ""},
        {"{\"profiles\":[\"\xc3\"]}", false, {}, ""},  // not UTF-8
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::string active;
        EXPECT_EQ(SaveMgr::parse_list(c.text, names, active), c.ok) << c.text;
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(active, c.active) << c.text;
    }
}

TEST(ListParse, AHostileListIsCutOrRefused) {
    std::string many = R"({"profiles":[)";
    // The names are n0, n1 and so on, ten more than are kept. The first MAX_NAMES stay, so the
    // last one left is numbered MAX_NAMES - 1.
    for (std::size_t i = 0; i < ProfileListReader::MAX_NAMES + 10; ++i) {
        many += i ? ",\"n" : "\"n";
        many += std::to_string(i);
        many += "\"";
    }
    std::vector<std::string> names;
    std::string active;
    ASSERT_TRUE(SaveMgr::parse_list(many + "]}", names, active));
    EXPECT_EQ(names.size(), ProfileListReader::MAX_NAMES);
    std::string last = "n";
    last += std::to_string(ProfileListReader::MAX_NAMES - 1);
    EXPECT_EQ(names.back(), last);
    // The padding alone is as long as the longest text allowed, so the whole goes over the limit.
    // Too many names are cut, but too long a text is refused although its JSON is valid.
    std::string padded = R"({"profiles":["a"],"pad":")" +
                         std::string(ProfileListReader::MAX_TEXT_BYTES, ' ') + "\"}";
    EXPECT_FALSE(SaveMgr::parse_list(padded, names, active));
}

TEST(SaveName, IsReadFromTheOpeningOfTheFile) {
    struct Case {
        std::string text, name;
    } cases[] = {
        {R"({"name":"Tom 2","version":520})", "Tom 2"},
        {R"({"name":"a\"b\\","x":1})", "a\"b\\"},
        {R"({"name":"阿宝"})", "阿宝"},
        {R"({"version":520,"name":"late"})", ""},
        {R"({"name":"cut)", ""},
        {R"({"name":7})", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveMgr::stored_name(c.text), c.name) << c.text;
}

// Trimming comes before the cut, so the spaces in front take none of the eight places. The ten
// characters left lose their last two.
TEST_F(SaveMgrTest, AddProfileTrimsAndCutsByCodePoint) {
    SaveMgr::AddResult r = mgr.add_profile("  小棠的方块世界真好玩  ");
    EXPECT_TRUE(r.added);
    EXPECT_EQ(r.name, "小棠的方块世界真");
    EXPECT_EQ(mgr.active_profile, "小棠的方块世界真");
    EXPECT_EQ(read_json(SaveMgr::META_FILE)["active"], "小棠的方块世界真");
    // A blank name is refused and the child who was active stays active.
    EXPECT_FALSE(mgr.add_profile("   ").added);
    EXPECT_EQ(mgr.active_profile, "小棠的方块世界真");
    // Nine code points become eight. Each globe counts as one although it takes four bytes in
    // UTF-8, so no character is cut in half.
    EXPECT_EQ(mgr.add_profile("a🌍b🌍c🌍d🌍e").name, "a🌍b🌍c🌍d🌍");
}

// A name cut just after a space is stored without it, so reading the list back gives the same
// name and leads to the same save file.
TEST_F(SaveMgrTest, ANameCutAtASpaceKeepsItsSaveWhenTheListIsReadBack) {
    // The eighth code point is the first of the two spaces after 豆豆, so the cut leaves a trailing
    // space. That is trimmed too, and seven code points remain.
    SaveMgr::AddResult r = mgr.add_profile("乐乐 和 豆豆  一起玩");
    ASSERT_TRUE(r.added);
    EXPECT_EQ(r.name, "乐乐 和 豆豆");
    // Cleaning a stored name again must not change it. With the space kept, the save would go to a
    // file ending in "_" that the trimmed name read back from the list no longer leads to.
    EXPECT_EQ(SaveMgr::clean_name(r.name), r.name);
    ASSERT_TRUE(device.write_file(mgr.get_save_path(r.name), "{\"version\":520}"));
    SaveMgr again(device);
    again.load_meta();
    EXPECT_EQ(again.active_profile, r.name);
    EXPECT_TRUE(again.has_profile_save(again.active_profile));
}

// Names clash when their file keys are equal without regard to case: "TOM!2" becomes "TOM_2",
// which is the file of "Tom 2". The listed name itself is no clash; adding it again succeeds
// without a second entry.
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
        // The answer names the child who already holds the file, spelled as in the list and not as
        // it was typed.
        if (!c.added) {
            EXPECT_EQ(r.clash, "Tom 2");
        }
    }
    // No list was loaded in this test: a new manager already starts with the two default children.
    EXPECT_EQ(mgr.profiles.size(), 4u);  // 小棠, 朵朵, Tom 2, Tom 3
}

TEST_F(SaveMgrTest, SaveWritesEveryKeyAndSkipsBuiltinsAndTempleZone) {
    WorldData w;
    w.set_block(5, 20, 5, Blocks::GOLD);
    w.set_block(100, 20, 80, Blocks::GOLD);  // temple zone: not logged
    // The flag after the position marks a torch or bed as built in. The first torch is skipped for
    // its flag and the third for standing in the temple zone, so only the one at 2, 15, 2 is
    // saved.
    w.torches = {{1, 15, 1, true}, {2, 15, 2, false}, {100, 15, 80, false}};
    w.beds = {{11, 15, 97, true}, {3, 15, 3, false}};
    w.doors = {{4, 15, 4, true, 1}};
    // The state passed in tries to set "version", "seed" and "name", which belong to the file,
    // beside one true progress key.
    ASSERT_TRUE(mgr.save_profile("小棠", w, {},
                                 {{"trial_keys", 3}, {"version", 1}, {"seed", 2}, {"name", "x"}}));
    json saved = read_json("miro_v4_profile_小棠.json");
    json own = SaveMgr::file_record();
    for (auto it = own.begin(); it != own.end(); ++it)
        EXPECT_TRUE(saved.contains(it.key())) << it.key();
    // "version" and "seed" are already among the file's own keys, so the state adds only
    // "trial_keys" to the count and the child's name makes up the second.
    EXPECT_EQ(saved.size(), own.size() + 2);  // the name and the one progress key
    EXPECT_EQ(saved["version"], 520);         // the file's own keys are never the state's
    EXPECT_EQ(saved["seed"], w.seed_val);
    EXPECT_EQ(saved["name"], "小棠");  // so a lost list can be rebuilt with the child's own name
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
    EditLog nether = {{7, Blocks::NETHERRACK}, {786431, Blocks::AIR}};
    EditLog shanhai = {{0, Blocks::GOLD}};
    // The list has one place for each realm beyond the overworld. A null place still gets its key
    // with an empty object, as "aether_edits" shows below.
    ASSERT_TRUE(mgr.save_profile("Kim", w, {&nether, nullptr, nullptr, nullptr, &shanhai},
                                 {{"nether_edits", {{"1", 1}}}}));  // state cannot replace a log
    json saved = read_json("miro_v4_profile_Kim.json");
    // Air is written as 0 and not left out, because an emptied cell is an edit that has to be
    // replayed too.
    EXPECT_EQ(saved["nether_edits"], json({{"7", Blocks::NETHERRACK}, {"786431", 0}}));
    EXPECT_EQ(saved["aether_edits"], json::object());
    EXPECT_EQ(saved["shanhai_edits"], json({{"0", Blocks::GOLD}}));
}

TEST_F(SaveMgrTest, BrokenSavesAreKeptAsideNumberedAndTheNewestFiveKept) {
    const std::string file = "miro_v4_profile_Kim.json";
    device.write_file(file + ".bad", "from an older version");  // kept aside before numbering
    // Some of these are cut off or not UTF-8, while [1,2,3] and "text" are valid JSON but no
    // object. All count as broken, since a save has to be an object.
    std::vector<std::string> broken = {
        "", "{\"edits\":{\"1\":", "[1,2,3]", "\"text\"", "\xff\xfe", "{\"a\":", "nul"};
    for (std::size_t i = 0; i < broken.size(); ++i) {
        device.write_file(file, broken[i]);
        // Emptied in each round, so the single line expected below belongs to this load.
        device.logged.clear();
        EXPECT_TRUE(mgr.load_profile("Kim").empty());
        EXPECT_FALSE(device.file_exists(file));
        std::string kept = file + "." + std::to_string(i + 1) + ".bad";
        EXPECT_EQ(device.read_file(kept), broken[i]);
        ASSERT_EQ(device.logged.size(), 1u);  // a grown-up can find out where the world went
        EXPECT_NE(device.logged[0].find(kept), std::string::npos);
    }
    // Seven set aside after the old one: the newest five stay, each with its own content.
    std::vector<std::string> left;
    // The filter also catches the old file ending in plain ".bad", so the comparison shows that it
    // went first, before ".1.bad" and ".2.bad".
    for (const platform::FileEntry& f : device.store().list())
        if (f.name.rfind(file + ".", 0) == 0) left.push_back(f.name);
    EXPECT_EQ(left, (std::vector<std::string>{file + ".3.bad", file + ".4.bad", file + ".5.bad",
                                              file + ".6.bad", file + ".7.bad"}));
    device.logged.clear();
    EXPECT_TRUE(mgr.load_profile("nobody").empty());
    EXPECT_TRUE(device.logged.empty());  // no file is nothing to tell
}

TEST_F(SaveMgrTest, SetAsideNeverOverwritesAKeptFile) {
    device.write_file("miro_v4_meta.json.9.bad", "kept");
    device.write_file("miro_v4_meta.json.x.bad", "not one of ours");
    device.write_file("miro_v4_meta.json", "broken");
    // The new number is one above the highest in use, not the first free one: with 9 taken it is
    // 10, although 1 to 8 are free. "x" is not a number, so that file neither counts nor is
    // touched.
    EXPECT_EQ(mgr.set_aside("miro_v4_meta.json"), "miro_v4_meta.json.10.bad");
    EXPECT_EQ(device.read_file("miro_v4_meta.json.9.bad"), "kept");
    EXPECT_EQ(device.read_file("miro_v4_meta.json.10.bad"), "broken");
    EXPECT_EQ(device.read_file("miro_v4_meta.json.x.bad"), "not one of ours");
    EXPECT_EQ(mgr.set_aside("miro_v4_meta.json"), "");  // nothing there to move
}

// A save goes to a temporary name first and takes the real name only when complete. A write that
// fails on the way therefore returns false, logs the file's name, removes the temporary and leaves
// the earlier save as it was.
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
    // The one edit is from the first save; the second block was only in the save that failed.
    EXPECT_EQ(mgr.load_profile("Kim").edits[0].size(), 1u);
}

TEST_F(SaveMgrTest, SavedRecordsRoundTrip) {
    WorldData w;
    w.set_block(5, 20, 5, Blocks::GOLD);
    // Setting air here adds no entry to what is read back: the overworld log expected below holds
    // the gold alone.
    w.set_block(6, 20, 5, Blocks::AIR);
    w.doors = {{4, 15, 4, true, 1}};
    EditLog end = {{9, Blocks::END_STONE}};
    ASSERT_TRUE(mgr.save_profile("Kim", w, {nullptr, nullptr, nullptr, &end, nullptr},
                                 {{"eggs", {true, false, true, false, false, false}}}));
    SaveMgr::LoadedProfile loaded = mgr.load_profile("Kim");
    EXPECT_EQ(loaded.edits[0], (SavedEdits{{WorldData::idx(5, 20, 5), Blocks::GOLD}}));
    // Index 0 is the overworld, so a realm's place in the list passed to save_profile moves up by
    // one on loading: the End log went in at 3 and comes back at 4.
    EXPECT_EQ(loaded.edits[4], (SavedEdits{{9, Blocks::END_STONE}}));
    EXPECT_TRUE(loaded.edits[1].empty());
    EXPECT_EQ(loaded.record["edits"], json::object());  // the log itself is not kept twice
    EXPECT_EQ(loaded.record["eggs"][2], true);
    EXPECT_EQ(loaded.record["doors"][0]["dir"], 1);
    EXPECT_EQ(loaded.record["version"], 520);
}

// In the first text 72 is dropped as a block and "x" as a cell, 2.0 is taken as the whole number
// 2, and the nested object and array are passed over whole, so the entry for 11 behind them is
// still read. A refused text leaves the log empty even when good entries came before the damage,
// and nesting that is too deep is refused inside a log as well.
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
    // An "edits" key below the top level is ordinary data: it stays in the record with its entries
    // and is not taken out as a log.
    SaveMgr::LoadedProfile nested;
    ASSERT_TRUE(SaveMgr::parse_profile(R"({"a":{"edits":{"5":3}},"b":[1,{"c":2}]})", nested));
    EXPECT_EQ(nested.record["a"]["edits"]["5"], 3);
    EXPECT_EQ(nested.record["b"][1]["c"], 2);
}

// By default the JSON library throws when it writes text that is not UTF-8. One stray byte in a
// skin name must not cost the child the whole save, so the file has to be written and still parse
// as an object.
TEST_F(SaveMgrTest, InvalidUtf8InTextIsWrittenAsValidJson) {
    WorldData w;
    ASSERT_TRUE(mgr.save_profile("Kim", w, {}, {{"skin", "bo\xffy"}}));
    EXPECT_TRUE(read_json("miro_v4_profile_Kim.json").is_object());
}

// Deleting a save takes the world's file away but leaves the child in the list, ready to start a
// new world under the same name.
TEST_F(SaveMgrTest, DeleteKeepsTheName) {
    WorldData w;
    mgr.add_profile("Kim");
    mgr.save_profile("Kim", w, {}, json::object());
    EXPECT_TRUE(mgr.has_profile_save("Kim"));
    EXPECT_TRUE(mgr.delete_profile_save("Kim"));
    EXPECT_FALSE(mgr.has_profile_save("Kim"));
    EXPECT_NE(std::find(mgr.profiles.begin(), mgr.profiles.end(), "Kim"), mgr.profiles.end());
}
