/*
 * Checks the path a stored world takes through its transfer file: packed, opened again, refused
 * when altered, renamed, and given a file name. The StoredWorld fixture has SaveMgr write a
 * profile into a temporary directory and reads the raw bytes back as the record. Tests pass that
 * record to pack and hand the result, whole or altered, to open. The file name test works on plain
 * strings and needs no fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "game/save/save_mgr.h"
#include "game/save/world_transfer.h"
#include "game/world/world.h"
#include "platform/headless/headless_platform.h"

using json = nlohmann::json;
using Refusal = WorldTransfer::Refusal;

namespace {

// A real save record as the game writes it: a few edits in the overworld and one realm, and
// some progress.
struct StoredWorld : ::testing::Test {
    // The comma expression clears leftovers of an earlier run before the device is built on the
    // directory. The process id keeps test programs running side by side out of each other's
    // files.
    StoredWorld()
        : dir(::testing::TempDir() + "/world_transfer_" + std::to_string(::getpid())),
          device((std::filesystem::remove_all(dir), dir)),
          mgr(device) {
        WorldData overworld, nether;
        overworld.set_block(10, 20, 30, 5);
        overworld.set_block(11, 20, 30, 0);
        nether.set_block(1, 2, 3, 7);
        mgr.save_profile("小棠", overworld, {&nether.edits}, {{"trial_keys", 3}});
        record = *device.read_file(mgr.get_save_path("小棠"));
    }
    // Tests in one process share the same path, so each must leave it empty for the next.
    ~StoredWorld() override { std::filesystem::remove_all(dir); }

    // Members are built in this order: device needs dir, and mgr needs device.
    std::string dir;
    platform::HeadlessPlatform device;
    SaveMgr mgr;
    std::string record;
};

// nlohmann::json sorts its keys, so the result is also reordered. The UNREADABLE case below gets
// past the format and checksum checks in that order, so reordering alone is not a reason to
// refuse.
std::string with_key(const std::string& file, const std::string& key, const json& value) {
    json header = json::parse(file);
    header[key] = value;
    return header.dump();
}

}  // namespace

TEST_F(StoredWorld, APackedWorldOpensAsTheSameRecord) {
    std::string file = WorldTransfer::pack(record, "1.0");
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(file.rfind("{\"format\":\"xtworld\",\"version\":1,", 0), 0u) << file.substr(0, 60);
    WorldTransfer::Opened opened = WorldTransfer::open(file);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.name, "小棠");
    EXPECT_EQ(opened.record, record);  // byte for byte what the game stored
}

TEST_F(StoredWorld, ABadFileIsRefusedWithItsReason) {
    std::string file = WorldTransfer::pack(record, "1.0");
    std::string tampered = file;
    // 331530 is the cell of (10, 20, 30): one digit of an edit changed on the way.
    tampered[tampered.find("331530")] = '4';
    // Supplies a well-formed checksum that belongs to different content.
    std::string other_world = WorldTransfer::pack("{\"name\":\"小棠\",\"edits\":[[1,2]]}", "1.0");
    // Each row aims at one check. "record not a save" also swaps in the matching sha256, or it
    // would stop at DAMAGED. "oversized" adds spaces, which JSON allows after a value, so only the
    // length is wrong.
    struct Case {
        const char* label;
        std::string text;
        Refusal refusal;
    } cases[] = {
        {"empty", "", Refusal::NOT_A_WORLD},
        {"truncated", file.substr(0, file.size() / 2), Refusal::NOT_A_WORLD},
        {"plain save", record, Refusal::NOT_A_WORLD},
        {"other format", with_key(file, "format", "zip"), Refusal::NOT_A_WORLD},
        {"no version", with_key(file, "version", nullptr), Refusal::NOT_A_WORLD},
        {"newer", with_key(file, "version", 2), Refusal::NEWER_VERSION},
        {"tampered", tampered, Refusal::DAMAGED},
        {"checksum of another", with_key(file, "sha256", json::parse(other_world)["sha256"]),
         Refusal::DAMAGED},
        {"record not a save",
         with_key(with_key(file, "record", "[1,2]"), "sha256",
                  json::parse(WorldTransfer::pack("[1,2]", "1.0"))["sha256"]),
         Refusal::UNREADABLE},
        {"header names another child", with_key(file, "name", "朵朵"), Refusal::BAD_NAME},
        {"oversized", file + std::string(WorldTransfer::MAX_BYTES, ' '), Refusal::TOO_LARGE},
    };
    for (const Case& c : cases) {
        WorldTransfer::Opened opened = WorldTransfer::open(c.text);
        EXPECT_EQ(opened.refusal, c.refusal) << c.label;
        EXPECT_TRUE(opened.record.empty()) << c.label;
    }
}

TEST_F(StoredWorld, ARenamedRecordKeepsEverythingButTheName) {
    std::string second = WorldTransfer::renamed(record, "小棠2");
    EXPECT_EQ(SaveMgr::stored_name(second), "小棠2");
    SaveMgr::LoadedProfile before, after;
    ASSERT_TRUE(SaveMgr::parse_profile(record, before));
    ASSERT_TRUE(SaveMgr::parse_profile(second, after));
    EXPECT_EQ(after.edits, before.edits);
    // With the old name put back, one comparison covers the remaining fields.
    after.record["name"] = before.record["name"];
    EXPECT_EQ(after.record, before.record);
    EXPECT_TRUE(WorldTransfer::open(WorldTransfer::pack(second, "1.0")).ok());
    EXPECT_EQ(WorldTransfer::renamed("{\"version\":520}", "x"), "");  // no name to change
}

TEST(WorldTransferName, TheFileNameNeverPicksAFolder) {
    // Only the separators and the colon change, one underscore for each: "C:\x" becomes "C__x". A
    // name of just dots gets an underscore in front, and an empty one becomes "_".
    struct Case {
        std::string name, file;
    } cases[] = {
        {"小棠", "小棠-2027-01-03.xtworld"},     {"Tom Lee", "Tom Lee-2027-01-03.xtworld"},
        {"a/../b", "a_.._b-2027-01-03.xtworld"}, {"..", "_..-2027-01-03.xtworld"},
        {"C:\\x", "C__x-2027-01-03.xtworld"},    {"", "_-2027-01-03.xtworld"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldTransfer::file_name(c.name, "2027-01-03"), c.file) << c.name;
}
