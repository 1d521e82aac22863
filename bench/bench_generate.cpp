#include <string>

#include <benchmark/benchmark.h>

#include "game/world/realm.h"
#include "game/world/world.h"

namespace {

// One whole realm, as a profile load builds it; the argument is the realm's place in the table.
void BM_Generate(benchmark::State& state) {
    Realm realm = REALM_NAMES[static_cast<std::size_t>(state.range(0))].realm;
    state.SetLabel(std::string(realm_id(realm)));
    WorldData world;
    for (auto _ : state) {
        generate_realm(world, realm, WorldData::DEFAULT_SEED);
        benchmark::DoNotOptimize(world.blocks.data());
        benchmark::ClobberMemory();
    }
}
// Every realm; repetitions come from the command line, as for every other benchmark.
BENCHMARK(BM_Generate)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const RealmName& r : REALM_NAMES) b->Arg(realm_index(r.realm));
    })
    ->ArgName("realm")
    ->Unit(benchmark::kMillisecond);

}  // namespace
