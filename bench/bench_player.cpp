// What aiming and the player box cost each frame: the look ray at full reach (124 samples, no
// hit), the flint and steel's search of the 726 cells around the player among scattered TNT,
// obsidian and gold, and one collision test of the player box.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "game/world/blocks.h"

namespace {

struct AimingScene : BenchGame {
    AimingScene() : BenchGame("player") {
        WorldData& w = *game.world;
        // Open sky above a floor at y = 29, with tool blocks scattered around the player.
        for (int y = 29; y < WorldData::H; ++y)
            for (int z = 30; z <= 70; ++z)
                for (int x = 30; x <= 70; ++x) w.set_raw(x, y, z, y == 29 ? Blocks::STONE : 0);
        const int kinds[3] = {Blocks::TNT, Blocks::OBSIDIAN, Blocks::GOLD};
        Rng rng(3);
        for (int i = 0; i < 60; ++i)
            w.set_raw(rng.randi_range(45, 55), rng.randi_range(30, 33), rng.randi_range(45, 55),
                      kinds[i % 3]);
        // Keep the straight-ahead line clear so the ray runs its full reach.
        for (int z = 40; z <= 50; ++z) w.set_raw(50, 31, z, Blocks::AIR);
        game.motion.state.feet = glm::vec3(50.5f, 30.001f, 50.5f);
        game.motion.state.yaw = 0.0f;
        game.ppitch = 0.0f;
        game.selected_item = Blocks::FLINT_ITEM;
    }
};

AimingScene& scene() {
    static AimingScene s;
    return s;
}

void BM_RaycastFullReach(benchmark::State& state) {
    Main& game = scene().game;
    for (auto _ : state) benchmark::DoNotOptimize(game.raycast(Main::REACH, true));
}
BENCHMARK(BM_RaycastFullReach);

void BM_FlintTargetSearch(benchmark::State& state) {
    Main& game = scene().game;
    game.current_hit = RayHit{};
    for (auto _ : state) benchmark::DoNotOptimize(game.find_flint_target());
}
BENCHMARK(BM_FlintTargetSearch);

void BM_PlayerBoxCollides(benchmark::State& state) {
    Main& game = scene().game;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerMotion::collides(*game.world, game.motion.state.feet));
}
BENCHMARK(BM_PlayerBoxCollides);

}  // namespace
