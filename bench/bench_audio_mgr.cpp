// What audio costs the frame thread: a frame's music top-up, a full music buffer (the first frame
// or after a stall) and the longest effect.
#include <benchmark/benchmark.h>

#include "game/audio/audio_mgr.h"
#include "platform/headless/headless_platform.h"

namespace {

void BM_MusicOneFrame(benchmark::State& state) {
    platform::HeadlessPlatform device("/tmp");
    AudioMgr audio(device, Rng(1));
    audio.update();
    for (auto _ : state) {
        device.music().drain(368);  // one 60 Hz frame of playback
        audio.update();
    }
}
BENCHMARK(BM_MusicOneFrame);

void BM_MusicFullBuffer(benchmark::State& state) {
    platform::HeadlessPlatform device("/tmp");
    AudioMgr audio(device, Rng(1));
    for (auto _ : state) {
        device.music().drain(platform::HeadlessPlatform::MUSIC_BUFFER_FRAMES);
        audio.update();
    }
}
BENCHMARK(BM_MusicFullBuffer);

void BM_LongestEffect(benchmark::State& state) {
    platform::HeadlessPlatform device("/tmp");
    AudioMgr audio(device, Rng(1));
    for (auto _ : state) {
        device.effects().drain(platform::HeadlessPlatform::EFFECTS_BUFFER_FRAMES);
        audio.play_sfx("him_transform");
    }
}
BENCHMARK(BM_LongestEffect);

}  // namespace
