#pragma once
// Heavy work that must not stop the frame, run as a list of steps in order.

#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <vector>

// Runs a list of steps in order, at one of three paces: all at once in the call that starts them
// (scripted runs and tests, which look at the result at once), one step per `advance` on the
// calling thread (a device without threads: each frame runs one step, so no frame is longer
// than the longest step), or all of them on a worker thread while the frames go on. The steps
// share nothing with the frame while they run: whatever they build is handed over once
// `advance` says they are done.
class StepRunner {
  public:
    using Step = std::function<void()>;
    enum class Pace { AT_ONCE, ONE_PER_FRAME, BESIDE_FRAME };

    StepRunner() = default;
    ~StepRunner();  // steps on a worker thread finish first
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    // Starts the steps; work still under way finishes first. A worker thread that cannot be had
    // runs them one per frame instead.
    void start(std::vector<Step> steps, Pace pace);
    // Runs the next step when they go one per frame; true once every step has run (also when
    // none were started).
    bool advance();
    // Every step that is left, here and now.
    void finish();
    // How far the work is, 0 to 1, for a progress bar.
    float progress() const;

  private:
    void _run_all();

    std::vector<Step> _steps;
    std::atomic<std::size_t> _done{0};
    bool _one_per_frame = false;
    std::future<void> _worker;
};
