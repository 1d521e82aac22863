#pragma once
// The frame rate for the developer switch BLOCKWORLD_FPS: the desktop loop ticks the meter once
// per frame shown, and once a second it hands back the rate over that second.

#include <optional>

class FpsMeter {
  public:
    static constexpr double REPORT_SECONDS = 1.0;

    // Counts a frame shown at `now_ms` (a steady clock, in milliseconds). Returns the frames
    // per second since the last report once a report is due, else nothing.
    std::optional<double> tick(double now_ms);

  private:
    bool _started = false;
    int _frames = 0;  // shown since `_start_ms`
    double _start_ms = 0.0;
};
