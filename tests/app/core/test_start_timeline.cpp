/*
 * Checks the report of how long the steps of starting took, one line a step. Steps are entered
 * either with given times, or by a Step object that measures its own scope. The report is read
 * back as text, so its column layout is part of what is tested.
 */
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/start_timeline.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(StartTimeline, ListsTheStepsInTheOrderTheyBeganWithTheirThreadAndLength) {
    StartTimeline timeline;
    timeline.add("window and GL context", 0.010, 0.110);
    // Adding from another thread is what makes the line read "beside"; the join keeps this add
    // ahead of the next one.
    std::thread beside([&] { timeline.add("game", 0.012, 0.050); });
    beside.join();
    timeline.add("first frame", 0.110, 0.150);
    std::vector<std::string> lines = lines_of(timeline.report());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "  0.010 -> 0.110 s  (0.100 s)  main    window and GL context");
    EXPECT_EQ(lines[1], "  0.012 -> 0.050 s  (0.038 s)  beside  game");
    EXPECT_EQ(lines[2], "  0.110 -> 0.150 s  (0.040 s)  main    first frame");
}

TEST(StartTimeline, AStepLastsFromItsMakingToTheEndOfItsScope) {
    StartTimeline timeline;
    double before = StartTimeline::seconds_since_start();
    { StartTimeline::Step step(timeline, "fonts"); }
    double after = StartTimeline::seconds_since_start();
    std::vector<std::string> lines = lines_of(timeline.report());
    ASSERT_EQ(lines.size(), 1u);
    double from = 0, to = 0;
    // Reading the two times back needs both to parse, or the comparisons below would mean nothing.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), " %lf -> %lf s", &from, &to), 2) << lines[0];
    // The report rounds to milliseconds.
    EXPECT_GE(from, before - 0.0005);
    // Rounding shifts a time by at most half a millisecond, as 0.0124 prints as 0.012, so both
    // bounds are widened by that much.
    EXPECT_LE(to, after + 0.0005);
    EXPECT_LE(from, to);
    EXPECT_NE(lines[0].find("main    fonts"), std::string::npos);
}
