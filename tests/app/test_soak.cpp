#include "app/core/soak.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "harness/game_harness.h"

TEST(Soak, ResidentMemoryIsReadAndFollowsAllocations) {
    double before = Soak::resident_mb();
    std::vector<char> block(64u << 20, 1);  // 64 MB, every page touched
    double after = Soak::resident_mb();
    EXPECT_GT(before, 1.0);
    EXPECT_GT(after - before, 60.0);
    EXPECT_EQ(block[12345], 1);
}

#if defined(__SANITIZE_ADDRESS__)
#define BW_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_UNDER_ASAN 1
#endif
#endif

// A few seconds of random play, sampled every second after a three-second warm-up: the game
// plays many frames, switches children and keeps its memory steady. The check belongs to the
// Release tree: AddressSanitizer holds freed memory back in quarantine, so there the resident
// size says nothing (the play itself is checked there by the test below).
TEST(Soak, ShortRunPlaysAndHoldsItsMemory) {
#ifdef BW_UNDER_ASAN
    GTEST_SKIP() << "resident memory means nothing under AddressSanitizer's quarantine";
#endif
    std::string dir = GameHarness::fresh_dir();
    std::ostringstream log;
    Soak::Result result = Soak(dir, 7, 8.0 / 60.0, 1.0, 3.0).run(log);
    EXPECT_TRUE(result.passed) << result.verdict << "\n" << log.str();
    EXPECT_NE(result.verdict.find("after the warm-up"), std::string::npos) << result.verdict;
    EXPECT_GT(result.frames, 300);
    EXPECT_GE(result.resident_mb.size(), 8u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/miro_v4_meta.json"));
}

// A run no longer than the warm-up has nothing to compare and says so.
TEST(Soak, RunWithinTheWarmupChecksOnlyThePlay) {
    std::string dir = GameHarness::fresh_dir();
    std::ostringstream log;
    Soak::Result result = Soak(dir, 8, 2.0 / 60.0, 1.0, 3.0).run(log);
    EXPECT_TRUE(result.passed) << result.verdict;
    EXPECT_NE(result.verdict.find("too short for the memory check"), std::string::npos)
        << result.verdict;
}
