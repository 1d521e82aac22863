#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "app/core/run_beside.h"

// Both pieces have run, each once, when it returns; the one beside runs on a thread of its own,
// so on two cores the two really overlap.
TEST(RunBeside, RunsBothToTheEndEachOnItsOwnThread) {
    std::thread::id here_thread, beside_thread;
    int here_runs = 0, beside_runs = 0;
    run_beside(
        [&] {
            beside_thread = std::this_thread::get_id();
            ++beside_runs;
        },
        [&] {
            here_thread = std::this_thread::get_id();
            ++here_runs;
        });
    EXPECT_EQ(here_runs, 1);
    EXPECT_EQ(beside_runs, 1);
    EXPECT_EQ(here_thread, std::this_thread::get_id());
    EXPECT_NE(beside_thread, here_thread);
}

// It returns only once the work beside is done, also when that finishes last: here the work
// beside waits for this thread's to end before it does its own.
TEST(RunBeside, WaitsForTheWorkBesideToEnd) {
    std::atomic<bool> here_done{false};
    bool beside_done = false;
    run_beside(
        [&] {
            while (!here_done) std::this_thread::yield();
            beside_done = true;
        },
        [&] { here_done = true; });
    EXPECT_TRUE(beside_done);
}
