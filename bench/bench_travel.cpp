// A realm switch through a portal, with the nether and the overworld already generated: the
// grids change places, the mesher rebuilds all 64 columns of the new realm at once, and the
// entity manager builds the realm's population afresh.
#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace {

void BM_RealmSwitch(benchmark::State& state) {
    BenchGame g("travel");
    g.game.handle_action("start_game_pressed");
    bool there = false;
    for (auto _ : state) {
        there = !there;
        benchmark::DoNotOptimize(
            g.game.switch_realm(there ? Realm::NETHER : Realm::OVERWORLD, true));
    }
}
BENCHMARK(BM_RealmSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
