#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/controller/saved_progress.h"
#include "harness/game_harness.h"
#include "harness/test_folders.h"

using json = nlohmann::json;

namespace {

// Files as the game has written them: a child far into the game (every realm's progress, the
// temple's treasures, a door and a bed), and a second child with one edit.
const char* const WRITTEN_FILES[] = {
    R"({"name":"小棠","aether_edits":{},"ancient_chests":[true,false,true,false],"ancient_echo_shards":3,"ancient_edits":{},"ancient_portal_lit":true,"ancient_swift_sneak":true,"ancient_warden_defeated":true,"badge_earned":true,"beds":[{"x":47,"y":15,"z":49}],"cards":[true,false,false,true,false,false],"doors":[{"dir":1,"open":true,"x":47,"y":15,"z":48}],"dragon_hatched":true,"edits":{"251953":6},"eggs":[true,true,false,false,false,true],"elytra_unlocked":true,"end_dragon_defeated":true,"end_edits":{"5":61},"ghast_stage":2,"golden_sword_unlocked":true,"music":false,"nether_edits":{"1000":44},"pet_type":"cat","pet_visible":false,"seed":20261020,"shanhai_edits":{},"skin":"girl","sound":false,"survival":true,"temple_chests":[true,true,false,true],"torches":[{"x":50,"y":16,"z":50}],"trial_keys":4,"version":520,"villains":[3,1,0],"voice":false})",
    R"({"name":"乐乐","aether_edits":{},"ancient_chests":[false,false,false,false],"ancient_echo_shards":0,"ancient_edits":{},"ancient_portal_lit":false,"ancient_swift_sneak":false,"ancient_warden_defeated":false,"badge_earned":false,"beds":[],"cards":[false,false,false,false,false,false],"doors":[],"dragon_hatched":false,"edits":{"251953":6},"eggs":[false,false,false,false,false,false],"elytra_unlocked":false,"end_dragon_defeated":false,"end_edits":{},"ghast_stage":0,"golden_sword_unlocked":false,"music":true,"nether_edits":{},"pet_type":"cat","pet_visible":true,"seed":20261020,"shanhai_edits":{},"skin":"girl","sound":true,"survival":false,"temple_chests":[false,false,false,false],"torches":[],"trial_keys":0,"version":520,"villains":[0,0,0],"voice":true})",
};

}  // namespace

// Loaded and written back, every byte is the same: a change to where the game keeps its saved
// progress can never change what a child's file holds.
TEST(SavedProgress, AWrittenFileLoadsAndIsWrittenBackByteForByte) {
    for (const std::string text : WRITTEN_FILES) {
        std::string name = json::parse(text)["name"];
        std::string dir = test_folders::made("saved");
        std::string file = SaveMgr::SAVE_PREFIX + SaveMgr::_safe_key(name) + ".json";
        std::ofstream(dir + "/" + file, std::ios::binary) << text;
        GameHarness h(dir);
        if (h.game.active_profile_name() != name) h.action("profile_selected", {name});
        ASSERT_EQ(h.game.active_profile_name(), name);
        h.game.mark_save_dirty();
        h.run("save_now\n");
        EXPECT_EQ(*h.device.read_file(file), text) << name;
    }
}

TEST(SavedProgress, AFreshProfileStartsWithItsOwnLook) {
    struct Case {
        const char* profile;
        const char* skin;
        const char* pet;
    } cases[] = {{SaveMgr::SECOND_PROFILE, "girl", "rabbit"}, {"Kim", "boy", "dog"}};
    for (const Case& c : cases) {
        json fresh = saved_progress::fresh_record(c.profile);
        EXPECT_EQ(fresh["skin"], c.skin) << c.profile;
        EXPECT_EQ(fresh["pet_type"], c.pet) << c.profile;
    }
}

// A damaged or hand-edited file: every progress value of the wrong type loads as the value a
// fresh profile of that child starts with, so the save written next is a fresh profile's.
TEST(SavedProgress, ValuesOfTheWrongTypeLoadAsAFreshProfilesOwn) {
    const std::string name = SaveMgr::SECOND_PROFILE;
    const std::string file = SaveMgr::SAVE_PREFIX + SaveMgr::_safe_key(name) + ".json";
    auto written = [&](GameHarness& h) {
        h.action("profile_selected", {name});
        h.game.mark_save_dirty();
        h.run("save_now\n");
        return *h.device.read_file(file);
    };
    GameHarness fresh;
    json damaged = {{"name", name}, {"version", SaveMgr::SAVE_VERSION}};
    for (const SavedField& f : saved_progress::fields()) damaged[f.key] = {{"junk", 1}};
    std::string dir = test_folders::made("saved");
    std::ofstream(dir + "/" + file, std::ios::binary) << damaged.dump();
    GameHarness loaded(dir);
    EXPECT_EQ(written(loaded), written(fresh));
}
