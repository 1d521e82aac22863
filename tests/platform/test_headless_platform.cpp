/*
 * Feeds a headless device more speech, vibrations and log lines than it may keep, and checks that
 * each record stops at the limit by dropping its oldest entries.
 */
#include "platform/headless/headless_platform.h"

#include <string>

#include <gtest/gtest.h>

#include "harness/test_folders.h"

// A scripted run can play for hours: what the device records stays bounded, newest kept.
TEST(HeadlessPlatform, RecordsOnlyTheNewestSpeechVibrationsAndLogLines) {
    using platform::HeadlessPlatform;
    HeadlessPlatform device(test_folders::fresh("headless_records"));
    // Entries are numbered from 0, so five too many push out 0 to 4: the front becomes 5 and the
    // back is RECORD_LIMIT + 4.
    const std::size_t said = HeadlessPlatform::RECORD_LIMIT + 5;
    for (std::size_t i = 0; i < said; ++i) {
        device.speak({"line " + std::to_string(i), "zh"});
        device.vibrate(static_cast<int>(i));
        device.log("note " + std::to_string(i));
    }
    ASSERT_EQ(device.spoken.size(), HeadlessPlatform::RECORD_LIMIT);
    EXPECT_EQ(device.spoken.front().text, "line 5");
    EXPECT_EQ(device.spoken.back().text, "line " + std::to_string(said - 1));
    ASSERT_EQ(device.vibrations.size(), HeadlessPlatform::RECORD_LIMIT);
    EXPECT_EQ(device.vibrations.front(), 5);
    EXPECT_EQ(device.vibrations.back(), static_cast<int>(said - 1));
    ASSERT_EQ(device.logged.size(), HeadlessPlatform::RECORD_LIMIT);
    EXPECT_EQ(device.logged.front(), "note 5");
}
