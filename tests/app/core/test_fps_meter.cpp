/*
 * Feeds the meter made-up clock times and checks when it reports and what rate it gives. A steady
 * run must report at each full second, and a single very long frame at once. No real time passes,
 * so the results don't depend on the machine.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/fps_meter.h"

namespace {

struct Report {
    double at_ms, fps;
};

// Ticks the meter every `frame_ms` from 0 for `frames` more frames and keeps what it reported.
std::vector<Report> run(double frame_ms, int frames) {
    FpsMeter meter;
    std::vector<Report> reports;
    // Frame 0 only starts the clock, so 60 frames of 50 ms make 61 ticks and the last lands
    // exactly on 3000 ms.
    for (int i = 0; i <= frames; ++i) {
        double t = frame_ms * i;
        if (std::optional<double> fps = meter.tick(t)) reports.push_back({t, *fps});
    }
    return reports;
}

}  // namespace

TEST(FpsMeter, ReportsOnceASecondWhatTheFramesReallyWere) {
    struct Case {
        double frame_ms, fps;
    } cases[] = {{50.0, 20.0}, {15.625, 64.0}, {125.0, 8.0}};  // frame times exact in binary
    for (const Case& c : cases) {
        std::vector<Report> reports = run(c.frame_ms, static_cast<int>(3000.0 / c.frame_ms));
        ASSERT_EQ(reports.size(), 3u) << c.fps;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_NEAR(reports[i].at_ms, 1000.0 * static_cast<double>(i + 1), 1e-6) << c.fps;
            EXPECT_NEAR(reports[i].fps, c.fps, 1e-6) << c.fps;
        }
    }
}

TEST(FpsMeter, AFrameThatTakesLongerThanASecondIsReportedAtOnce) {
    FpsMeter meter;
    EXPECT_FALSE(meter.tick(0.0));
    // One frame in 2.5 seconds is 1 / 2.5 = 0.4 frames a second.
    std::optional<double> fps = meter.tick(2500.0);
    ASSERT_TRUE(fps);
    EXPECT_NEAR(*fps, 0.4, 1e-9);
}
