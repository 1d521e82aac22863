/*
 * Checks a fixed-size queue between one producer and one consumer, and the audio stream that
 * counts in whole stereo frames. Both accept only what fits and return only what is there, so
 * callers must look at the counts they get back. The items are mostly consecutive numbers, which
 * makes a lost, repeated or swapped one visible.
 */
#include "platform/spsc_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "platform/ring_audio_stream.h"

namespace {

using platform::SpscRing;

std::vector<int> counting(int from, int count) {
    std::vector<int> v(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(SpscRing, HoldsExactlyItsCapacityInOrderAcrossTheWrap) {
    SpscRing<int> ring(5);
    std::vector<int> out(8);
    EXPECT_EQ(ring.push(counting(0, 8).data(), 8), 5u);  // the rest does not fit
    EXPECT_EQ(ring.free_space(), 0u);
    ASSERT_EQ(ring.pop(out.data(), 3), 3u);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 3), counting(0, 3));
    // Items 3 and 4 are still queued, so exactly three of the five places are free.
    EXPECT_EQ(ring.push(counting(100, 3).data(), 3), 3u);  // written over the wrap
    ASSERT_EQ(ring.pop(out.data(), 8), 5u);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 5),
              (std::vector<int>{3, 4, 100, 101, 102}));
    EXPECT_EQ(ring.pop(out.data(), 8), 0u);
    EXPECT_EQ(ring.free_space(), 5u);
}

TEST(SpscRing, DiscardDropsWhatWasQueuedButNotWhatComesAfter) {
    SpscRing<int> ring(16);
    std::vector<int> out(16);
    ring.push(counting(0, 10).data(), 10);
    ring.discard_queued();
    ring.push(counting(50, 4).data(), 4);
    ASSERT_EQ(ring.pop(out.data(), 16), 4u);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 4), counting(50, 4));
    // The ten discarded items must give their room back too, not just the four popped ones.
    EXPECT_EQ(ring.free_space(), 16u);
}

TEST(SpscRing, TwoThreadsPassEveryItemOnceAndInOrder) {
    constexpr int TOTAL = 2'000'000;
    SpscRing<int> ring(7717);  // an odd size, like the effect buffer
    std::thread producer([&] {
        std::vector<int> chunk;
        // Chunk sizes run from 1 to 997 and start over, so pushes meet the end of the buffer at
        // ever different places.
        for (int next = 0, size = 1; next < TOTAL; size = size % 997 + 1) {
            chunk = counting(next, std::min(size, TOTAL - next));
            std::size_t done = 0;
            while (done < chunk.size()) done += ring.push(chunk.data() + done, chunk.size() - done);
            next += static_cast<int>(chunk.size());
        }
    });
    std::vector<int> out(512);
    int expected = 0;
    bool in_order = true;
    // Reads cycle through 1 to 512, out of step with the pushes.
    for (std::size_t want = 1; expected < TOTAL; want = want % 512 + 1) {
        std::size_t got = ring.pop(out.data(), want);
        // expected advances even on a mismatch, so a wrong item fails the test without keeping the
        // loop from ending.
        for (std::size_t i = 0; i < got; ++i) in_order &= out[i] == expected++;
    }
    producer.join();
    EXPECT_TRUE(in_order);
    EXPECT_EQ(expected, TOTAL);
    EXPECT_EQ(ring.pop(out.data(), 1), 0u);
}

TEST(RingAudioStream, ReportsFreeFramesAndKeepsFramesWhole) {
    platform::RingAudioStream stream(4);
    const float frames[] = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f, 0.5f, 0.5f, 0.6f, 0.6f};
    EXPECT_EQ(stream.frames_available(), 4);
    stream.push_frames(frames, 3);
    EXPECT_EQ(stream.frames_available(), 1);
    // Six floats on is the fourth frame, 0.4; the frames 0.5 and 0.6 find no room and are dropped.
    stream.push_frames(frames + 6, 3);  // only one more fits
    EXPECT_EQ(stream.frames_available(), 0);
    float out[12] = {};
    ASSERT_EQ(stream.pop_frames(out, 6), 4);
    EXPECT_EQ(std::vector<float>(out, out + 8),
              (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f}));
    EXPECT_EQ(stream.frames_available(), 4);
}

}  // namespace
