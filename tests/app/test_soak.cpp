#include "app/core/soak.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

TEST(Soak, WarmupIsTwoMinutesOrHalfAShorterRun) {
    struct Case {
        double minutes, sample_seconds;
        std::size_t baseline;
    };
    for (Case c : {Case{60, 60, 2}, Case{2, 60, 1}, Case{1, 60, 1}, Case{0.1, 1, 3}}) {
        EXPECT_EQ(Soak::warmup_samples(c.minutes, c.sample_seconds), c.baseline)
            << c.minutes << " min sampled every " << c.sample_seconds << " s";
    }
}

TEST(Soak, ResidentMemoryIsReadAndFollowsAllocations) {
    double before = Soak::resident_mb();
    std::vector<char> block(64u << 20, 1);  // 64 MB, every page touched
    double after = Soak::resident_mb();
    EXPECT_GT(before, 1.0);
    EXPECT_GT(after - before, 60.0);
    EXPECT_EQ(block[12345], 1);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_UNDER_ASAN 1
#endif
#endif

// A few seconds of random play, sampled every second: the game plays many frames, switches
// children and keeps its memory steady. AddressSanitizer holds freed memory back in quarantine,
// so there the resident size says nothing and only the play is checked.
TEST(Soak, ShortRunPlaysAndHoldsItsMemory) {
    std::string dir = ::testing::TempDir() + "/soak_short";
    std::filesystem::remove_all(dir);
    std::ostringstream log;
    Soak::Result result = Soak(dir, 7, 6.0 / 60.0, 1.0).run(log);
#ifndef BW_UNDER_ASAN
    EXPECT_TRUE(result.passed) << result.verdict << "\n" << log.str();
#endif
    EXPECT_NE(result.verdict.find("frames;"), std::string::npos) << result.verdict;
    EXPECT_GT(result.frames, 300);
    EXPECT_GE(result.resident_mb.size(), 6u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/miro_v4_meta.json"));
}
