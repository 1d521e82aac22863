// The CPU side of one play frame in the overworld: everything Main does in a frame (mesher
// budget, movement, sky, targeting, mining, camera, HUD snapshot and layout, audio synthesis),
// on the headless backend so no GL time is counted.
#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace {

void BM_PlayFrame(benchmark::State& state) {
    BenchGame bench("frame");
    Main& game = bench.game;
    game.handle_action("start_game_pressed");
    for (int i = 0; i < 20; ++i) game.frame(1.0 / 60.0);  // every chunk column meshed
    game.hud->joy_vec = glm::vec2(0.3f, 0.8f);            // walking, so movement and the ray work
    for (auto _ : state) {
        bench.device.advance_ms(1000.0 / 60.0);
        game.frame(1.0 / 60.0);
        game.hud->look_delta = glm::vec2(1.5f, 0.0f);
    }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
