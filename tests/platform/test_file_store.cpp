/*
 * Exercises a store that keeps named files in one folder, working on real folders on disk. Each
 * test takes a path from test_folders::fresh, builds a store on it and often plants files, links
 * or folders there without going through the store. It then compares the store's answers with what
 * std::filesystem and plain streams find in the folder. Reasons for a refusal are read from
 * last_error straight after the failing call, since a later call replaces them. Device trouble is
 * played by FaultyFileCalls, which is plugged into the store for one write and taken out again.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "harness/faulty_file_calls.h"
#include "harness/test_folders.h"
#include "platform/file_store.h"

TEST(FileStore, ListIsEmptyBeforeTheFolderExists) {
    platform::FileStore store(test_folders::fresh("file_store"));
    EXPECT_TRUE(store.list().empty());
}

TEST(FileStore, ListNamesEveryFileByNameWithItsSize) {
    std::string dir = test_folders::fresh("file_store");
    platform::FileStore store(dir);
    // Written in the order b, a, so a list that merely kept the order of creation would fail the
    // name checks below.
    ASSERT_TRUE(store.write("b.json", "12345"));
    ASSERT_TRUE(store.write("a.json", ""));
    std::ofstream(dir + "/b.json.tmp") << "cut sh";  // a write that a crash cut short
    std::filesystem::create_symlink(dir + "/a.json", dir + "/c.json");  // links are not files
    std::filesystem::create_directory(dir + "/sub");                    // folders are not files

    std::vector<platform::FileEntry> files = store.list();
    // The two written files and the cut-short temporary count; the link c.json and the folder sub
    // do not.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "a.json");
    EXPECT_EQ(files[0].size, 0u);
    EXPECT_EQ(files[1].name, "b.json");
    EXPECT_EQ(files[1].size, 5u);
    EXPECT_EQ(files[2].name, "b.json.tmp");
    // "cut sh" is six characters with its space. The unnamed stream above closed at the end of its
    // statement, so all six are on disk by now.
    EXPECT_EQ(files[2].size, 6u);
}

// The browser copies its in-memory folder to lasting storage whenever it is told of a change.
TEST(FileStore, TellsOfEveryChangeThatSucceededAndOfNothingElse) {
    platform::FileStore store(test_folders::fresh("file_store"));
    int changes = 0;
    store.set_on_change([&changes] { ++changes; });

    EXPECT_TRUE(store.write("a.json", "1"));
    EXPECT_TRUE(store.rename("a.json", "b.json"));
    EXPECT_TRUE(store.remove("b.json"));
    // One call for each success: write, rename and remove make three.
    EXPECT_EQ(changes, 3);

    // The rename and remove above already took b.json away, so this one finds nothing.
    EXPECT_FALSE(store.remove("b.json"));
    EXPECT_FALSE(store.rename("missing.json", "c.json"));
    EXPECT_FALSE(store.write("../outside.json", "1"));
    // The name d.json is fine in itself; the write fails only because this call arms a failure for
    // it.
    store.fail_next_write_after(0);
    EXPECT_FALSE(store.write("d.json", "cut"));
    EXPECT_EQ(changes, 3);
}

namespace {

// Reads around the store, so a check does not depend on the code under test. A file that cannot be
// opened gives an empty string, so comparing with non-empty text also proves that the file is
// there.
std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names whatever stands in the folder, links and subfolders included, unlike the store's own list.
// directory_iterator promises no order, so the names are sorted to be compared with a fixed list.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A second game on the same folder (a second window, a double click) changes nothing there.
TEST(FileStore, OneStoreAtATimeOwnsAFolder) {
    std::string dir = test_folders::fresh("file_store");
    // Held by pointer so the test can end this store's life halfway through, while the second one
    // still exists.
    auto first = std::make_unique<platform::FileStore>(dir);
    ASSERT_TRUE(first->lock());
    ASSERT_TRUE(first->write("a.json", "first"));

    platform::FileStore second(dir);
    EXPECT_FALSE(second.lock());
    EXPECT_TRUE(second.in_use_elsewhere());
    EXPECT_FALSE(second.write("a.json", "second"));
    // Read before the next refused call, so it belongs to the write just above.
    EXPECT_EQ(second.last_error(), platform::FileError::IN_USE);
    EXPECT_FALSE(second.write("b.json", "second"));
    EXPECT_FALSE(second.rename("a.json", "c.json"));
    EXPECT_FALSE(second.remove("a.json"));
    std::ofstream(dir + "/a.json.99-1.tmp") << "the first one's write under way";
    // This temporary belongs to a save of the first store; deleting it from here would break that
    // save, so nothing is removed and the returned list is empty.
    EXPECT_TRUE(second.remove_leftover_temps("a.json").empty());
    EXPECT_EQ(second.read("a.json"), "first");  // reading is harmless
    // Neither b.json nor c.json appeared and a.json kept its name, so the refused calls left no
    // trace. The lock file is an ordinary entry of the folder and sorts first.
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{platform::FileStore::LOCK_FILE, "a.json",
                                                       "a.json.99-1.tmp"}));

    // The second store's failed attempts must not cost the first one its ownership.
    EXPECT_TRUE(first->write("a.json", "first again"));
    // Destroying the owner gives up the lock, so the third store can take it although the second,
    // which never got it, is still alive.
    first.reset();  // the first game quits
    platform::FileStore third(dir);
    EXPECT_TRUE(third.lock());
    EXPECT_TRUE(third.write("a.json", "third"));
}

TEST(FileStore, NeverWritesThroughALink) {
    std::string dir = test_folders::fresh("file_store");
    // Stands for a place beyond the store's reach; the test relies on this second call giving a
    // different folder from the first.
    std::string outside = test_folders::fresh("file_store");
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/precious.txt") << "precious";
    platform::FileStore store(dir);
    // A link where the file goes, a dangling one where an older game put its temporary, and
    // links at the next names this process would pick for its own.
    std::filesystem::create_symlink(outside + "/precious.txt", dir + "/a.json");
    std::filesystem::create_symlink(outside + "/made.txt", dir + "/a.json.tmp");
    // For process 4242 the names would be a.json.4242-1.tmp and a.json.4242-2.tmp, so the save has
    // to get past two taken names.
    for (int n = 1; n <= 2; ++n)
        std::filesystem::create_symlink(
            outside + "/made.txt",
            dir + "/a.json." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");

    EXPECT_FALSE(store.read("a.json"));  // what a link points at is never read
    EXPECT_EQ(store.last_error(), platform::FileError::NOT_A_FILE);
    ASSERT_TRUE(store.write("a.json", "saved"));
    // The save replaced the link itself with a regular file instead of following it to
    // precious.txt.
    EXPECT_FALSE(std::filesystem::is_symlink(dir + "/a.json"));
    EXPECT_EQ(store.read("a.json"), "saved");
    EXPECT_EQ(text_of(outside + "/precious.txt"), "precious");
    // Three links point at this missing file; opening any of them for creation would have made it.
    EXPECT_FALSE(std::filesystem::exists(outside + "/made.txt"));
    std::filesystem::remove_all(outside);
}

// A write cut short leaves a temporary; a hand or another program may leave a link or a folder
// under such a name, which would stand in the way of that file's saves for good.
TEST(FileStore, LeftoverTemporariesOfEveryKindAreRemoved) {
    std::string dir = test_folders::fresh("file_store");
    std::string outside = test_folders::fresh("file_store");
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/kept.txt") << "kept";
    platform::FileStore store(dir);
    std::ofstream(dir + "/g_a.json.12-1.tmp") << "cut sh";
    std::filesystem::create_symlink(outside + "/kept.txt", dir + "/g_b.json.tmp");
    std::filesystem::create_symlink(outside + "/nowhere", dir + "/g_c.json.tmp");
    std::filesystem::create_directories(dir + "/g_d.json.tmp/inside");
    // Emptying g_d.json.tmp must delete this link and not walk through it, or kept.txt would be
    // lost.
    std::filesystem::create_symlink(outside, dir + "/g_d.json.tmp/inside/out");
    std::ofstream(dir + "/other.tmp") << "not the game's";

    // Both forms of name are caught, with a process and counter part and without, and the removed
    // names come back sorted.
    EXPECT_EQ(store.remove_leftover_temps("g_"),
              (std::vector<std::string>{"g_a.json.12-1.tmp", "g_b.json.tmp", "g_c.json.tmp",
                                        "g_d.json.tmp"}));
    // other.tmp has the ending but not the prefix g_, so it stays. No lock file shows up because
    // this store never called lock.
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"other.tmp"});
    EXPECT_EQ(text_of(outside + "/kept.txt"), "kept");
    // A folder with contents stood at g_d.json.tmp until the clean-up.
    EXPECT_TRUE(store.write("g_d.json", "saves again"));
    std::filesystem::remove_all(outside);
}

TEST(FileStore, ReadLooksAtTheSizeAndKindFirst) {
    std::string dir = test_folders::fresh("file_store");
    platform::FileStore store(dir);
    ASSERT_TRUE(store.write("a.json", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
    EXPECT_FALSE(store.read("a.json", 99));
    EXPECT_EQ(store.last_error(), platform::FileError::TOO_LARGE);
    EXPECT_EQ(store.read("a.json", 100)->size(), 100u);
    // A successful read clears the TOO_LARGE left by the one before.
    EXPECT_EQ(store.last_error(), platform::FileError::NONE);
    std::filesystem::create_directory(dir + "/b.json");
    EXPECT_FALSE(store.read("b.json"));
    EXPECT_EQ(store.last_error(), platform::FileError::IS_DIRECTORY);
    EXPECT_TRUE(store.exists("b.json"));  // something stands there, if not a file
    EXPECT_FALSE(store.read("c.json"));
    EXPECT_EQ(store.last_error(), platform::FileError::NOT_FOUND);
}

TEST(FileStore, AFailureSaysWhyAndLeavesTheOldFile) {
    // One way for a save to fail: the call that breaks, the errno it gives, the error the store
    // should report, and a word its description must contain. The word also labels failed checks,
    // since all cases share one loop.
    struct Case {
        FaultyFileCalls::Op op;
        int error;
        platform::FileError said;
        const char* words;
    };
    // The cases break a save at different stages, from opening the file to the final rename.
    const Case cases[] = {
        {FaultyFileCalls::Op::WRITE, ENOSPC, platform::FileError::NO_SPACE, "no space"},
        {FaultyFileCalls::Op::FSYNC, EIO, platform::FileError::DEVICE, "device"},
        {FaultyFileCalls::Op::OPEN, EACCES, platform::FileError::NO_PERMISSION, "permission"},
        {FaultyFileCalls::Op::RENAME, EISDIR, platform::FileError::IS_DIRECTORY, "folder"},
    };
    for (const Case& c : cases) {
        std::string dir = test_folders::fresh("file_store");
        platform::FileStore store(dir);
        // Saved while the real calls are still in place, so there is an old file to lose.
        ASSERT_TRUE(store.write("a.json", "old"));
        FaultyFileCalls faulty(dir);
        faulty.failing = c.op;
        faulty.fail_errno = c.error;
        store.set_calls(&faulty);
        EXPECT_FALSE(store.write("a.json", "new"));
        EXPECT_EQ(store.last_error(), c.said) << c.words;
        EXPECT_NE(std::string(platform::describe(store.last_error())).find(c.words),
                  std::string::npos)
            << c.words;
        // Back to the ordinary calls for the checks below. It also keeps the store from holding a
        // pointer to faulty, which is destroyed before the store at the end of each round.
        store.set_calls(nullptr);
        // A failed save clears away its own temporary, even when only the rename went wrong.
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.json"}) << c.words;
        EXPECT_EQ(store.read("a.json"), "old") << c.words;
    }
}
