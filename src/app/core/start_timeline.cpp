/*
 * Collects how long named steps of the start took. A Step reads the clock when built and passes
 * its span to add() when its scope ends; the mutex lets two threads share the list.
 */
#include "app/core/start_timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Taken while the program loads, before main: the start is counted from here.
const auto PROGRAM_LOADED = std::chrono::steady_clock::now();

}  // namespace

double StartTimeline::seconds_since_start() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - PROGRAM_LOADED).count();
}

StartTimeline::Step::Step(StartTimeline& timeline, std::string name)
    : _timeline(timeline), _name(std::move(name)), _from(seconds_since_start()) {}

StartTimeline::Step::~Step() {
    _timeline.add(std::move(_name), _from, seconds_since_start());
}

void StartTimeline::add(std::string name, double from_seconds, double to_seconds) {
    // Asked on the calling thread, so a Step counts for the thread that destroys it.
    bool main_thread = std::this_thread::get_id() == _main_thread;
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.push_back({std::move(name), from_seconds, to_seconds, main_thread});
}

std::string StartTimeline::report() const {
    std::vector<Entry> entries;
    {
        // Copied under the lock, so that sorting and printing do not hold up a thread that is
        // adding a step.
        std::lock_guard<std::mutex> lock(_mutex);
        entries = _entries;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.from < b.from; });
    std::string out;
    for (const Entry& e : entries) {
        char line[160];
        std::snprintf(line, sizeof(line), "  %.3f -> %.3f s  (%.3f s)  %-7s %s\n", e.from, e.to,
                      e.to - e.from, e.main_thread ? "main" : "beside", e.name.c_str());
        out += line;
    }
    return out;
}
