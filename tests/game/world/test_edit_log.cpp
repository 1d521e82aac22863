#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/world/edit_log.h"

namespace {

std::vector<std::pair<int, int>> entries(const EditLog& log) {
    std::vector<std::pair<int, int>> out;
    for (auto entry : log) out.push_back(entry);
    return out;
}

}  // namespace

TEST(EditLog, EntriesComeInCellOrderAndTheLastWriteWins) {
    EditLog log;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.begin(), log.end());
    // Word edges of the bit per cell, the first and the last cell.
    for (int cell : {EditLog::CELLS - 1, 64, 0, 63, 65, 127, 128, 64})
        log.set(cell, cell % 200 + 1);
    log.set(63, 9);
    EXPECT_EQ(log.size(), 7u);
    const std::vector<std::pair<int, int>> want = {
        {0, 1}, {63, 9}, {64, 65}, {65, 66}, {127, 128}, {128, 129}, {EditLog::CELLS - 1, 32}};
    EXPECT_EQ(entries(log), want);
    EXPECT_EQ(log.count(63), 1u);
    EXPECT_EQ(log.at(63), 9);
    EXPECT_EQ(log.count(62), 0u);
    EXPECT_EQ(log.count(-1), 0u);
    EXPECT_EQ(log.count(EditLog::CELLS), 0u);
}

TEST(EditLog, AirIsAnEntryAndClearingForgetsEverything) {
    EditLog log{{5, 3}, {7, 0}};
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log.at(7), 0);  // a removed block is logged as air
    EXPECT_EQ(log[9], 0);     // entered as air, as a map's [] does
    EXPECT_EQ(log.size(), 3u);
    EditLog copy = log;
    EXPECT_EQ(copy, log);
    copy.set(5, 4);
    EXPECT_FALSE(copy == log);
    log.clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.count(5), 0u);
    EXPECT_EQ(log, EditLog{});
    log.set(5, 2);  // a cleared cell comes back with its new id, not its old one
    EXPECT_EQ(entries(log), (std::vector<std::pair<int, int>>{{5, 2}}));
}
