// A child's world carried from one device to another and back through the game itself: the
// export event, a file brought in (as --import and a dropped file bring it), the parent's choice
// on a clash, a rename and a removal, and every refused file leaving the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "game/controller/world_moves.h"
#include "game/world/blocks.h"
#include "harness/folder_files.h"
#include "harness/game_harness.h"

using json = nlohmann::json;

namespace {

using folder_files::Files;

constexpr int CELL_X = 50, CELL_Y = 20, CELL_Z = 60;

// 小棠 builds a gold block, a glass block in the nether, earns three keys and dresses as the
// girl with a rabbit.
void build_a_world(GameHarness& h) {
    h.start_playing();
    h.game.overworld.set_block(CELL_X, CELL_Y, CELL_Z, Blocks::GOLD);
    h.game.grid(Realm::NETHER).set_block(5, 20, 5, Blocks::GLASS);
    h.game.trial_keys = 3;
    h.action("appearance_changed", {"girl", "rabbit", "true"});
    h.frames(1);
}

// The export of 小棠's world: its path and the file's text.
std::string exported(GameHarness& h) {
    h.action("world_export_requested");
    return h.dump()["last_export"].get<std::string>();
}

void bring_in(GameHarness& h, const std::string& path,
              std::uintmax_t most = platform::IncomingFile::MAX_BYTES) {
    h.device.bring_in_file(platform::read_incoming_file(path, most));
    h.frames(1);
}

}  // namespace

TEST(WorldMoves, AWorldExportedAndBroughtToANewDeviceIsTheSameWorld) {
    GameHarness first;
    build_a_world(first);
    std::string path = exported(first);
    std::string date = first.device.local_date();
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d{2}-\d{2})")));
    EXPECT_EQ(path, first.dir() + "/exports/小棠-" + date + ".xtworld");
    EXPECT_EQ(json::parse(folder_files::text_of(path))["game"], "1.0.0");
    EXPECT_NE(first.last_toast().find(path), std::string::npos);  // the path is shown
    EXPECT_EQ(first.device.logged.back(), "exported 小棠's world to " + path);
    EXPECT_EQ(first.device.spoken.back().text.find(path), std::string::npos);  // not read out

    GameHarness tablet;  // a new device: its 小棠 has never played and takes the world
    bring_in(tablet, path);
    EXPECT_EQ(tablet.dump()["profiles"], json({"小棠", "朵朵"}));
    EXPECT_EQ(tablet.saved("小棠"), first.saved("小棠"));
    EXPECT_EQ(tablet.game.overworld.get_block(CELL_X, CELL_Y, CELL_Z), Blocks::GOLD);
    EXPECT_EQ(tablet.game.grid(Realm::NETHER).get_block(5, 20, 5), Blocks::GLASS);
    EXPECT_EQ(tablet.game.trial_keys, 3);
    EXPECT_EQ(tablet.game.skin_id, "girl");
    EXPECT_EQ(tablet.game.pet_type, "rabbit");

    // And back again, where 小棠 has played since: the carried world is a second child.
    tablet.game.overworld.set_block(CELL_X + 1, CELL_Y, CELL_Z, Blocks::GLASS);
    std::string back = exported(tablet);
    first.game.overworld.set_block(CELL_X, CELL_Y, CELL_Z, Blocks::STONE);
    first.game.mark_save_dirty();
    bring_in(first, back);
    EXPECT_EQ(first.dump()["profiles"], json({"小棠", "朵朵", "小棠2"}));
    EXPECT_EQ(first.last_toast(), "📥 搬来了 小棠 的世界！已经有一个 小棠，新来的叫 小棠2。");
    EXPECT_EQ(first.game.overworld.get_block(CELL_X, CELL_Y, CELL_Z), Blocks::STONE);
    first.action("profile_selected", {"小棠2"});
    EXPECT_EQ(first.game.overworld.get_block(CELL_X + 1, CELL_Y, CELL_Z), Blocks::GLASS);
    EXPECT_EQ(first.game.skin_id, "girl");
}

TEST(WorldMoves, ABadFileIsRefusedInWordsOfItsOwnAndChangesNothing) {
    GameHarness first;
    build_a_world(first);
    std::string good = folder_files::text_of(exported(first));
    json header = json::parse(good);

    GameHarness h;
    build_a_world(h);
    h.action("world_export_requested");
    std::string folder = test_folders::made("world_moves_files");
    auto file_with = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
        return folder + "/" + name;
    };
    json newer = header, changed = header;
    newer["version"] = WorldTransfer::VERSION + 1;
    std::string record = changed["record"];
    record[record.find("\"trial_keys\":3") + 13] = '9';
    changed["record"] = record;
    struct Case {
        const char* what;
        std::string path;
        std::uintmax_t most;
        std::string said;
    } cases[] = {
        {"cut short", file_with("cut.xtworld", good.substr(0, good.size() / 2)),
         platform::IncomingFile::MAX_BYTES, "这不是方块世界的文件"},
        {"changed on the way", file_with("changed.xtworld", changed.dump()),
         platform::IncomingFile::MAX_BYTES, "在路上坏掉了"},
        {"from a newer game", file_with("newer.xtworld", newer.dump()),
         platform::IncomingFile::MAX_BYTES, "更新的游戏做的"},
        {"a picture", file_with("photo.png", "\x89PNG\r\n"), platform::IncomingFile::MAX_BYTES,
         "这不是方块世界的文件"},
        {"too large to read", file_with("big.xtworld", good), good.size() - 1, "太大了"},
        {"gone", folder + "/nothing.xtworld", platform::IncomingFile::MAX_BYTES, "打不开这个文件"},
    };
    Files before = folder_files::read(h.dir());
    for (const Case& c : cases) {
        bring_in(h, c.path, c.most);
        EXPECT_NE(h.last_toast().find(c.said), std::string::npos)
            << c.what << ": " << h.last_toast();
        EXPECT_NE(h.last_toast().find("什么都没有改"), std::string::npos) << c.what;
        EXPECT_NE(h.device.spoken.back().text.find(c.said), std::string::npos) << c.what;
        EXPECT_EQ(folder_files::read(h.dir()), before) << c.what;
        EXPECT_EQ(h.dump()["profiles"], json({"小棠", "朵朵"})) << c.what;
    }
}

