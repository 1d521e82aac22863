#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/platform.h"
#include "platform/spsc_ring.h"

namespace platform {

// A game audio stream whose buffer is a lock-free ring of interleaved stereo samples: the frame
// thread pushes whole frames, the audio callback pops them.
class RingAudioStream : public AudioStream {
  public:
    explicit RingAudioStream(int capacity_frames)
        : _ring(static_cast<std::size_t>(capacity_frames) * 2) {}

    int frames_available() const override { return static_cast<int>(_ring.free_space() / 2); }
    void push_frames(const float* interleaved_stereo, int frames) override {
        if (frames <= 0) return;
        int take = std::min(frames, frames_available());
        _ring.push(interleaved_stereo, static_cast<std::size_t>(take) * 2);
    }

    // Audio callback: up to `frames` frames into `out`; returns the frames read.
    int pop_frames(float* out, int frames) {
        return static_cast<int>(_ring.pop(out, static_cast<std::size_t>(frames) * 2) / 2);
    }

  private:
    SpscRing<float> _ring;
};

}  // namespace platform
