#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A fixed-size queue between exactly one producer thread and one consumer thread, without locks
// or allocation after construction, so the audio callback can read it. The counters only grow
// (64 bits never wrap in practice); a slot is counter mod capacity.
//
// `discard_queued` may be called from a third thread while the producer is known to be idle: it
// drops everything written so far, and the consumer skips it on its next read.
template <typename T>
class SpscRing {
  public:
    explicit SpscRing(std::size_t capacity)
        : _capacity(capacity), _slots(std::make_unique<T[]>(capacity)) {}
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    std::size_t capacity() const { return _capacity; }

    // Producer side.
    std::size_t free_space() const {
        return _capacity - static_cast<std::size_t>(_written.load(std::memory_order_relaxed) -
                                                    _read.load(std::memory_order_acquire));
    }
    // Writes as many of `count` items as fit; returns how many.
    std::size_t push(const T* items, std::size_t count) {
        std::uint64_t write = _written.load(std::memory_order_relaxed);
        std::size_t take = std::min(count, free_space());
        for (std::size_t i = 0; i < take; ++i) _slots[(write + i) % _capacity] = items[i];
        _written.store(write + take, std::memory_order_release);
        return take;
    }

    // Consumer side: reads up to `count` items; returns how many.
    std::size_t pop(T* out, std::size_t count) {
        std::uint64_t read = _read.load(std::memory_order_relaxed);
        std::uint64_t skip_to = _discard_to.load(std::memory_order_acquire);
        if (skip_to > read) read = skip_to;
        std::uint64_t written = _written.load(std::memory_order_acquire);
        std::size_t take = std::min(count, static_cast<std::size_t>(written - read));
        for (std::size_t i = 0; i < take; ++i) out[i] = _slots[(read + i) % _capacity];
        _read.store(read + take, std::memory_order_release);
        return take;
    }

    void discard_queued() {
        _discard_to.store(_written.load(std::memory_order_acquire), std::memory_order_release);
    }

  private:
    std::size_t _capacity;
    std::unique_ptr<T[]> _slots;
    std::atomic<std::uint64_t> _written{0};
    std::atomic<std::uint64_t> _read{0};
    std::atomic<std::uint64_t> _discard_to{0};
};

}  // namespace platform
