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
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
