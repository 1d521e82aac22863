#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/renderer/label_cache.h"

// Makes label pictures on a thread of its own, the first asked the first made, each with its
// smooth smaller levels when asked for: a large outlined sign takes a slow device several
// milliseconds to rasterise, which no frame then waits for. The rasteriser must be safe to call
// on that thread (a text engine of its own). Where there are no threads (the web build), the
// pictures asked for are made when they are next taken.
class LabelRasterThread {
  public:
    struct Made {
        Label3D label;
        Image image;
        std::vector<Image> levels;  // the smaller levels, when asked for
    };

    LabelRasterThread(TextRasterizer rasterize, bool with_levels);
    // Finishes the picture in hand and drops those still waiting.
    ~LabelRasterThread();
    LabelRasterThread(const LabelRasterThread&) = delete;
    LabelRasterThread& operator=(const LabelRasterThread&) = delete;

    void ask(const Label3D& label);
    // The pictures made since the last call, in the order asked.
    std::vector<Made> take();

  private:
    Made _make(const Label3D& label) const;
    void _run();

    TextRasterizer _rasterize;
    bool _with_levels;
    std::mutex _lock;
    std::condition_variable _wake;
    std::deque<Label3D> _asked;
    std::vector<Made> _made;
    bool _stopping = false;
    std::thread _thread;  // started last, once the rest is ready
};
