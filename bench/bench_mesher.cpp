#include <algorithm>

#include <benchmark/benchmark.h>

#include "game/look/chunk_mesher.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

// The overworld every profile starts from: one column at a time (each column is listed, since
// the town and the school make some far busier than open grass), and all 64 as on a realm change.
struct Scene {
    WorldData world;
    TextureAtlas atlas;
    ChunkMesher mesher;

    Scene() {
        world.generate(WorldData::DEFAULT_SEED);
        mesher.setup(&world, &atlas);
    }
};

std::size_t quad_count(const ChunkMesher& mesher, int column) {
    std::size_t quads = 0;
    for (const MeshHolder* h :
         {&mesher.opaque_nodes[column], &mesher.plant_nodes[column], &mesher.trans_nodes[column]})
        if (h->mesh) quads += h->mesh->triangle_count() / 2;
    return quads;
}

constexpr double CELLS_PER_COLUMN = double(WorldData::CHUNK * WorldData::CHUNK * WorldData::H);

// Time per cell meshed, in nanoseconds.
benchmark::Counter ns_per_cell(double cells) {
    return benchmark::Counter(
        cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Scene& scene() {
    static Scene s;
    return s;
}

void BM_OneColumn(benchmark::State& state) {
    Scene& s = scene();
    const auto column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.world.dirty_chunks.fill(false);
        s.world.dirty_chunks[column] = true;
        benchmark::DoNotOptimize(s.mesher.rebuild_dirty(1));
    }
    state.counters["quads"] = static_cast<double>(quad_count(s.mesher, column));
    state.counters["ns_per_cell"] = ns_per_cell(CELLS_PER_COLUMN);
}
BENCHMARK(BM_OneColumn)->DenseRange(0, 63)->Unit(benchmark::kMicrosecond);

void BM_AllColumns(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.world.mark_all_dirty();
        benchmark::DoNotOptimize(s.mesher.rebuild_dirty(ChunkMesher::COLUMNS));
    }
    std::size_t quads = 0;
    for (int column = 0; column < ChunkMesher::COLUMNS; ++column)
        quads += quad_count(s.mesher, column);
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["ns_per_cell"] = ns_per_cell(CELLS_PER_COLUMN * ChunkMesher::COLUMNS);
}
BENCHMARK(BM_AllColumns)->Unit(benchmark::kMillisecond);

// The worst a child can build: a 3-D checkerboard of stone, where no two faces merge and every
// cube shows all six.
void BM_CheckerboardColumn(benchmark::State& state) {
    static WorldData world = [] {
        WorldData w;
        std::fill(w.blocks.begin(), w.blocks.end(), std::uint8_t{Blocks::AIR});
        for (int y = 0; y < WorldData::H; ++y)
            for (int z = 0; z < WorldData::W; ++z)
                for (int x = 0; x < WorldData::W; ++x)
                    if ((x + y + z) % 2 == 0) w.set_raw(x, y, z, Blocks::STONE);
        return w;
    }();
    static TextureAtlas atlas;
    static ChunkMesher mesher;
    if (!mesher.world) mesher.setup(&world, &atlas);
    constexpr int COLUMN = 27;  // one with neighbours on every side
    for (auto _ : state) {
        world.dirty_chunks.fill(false);
        world.dirty_chunks[COLUMN] = true;
        benchmark::DoNotOptimize(mesher.rebuild_dirty(1));
    }
    state.counters["quads"] = static_cast<double>(quad_count(mesher, COLUMN));
    state.counters["ns_per_cell"] = ns_per_cell(CELLS_PER_COLUMN);
}
BENCHMARK(BM_CheckerboardColumn)->Unit(benchmark::kMicrosecond);

}  // namespace
