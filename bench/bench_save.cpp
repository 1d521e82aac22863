// A profile with 50 000 (and one with 200 000) edits spread over the six realms: how long one
// save takes (collect, write compact JSON, sync, rename) and how long a load takes (read, parse,
// generate every realm, replay the logs, set up the mesher).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench_game.h"

namespace {

struct BusyProfile : BenchGame {
    explicit BusyProfile(int edits) : BenchGame("save_" + std::to_string(edits)) {
        Rng rng(99);
        for (int i = 0; i < edits; ++i) {
            WorldData& w = game.grids[i % REALM_COUNT];
            int x = rng.randi_range(0, 127), y = rng.randi_range(1, 47), z = rng.randi_range(0, 63);
            w.set_block(x, y, z, 1 + i % 60);
        }
        game.save_now();
    }
};

BusyProfile& profile(int edits) {
    static std::map<int, std::unique_ptr<BusyProfile>> profiles;
    std::unique_ptr<BusyProfile>& p = profiles[edits];
    if (!p) p = std::make_unique<BusyProfile>(edits);
    return *p;
}

void BM_SaveProfile(benchmark::State& state) {
    BusyProfile& p = profile(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(p.game.save_now());
}
BENCHMARK(BM_SaveProfile)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
    BusyProfile& p = profile(static_cast<int>(state.range(0)));
    for (auto _ : state) p.game.load_active_profile_world();
    state.counters["overworld_edits"] = static_cast<double>(p.game.overworld.edits.size());
}
BENCHMARK(BM_LoadProfile)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
