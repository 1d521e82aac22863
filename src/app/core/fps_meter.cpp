#include "app/core/fps_meter.h"

std::optional<double> FpsMeter::tick(double now_ms) {
    if (!_started) {
        // The first frame only starts the clock: the rate counts the frames after it.
        _started = true;
        _start_ms = now_ms;
        return std::nullopt;
    }
    ++_frames;
    double seconds = (now_ms - _start_ms) / 1000.0;
    if (seconds < REPORT_SECONDS) return std::nullopt;
    double rate = _frames / seconds;
    // The next second starts at this frame, so no frame falls between two reports.
    _start_ms = now_ms;
    _frames = 0;
    return rate;
}
