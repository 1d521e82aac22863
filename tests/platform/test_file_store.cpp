#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "harness/test_folders.h"
#include "platform/file_store.h"

TEST(FileStore, ListIsEmptyBeforeTheFolderExists) {
    platform::FileStore store(test_folders::fresh("file_store"));
    EXPECT_TRUE(store.list().empty());
}

TEST(FileStore, ListNamesEveryFileByNameWithItsSize) {
    std::string dir = test_folders::fresh("file_store");
    platform::FileStore store(dir);
    ASSERT_TRUE(store.write("b.json", "12345"));
    ASSERT_TRUE(store.write("a.json", ""));
    std::ofstream(dir + "/b.json.tmp") << "cut sh";   // a write that a crash cut short
    std::filesystem::create_directory(dir + "/sub");  // folders are not files

    std::vector<platform::FileEntry> files = store.list();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "a.json");
    EXPECT_EQ(files[0].size, 0u);
    EXPECT_EQ(files[1].name, "b.json");
    EXPECT_EQ(files[1].size, 5u);
    EXPECT_EQ(files[2].name, "b.json.tmp");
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
    EXPECT_EQ(changes, 3);

    EXPECT_FALSE(store.remove("b.json"));
    EXPECT_FALSE(store.rename("missing.json", "c.json"));
    EXPECT_FALSE(store.write("../outside.json", "1"));
    store.fail_next_write_after(0);
    EXPECT_FALSE(store.write("d.json", "cut"));
    EXPECT_EQ(changes, 3);
}