TEST(WorldMoves, TheParentChoosesOnAClashAndReplaceKeepsTheOldWorldAside) {
    GameHarness first;
    build_a_world(first);
    std::string path = exported(first);

    GameHarness h;
    h.start_playing();
    h.game.overworld.set_block(CELL_X, CELL_Y, CELL_Z, Blocks::STONE);
    h.game.mark_save_dirty();  // played, and not yet saved: it counts as a world
    // As the parent's corner brings it in: the choice is asked for.
    h.game.world_moves->import_file(platform::read_incoming_file(path, 1u << 30),
                                    ProfileKeeper::Clash::ASK);
    EXPECT_EQ(h.game.world_moves->pending_clash(), "小棠");
    EXPECT_EQ(h.last_toast(),
              "🤔 已经有 小棠 了：两个都留着，还是换掉原来的？");
    h.action("import_clash_answered", {"replace"});
    EXPECT_EQ(h.game.world_moves->pending_clash(), "");
    // The world in play is the carried one; the one it replaced, with its last block, is kept.
    EXPECT_EQ(h.game.overworld.get_block(CELL_X, CELL_Y, CELL_Z), Blocks::GOLD);
    std::string kept = h.dir() + "/" + h.game.save_mgr.get_save_path("小棠") + ".1.kept";
    SaveMgr::LoadedProfile old;
    ASSERT_TRUE(SaveMgr::parse_profile(folder_files::text_of(kept), old));
    EXPECT_EQ(old.edits[0].front().second, Blocks::STONE);
    EXPECT_EQ(h.dump()["profiles"], json({"小棠", "朵朵"}));

    // A choice not to bring it in leaves everything.
    h.game.world_moves->import_file(platform::read_incoming_file(path, 1u << 30),
                                    ProfileKeeper::Clash::ASK);
    Files before = folder_files::read(h.dir());
    h.action("import_clash_answered", {"cancel"});
    EXPECT_EQ(folder_files::read(h.dir()), before);
}

TEST(WorldMoves, ARenamedChildPlaysOnAndARemovedOneIsKeptAside) {
    GameHarness h;
    int natural = h.game.overworld.get_block(CELL_X, CELL_Y, CELL_Z);
    build_a_world(h);  // not yet saved: the rename writes it first
    h.action("child_rename_requested", {"小棠", "小棠棠"});
    json d = h.dump();
    EXPECT_EQ(d["profiles"], json({"小棠棠", "朵朵"}));
    EXPECT_EQ(d["active_profile"], "小棠棠");
    EXPECT_EQ(h.saved("小棠棠")["trial_keys"], 3);
    EXPECT_TRUE(h.saved("小棠").is_null());
    h.action("child_rename_requested", {"小棠棠", "朵朵"});
    EXPECT_EQ(h.last_toast(), "😮 这个名字已经有人用了，换一个吧！");

    h.game.overworld.set_block(CELL_X, CELL_Y + 1, CELL_Z, Blocks::GLASS);  // played since
    h.action("child_remove_confirmed", {"小棠棠"});
    d = h.dump();
    EXPECT_EQ(d["profiles"], json({"朵朵"}));
    EXPECT_EQ(d["active_profile"], "朵朵");
    EXPECT_EQ(h.game.overworld.get_block(CELL_X, CELL_Y, CELL_Z), natural);  // 朵朵's world
    std::string kept = h.dir() + "/" + h.game.save_mgr.get_save_path("小棠棠") + ".1.kept";
    SaveMgr::LoadedProfile old;
    ASSERT_TRUE(SaveMgr::parse_profile(folder_files::text_of(kept), old));
    EXPECT_EQ(old.edits[0].size(), 2u);  // the last block went aside with the rest
    h.action("child_remove_confirmed", {"朵朵"});
    EXPECT_EQ(h.last_toast(), "😮 至少要留下一个玩家哦！");

    GameHarness again(h.dir());
    EXPECT_EQ(again.dump()["profiles"], json({"朵朵"}));
}

TEST(WorldMoves, AnExportWithNoFolderToWriteIsToldAndShowsNoPath) {
    GameHarness h;
    h.start_playing();
    std::ofstream(h.dir() + "/exports") << "a file where the folder goes";
    h.action("world_export_requested");
    EXPECT_EQ(h.dump()["last_export"], "");
    EXPECT_NE(h.last_toast().find("没能导出"), std::string::npos) << h.last_toast();
}
