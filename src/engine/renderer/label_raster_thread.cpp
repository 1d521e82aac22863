/*
 * Rasterises labels away from the caller: ask queues one, a worker makes its picture and, if
 * wanted, its smaller levels, and take hands over what is finished. One mutex guards both queues
 * and the stop flag. On a web build without threads the work happens inside take.
 */
#include "engine/renderer/label_raster_thread.h"

#include "engine/renderer/gpu_texture_cache.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LABELS_BESIDE 0
#else
#define LABELS_BESIDE 1
#endif

LabelRasterThread::LabelRasterThread(TextRasterizer rasterize, bool with_levels)
    : _rasterize(std::move(rasterize)), _with_levels(with_levels) {
#if LABELS_BESIDE
    _thread = std::thread([this] { _run(); });
#endif
}

LabelRasterThread::~LabelRasterThread() {
    {
        std::lock_guard<std::mutex> hold(_lock);
        _stopping = true;
        // Waiting labels are dropped; the join below waits at most for the one in progress.
        _asked.clear();
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void LabelRasterThread::ask(const Label3D& label) {
    {
        std::lock_guard<std::mutex> hold(_lock);
        _asked.push_back(label);
    }
    _wake.notify_one();
}

std::vector<LabelRasterThread::Made> LabelRasterThread::take() {
    std::vector<Made> made;
#if !LABELS_BESIDE
    for (const Label3D& label : _asked) made.push_back(_make(label));
    _asked.clear();
#else
    std::lock_guard<std::mutex> hold(_lock);
    // Swapping empties the shared list in one short step under the lock.
    made.swap(_made);
#endif
    return made;
}

LabelRasterThread::Made LabelRasterThread::_make(const Label3D& label) const {
    Made made{label, PreparedLabel::make(label, _rasterize).image, {}};
    if (_with_levels && !made.image.empty())
        made.levels = GpuTextureCache::smooth_levels(made.image);
    return made;
}

void LabelRasterThread::_run() {
    std::unique_lock<std::mutex> hold(_lock);
    while (true) {
        _wake.wait(hold, [this] { return _stopping || !_asked.empty(); });
        if (_stopping) return;
        const Label3D label = std::move(_asked.front());
        _asked.pop_front();
        // Released while rasterising, so ask and take don't wait for a slow picture; the label was
        // moved out first.
        hold.unlock();
        Made made = _make(label);
        hold.lock();
        _made.push_back(std::move(made));
    }
}
