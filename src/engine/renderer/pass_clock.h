#pragma once
#include <array>
#include <chrono>
#include <string>

// Where a frame's drawing time goes, for the developer switch BLOCKWORLD_PASSES. When on, each
// pass ends with a glFinish, so its time is the GPU's (a software rasteriser's) work for it and
// not just the time to queue it; that slows the frame a little, so the rate printed beside it
// is lower than without. Off, marking a pass costs nothing.
class PassClock {
  public:
    enum Pass {
        SHADOW,
        OPAQUE,
        BOXES,
        CUT,
        SKY,
        BLENDED,
        GLOW,
        FINISH,
        STRETCH,
        UI,
        PRESENT,
        COUNT
    };

    void enable(bool on) { _on = on; }
    bool enabled() const { return _on; }
    // Starts a frame's timing; the time until the next mark is the first pass's.
    void begin();
    // Waits for the GPU, then counts the time since the last mark to `pass`.
    void mark(Pass pass);
    // The mean milliseconds of each pass over the frames since the last report, as one line,
    // and starts the next report's sums.
    std::string report();

  private:
    using Clock = std::chrono::steady_clock;
    bool _on = false;
    Clock::time_point _last{};
    std::array<double, COUNT> _sum_ms{};
    int _frames = 0;
};
