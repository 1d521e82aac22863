#include <benchmark/benchmark.h>

#include "game/world/world.h"

namespace {

// The whole overworld, as a profile load builds it.
void BM_Generate(benchmark::State& state) {
    WorldData world;
    for (auto _ : state) {
        world.generate(WorldData::DEFAULT_SEED);
        benchmark::DoNotOptimize(world.blocks.data());
        benchmark::ClobberMemory();
    }
}
// Repetitions come from the command line, as for every other benchmark.
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

}  // namespace
