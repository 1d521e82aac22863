/*
 * Keeps one running gain, eased towards 1 before each sample is tested, so the very sample that
 * forces a cut already leaves at the ceiling.
 */
#include "game/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

PeakLimiter::PeakLimiter(float ceiling, float release_samples)
    : _ceiling(ceiling), _recover(1.0f - std::exp(-1.0f / std::max(release_samples, 1.0f))) {}

float PeakLimiter::process(float sample) {
    _gain += (1.0f - _gain) * _recover;
    float magnitude = std::abs(sample) * _gain;
    if (magnitude > _ceiling) _gain = _ceiling / std::abs(sample);
    return sample * _gain;
}
