#include <benchmark/benchmark.h>

#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

// Painting runs once at start-up, before the first frame.
static void BM_AtlasBuild(benchmark::State& state) {
    TextureAtlas atlas;
    for (auto _ : state) {
        atlas.build();
        benchmark::DoNotOptimize(atlas.texture.get());
    }
}
BENCHMARK(BM_AtlasBuild)->Unit(benchmark::kMicrosecond);

// The first showing of the bag's block tab draws all its icons at once.
static void BM_BlockTabIcons(benchmark::State& state) {
    TextureAtlas atlas;
    atlas.build();
    for (auto _ : state) {
        state.PauseTiming();
        atlas.icon_cache.clear();
        state.ResumeTiming();
        for (int id : Blocks::BLOCK_SLOTS) benchmark::DoNotOptimize(atlas.get_item_icon(id).get());
    }
}
BENCHMARK(BM_BlockTabIcons)->Unit(benchmark::kMicrosecond);
