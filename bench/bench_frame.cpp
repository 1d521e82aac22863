// The CPU side of one play frame: everything Main does in a frame (mesher budget, movement, sky,
// targeting, mining, camera, creatures, HUD snapshot and layout, audio synthesis), on the
// headless backend so no GL time is counted. In the overworld, in the ancient city with the
// warden hunting, and in the end's dragon fight.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "dragon_fight.h"
#include "game/entities/entities.h"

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

namespace {

// A frame in the ancient city with the alarm at its third level and the warden hunting: the
// child walks on the bare floor between sculk sites, so footsteps keep the sensors pinging.
void BM_PlayFrameWardenHunting(benchmark::State& state) {
    BenchGame bench("warden");
    Main& game = bench.game;
    game.handle_action("start_game_pressed");
    game.handle_action("realm_selected", {"ancient"});
    for (int i = 0; i < 20; ++i) game.frame(1.0 / 60.0);
    game.motion.state.feet = glm::vec3(52.5f, 15.002f, 54.5f);
    for (int shriek = 0; shriek < 3; ++shriek) {
        game.emit_ancient_sound(game.motion.state.feet, AncientCityMgr::Noise::Jump);
        game.ancient_city.update(AncientCityMgr::SHRIEK_COOLDOWN);
    }
    if (!game.entities->warden.active) state.SkipWithError("the warden did not rise");
    game.motion.state.yaw = -1.5708f;  // facing +x
    game.hud->joy_vec = glm::vec2(0.0f, 0.8f);
    for (auto _ : state) {
        bench.device.advance_ms(1000.0 / 60.0);
        game.frame(1.0 / 60.0);
        // Back and forth along the same stretch, never far from the sensors.
        if (game.motion.state.feet.x > 54.0f) game.hud->joy_vec.y = -0.8f;
        if (game.motion.state.feet.x < 51.0f) game.hud->joy_vec.y = 0.8f;
        game.entities->warden.alert_t = Warden::ALERT_AFTER_NOISE;  // it never burrows
    }
    state.counters["alarm_level"] = game.ancient_city.warning_level;
    state.counters["warden_up"] = game.entities->warden.active;
}
BENCHMARK(BM_PlayFrameWardenHunting)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A frame of the end's boss fight: the dragon circling and swooping, two crystals spinning and
// healing it, snowballs thrown at it, its strikes at a survival child and the particles of all
// of it, with the banner's hit points and the HUD.
void BM_PlayFrameDragonFight(benchmark::State& state) {
    BenchGame bench("dragon");
    DragonFight fight(bench.game);
    if (!fight.ready()) state.SkipWithError("the dragon is not flying");
    for (auto _ : state) {
        fight.step();
        bench.device.advance_ms(1000.0 / 60.0);
        bench.game.frame(1.0 / 60.0);
    }
    state.counters["dragon_hp"] = bench.game.entities->dragon.hp;
    state.counters["crystals"] = bench.game.entities->dragon.alive_crystals();
}
BENCHMARK(BM_PlayFrameDragonFight)->Unit(benchmark::kMicrosecond);

}  // namespace
