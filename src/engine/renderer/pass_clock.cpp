/*
 * Times a frame's passes by draining the GL queue at each boundary. `begin` sets the starting
 * instant, `mark` adds the time since the previous instant to a pass's sum, and `report` divides
 * the sums by the frames begun.
 */
#include "engine/renderer/pass_clock.h"

#include <cstdio>

#include "engine/renderer/gl_api.h"

namespace {

// In the order of the enum `Pass`, whose values index this table in `report`.
const char* const PASS_NAMES[PassClock::COUNT] = {"shadow",  "opaque",  "boxes",  "cut",
                                                  "sky",     "blended", "glow",   "finish",
                                                  "stretch", "ui",      "present"};

}  // namespace

void PassClock::begin() {
    if (!_on) return;
    gl::Finish();
    _last = Clock::now();
    ++_frames;
}

void PassClock::mark(Pass pass) {
    if (!_on) return;
    gl::Finish();
    Clock::time_point now = Clock::now();
    _sum_ms[pass] += std::chrono::duration<double, std::milli>(now - _last).count();
    _last = now;
}

std::string PassClock::report() {
    std::string line = "ms a frame:";
    double total = 0.0;
    for (int i = 0; i < COUNT; ++i) {
        double mean = _frames > 0 ? _sum_ms[i] / _frames : 0.0;
        total += mean;
        char part[48];
        std::snprintf(part, sizeof(part), " %s %.2f", PASS_NAMES[i], mean);
        line += part;
    }
    char sum[32];
    std::snprintf(sum, sizeof(sum), ", all %.2f", total);
    line += sum;
    _sum_ms.fill(0.0);
    _frames = 0;
    return line;
}
