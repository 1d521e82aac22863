#include "engine/quality_ladder.h"

#include <algorithm>
#include <cmath>

namespace {

// The last rung's columns within a chunk's width of the eye stay exact: the blocks a child
// builds in front of them keep every cell.
constexpr float EXACT_NEAR = 16.0f;

}  // namespace

const std::array<QualityRung, 10>& QualityLadder::rungs() {
    // Cheapest last. The shadows go down first (one cascade, then a smaller map), then the
    // drawing size, then the shadows altogether, then how far the world is drawn, and last how
    // finely its far chunks are.
    static const std::array<QualityRung, 10> ladder = {{
        {1.0f, 2048, 2, true},
        {1.0f, 2048, 1, true},
        {1.0f, 1024, 1, false},
        {0.85f, 1024, 1, false},
        {0.7f, 1024, 1, false},
        {0.7f, 0, 1, false},
        {0.6f, 0, 1, false},
        {0.5f, 0, 1, false},
        {0.5f, 0, 1, false, 0.4f},
        {0.5f, 0, 1, false, 0.4f, EXACT_NEAR},
    }};
    return ladder;
}

int QualityLadder::cheapest_whole_view() {
    static const int level = [] {
        int cheapest = 0;
        while (cheapest < bottom() && rungs()[static_cast<std::size_t>(cheapest) + 1].whole_view())
            ++cheapest;
        return cheapest;
    }();
    return level;
}

float QualityLadder::world_scale(int width, int height) const {
    const double window_pixels = static_cast<double>(width) * height / (_density * _density);
    const float most =
        window_pixels > 0.0
            ? std::clamp(static_cast<float>(std::sqrt(WORLD_PIXEL_BUDGET / window_pixels)), 1.0f,
                         MAX_WORLD_DENSITY)
            : MAX_WORLD_DENSITY;
    float cap = _density > most ? most / _density : 1.0f;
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
    return TARGET_SECONDS * (level >= cheapest_whole_view() ? LAST_RESORT_OVER : OVER_BUDGET);
}

double QualityLadder::_try_holds(int level) const {
    return TARGET_SECONDS * (level >= cheapest_whole_view() ? LAST_RESORT_OVER : TRY_HOLDS);
}

void QualityLadder::_judge(double mean) {
    // A try up holds only while it keeps the target itself: a rung that runs a little over it
    // would settle there for good, since only a clear overrun steps down. One that does not hold
    // goes back to the rung it came from, and the next try waits longer.
    if (_last_step_up && _since_change < FAILED_TRY_SECONDS && mean > _try_holds(_level)) {
        _up_wait = std::min(_up_wait * 2.0, LONGEST_UP_WAIT);
        _probe_wait = std::min(_probe_wait * 2.0, LONGEST_UP_WAIT);
        _failed_from = _mean_before_up;
        _step(1);
        return;
    }
    if (mean < _failed_from * VIEW_CHANGED) {
        _up_wait = FIRST_UP_WAIT;
        _probe_wait = PROBE_WAIT;
        _failed_from = 0.0;
    }
    if (_level < bottom() && mean > _over_budget(_level)) {
        double steps = std::ceil(std::log(mean / TARGET_SECONDS) / std::log(RUNG_GAIN));
        // A last resort is only ever stepped onto from the rung above it, by that rung's measure.
        const int whole = cheapest_whole_view();
        int floor = _level >= whole ? _level + 1 : whole;
        _step(std::min(std::max(static_cast<int>(steps), 1), floor - _level));
        return;
    }
    const double budget =
        _level > cheapest_whole_view() ? TARGET_SECONDS * LAST_RESORT_OVER : TARGET_SECONDS;
    double wait = mean < budget * HEADROOM ? _up_wait : _probe_wait;
    if (_level > 0 && _since_change >= wait && mean <= budget * OVER_BUDGET) {
        _mean_before_up = mean;
        _step(-1);
    }
}

void QualityLadder::_step(int by) {
    int level = std::clamp(_level + by, 0, bottom());
    _last_step_up = level < _level;
    _since_change = 0.0;
    _level = level;
}
