// The entity manager's frame with a busy realm, each realm as its population is built, and the
// worst frame of a long TNT chain.
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "game/world/realm.h"
#include "game/world/world.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The overworld with 40 animals, 20 zombies chasing, 30 projectiles in the air and the
// particle pool full; the busiest frame a survival night can bring.
struct BusyRealm {
    Node root;
    Rng rng{11};
    WorldData world;
    EntityMgr entities{root, rng};
    glm::vec3 player{40.5f, 15.0f, 40.5f};

    BusyRealm() {
        world.generate(WorldData::DEFAULT_SEED);
        entities.setup(&world, Realm::OVERWORLD, EntitySetup{});
        while (entities.animals.records().size() < 40)
            entities.spawn_rainbow_sheep(
                glm::vec3(30.0f + rng.randi_range(0, 30), 15.0f, 30.0f + rng.randi_range(0, 30)));
        refill();
    }

    // Zombies, throws and particles keep coming, as they would on a long night.
    void refill() {
        while (entities.zombies.size() < 20)
            entities.zombies.add(
                player + glm::vec3(rng.randi_range(-12, 12), 0.0f, rng.randi_range(-12, 12)));
        while (entities.projectiles.records().size() < 30)
            entities.throw_snowball(
                player + glm::vec3(0.0f, 1.5f, 0.0f),
                glm::vec3(rng.randf_range(-1.0, 1.0), 0.3f, rng.randf_range(-1.0, 1.0)));
        if (entities.particle_count() < Particles::MAX_PARTICLES)
            entities.spawn_particles(player, Color::hex(0xffd54f), 500);  // keeps the newest 120
    }
};

void BM_UpdateAllBusyRealm(benchmark::State& state) {
    BusyRealm realm;
    auto none = [] {};
    auto hurt = [](int) {};
    auto event = [](const std::string&, int) {};
    for (auto _ : state) {
        realm.entities.update_all(FRAME, realm.player, 0.0f, true, true, false, none, hurt, event);
        state.PauseTiming();
        realm.refill();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateAllBusyRealm)->Unit(benchmark::kMillisecond);

// Each realm as `setup` peoples it, on a survival night, with the player where its creatures
// are busiest: in the trial chamber among the breezes (zombies rising round it), at the nether
// fortress's gate with the blazes coming, among the aether's animals, in the ancient city's
// square, on the end's island under the dragon and beside the mountain-and-sea realm's baize.
struct PeopledRealm {
    Realm realm;
    glm::vec3 player;
};

constexpr PeopledRealm PEOPLED[] = {
    {Realm::OVERWORLD, {97.5f, 15.0f, 28.5f}}, {Realm::NETHER, {64.5f, 15.0f, 76.5f}},
    {Realm::AETHER, {64.5f, 23.0f, 64.5f}},    {Realm::ANCIENT, {64.5f, 15.0f, 50.5f}},
    {Realm::END, {64.5f, 19.0f, 70.5f}},       {Realm::SHANHAI, {62.5f, 16.2f, 60.5f}},
};

void BM_UpdateAllPeopledRealm(benchmark::State& state) {
    const PeopledRealm& r = PEOPLED[state.range(0)];
    Node root;
    Rng rng(5);
    WorldData world;
    generate_realm(world, r.realm, WorldData::DEFAULT_SEED);
    EntityMgr entities(root, rng);
    entities.setup(&world, r.realm, EntitySetup{});
    auto none = [] {};
    auto hurt = [](int) {};
    auto event = [](const std::string&, int) {};
    for (auto _ : state)
        entities.update_all(FRAME, r.player, 0.0f, true, true, false, none, hurt, event);
    state.SetLabel(std::string(realm_id(r.realm)));
}
BENCHMARK(BM_UpdateAllPeopledRealm)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// 64 TNT in a 4 × 4 × 4 cube standing on the grass, lit at one bottom corner: the lit block
// stays in the cube, so its blast lights the rest and the chain runs through all 64. The worst
// frame is the one where the most go off together; reported as the slowest frame of the chain,
// with the number of blasts to show that the whole cube went.
void BM_TntChainWorstFrame(benchmark::State& state) {
    constexpr int X = 40, Z = 40, SIDE = 4;
    double worst_ms = 0.0;
    int blasts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Node root;
        Rng rng(3);
        WorldData world;
        world.generate(WorldData::DEFAULT_SEED);
        EntityMgr entities(root, rng);
        entities.setup(&world, Realm::OVERWORLD, EntitySetup{});
        // The first air cell over the highest ground under the cube, so nothing hangs over a gap
        // the lit block could fall into.
        int ground = 0;
        for (int z = Z; z < Z + SIDE; ++z)
            for (int x = X; x < X + SIDE; ++x) ground = std::max(ground, world.get_surface_y(x, z));
        for (int y = ground; y < ground + SIDE; ++y)
            for (int z = Z; z < Z + SIDE; ++z)
                for (int x = X; x < X + SIDE; ++x) world.set_raw(x, y, z, Blocks::TNT);
        entities.ignite_tnt(X, ground, Z);
        state.ResumeTiming();
        blasts = 0;
        auto boom = [&blasts] { ++blasts; };
        auto hurt = [](int) {};
        auto event = [](const std::string&, int) {};
        while (!entities.primed_tnt.records().empty()) {
            auto start = std::chrono::steady_clock::now();
            entities.update_all(FRAME, glm::vec3(10.5f, 15.0f, 10.5f), 0.0f, false, false, false,
                                boom, hurt, event);
            std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worst_ms = std::max(worst_ms, took.count());
        }
    }
    state.counters["worst_frame_ms"] = worst_ms;
    state.counters["blasts"] = blasts;
}
BENCHMARK(BM_TntChainWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
