#include "engine/quality_ladder.h"

#include <algorithm>
#include <cmath>

const std::array<QualityRung, 9>& QualityLadder::rungs() {
    // Cheapest last. The shadows go down first (one cascade, then a smaller map), then the
    // drawing size, then the shadows altogether, and last how far the world is drawn.
    static const std::array<QualityRung, 9> ladder = {{
        {1.0f, 2048, 2, true},
        {1.0f, 2048, 1, true},
        {1.0f, 1024, 1, false},
        {0.85f, 1024, 1, false},
        {0.7f, 1024, 1, false},
        {0.7f, 0, 1, false},
        {0.6f, 0, 1, false},
        {0.5f, 0, 1, false},
        {0.5f, 0, 1, false, 0.4f},
    }};
    return ladder;
}

float QualityLadder::world_scale() const {
    float cap = _density > MAX_WORLD_DENSITY ? MAX_WORLD_DENSITY / _density : 1.0f;
    return rung().render_scale * cap;
}

void QualityLadder::pin(int rung) {
    _pinned = rung >= 0;
    if (_pinned) _level = std::clamp(rung, 0, bottom());
}

void QualityLadder::note_frame(double seconds) {
    if (_pinned || ++_frames_seen <= WARM_UP_FRAMES) return;
    _window_seconds += seconds;
    _since_change += seconds;
    if (++_window_frames < WINDOW_MIN_FRAMES || _window_seconds < WINDOW_SECONDS) return;
    _judge(_window_seconds / _window_frames);
    _window_frames = 0;
    _window_seconds = 0.0;
}

double QualityLadder::_over_budget(int level) const {
    return TARGET_SECONDS * (level == bottom() - 1 ? LAST_RESORT_OVER : OVER_BUDGET);
}

double QualityLadder::_try_holds(int level) const {
    return TARGET_SECONDS * (level == bottom() - 1 ? LAST_RESORT_OVER : TRY_HOLDS);
}

void QualityLadder::_judge(double mean) {
    // A try up holds only while it keeps the target itself: a rung that runs a little over it
    // would settle there for good, since only a clear overrun steps down. One that does not hold
    // goes back to the rung it came from, and the next try waits longer.
    if (_last_step_up && _since_change < FAILED_TRY_SECONDS && mean > _try_holds(_level)) {
        _up_wait = std::min(_up_wait * 2.0, LONGEST_UP_WAIT);
        _probe_wait = std::min(_probe_wait * 2.0, LONGEST_UP_WAIT);
        _step(1);
        return;
    }
    if (_level < bottom() && mean > _over_budget(_level)) {
        double steps = std::ceil(std::log(mean / TARGET_SECONDS) / std::log(RUNG_GAIN));
        // The last rung is only ever stepped onto from the one above it, by its own measure.
        int floor = _level == bottom() - 1 ? bottom() : bottom() - 1;
        _step(std::min(std::max(static_cast<int>(steps), 1), floor - _level));
        return;
    }
    const double budget = _level == bottom() ? TARGET_SECONDS * LAST_RESORT_OVER : TARGET_SECONDS;
    double wait = mean < budget * HEADROOM ? _up_wait : _probe_wait;
    if (_level > 0 && _since_change >= wait && mean <= budget * OVER_BUDGET) _step(-1);
}

void QualityLadder::_step(int by) {
    int level = std::clamp(_level + by, 0, bottom());
    _last_step_up = level < _level;
    _since_change = 0.0;
    _level = level;
}
