/*
 * Works through a list of steps, with _done as the index of the next one at every pace. It moves
 * on only after a step returns, so work can be taken up from there by whichever function runs
 * next.
 */
#include "engine/step_runner.h"

#include <system_error>

StepRunner::~StepRunner() {
    finish();
}

void StepRunner::start(std::vector<Step> steps, Pace pace) {
    // Must come before the list is replaced, as a worker may still be reading it.
    finish();
    _steps = std::move(steps);
    _done = 0;
    _one_per_frame = pace == Pace::ONE_PER_FRAME;
    if (pace == Pace::AT_ONCE) return _run_all();
    if (pace == Pace::ONE_PER_FRAME) return;
    try {
        _worker = std::async(std::launch::async, [this] { _run_all(); });
    } catch (const std::system_error&) {
        _one_per_frame = true;  // no thread to be had: the frames take a step each
    }
}

bool StepRunner::advance() {
    if (_worker.valid()) {
        if (_worker.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        // Passes on an exception from a step and leaves _worker invalid, so later calls skip this
        // part.
        _worker.get();
    }
    if (_one_per_frame && _done < _steps.size()) {
        _steps[_done]();
        ++_done;
    }
    return _done == _steps.size();
}

void StepRunner::finish() {
    // The worker must end first, or two threads could run the same step.
    if (_worker.valid()) _worker.get();
    _run_all();
}

float StepRunner::progress() const {
    return _steps.empty() ? 1.0f : static_cast<float>(_done) / static_cast<float>(_steps.size());
}

void StepRunner::_run_all() {
    for (; _done < _steps.size(); ++_done) _steps[_done]();
}
