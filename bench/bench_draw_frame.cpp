// Frames drawn in a 1280 × 720 window, as the desktop game draws them: the world through the
// renderer and the interface over it, then the swap. The time is mostly the software
// rasteriser's, not the game's (bench_frame has that). Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1280x720x24"`.
// - The end's dragon fight, the camera on the dragon. Its `draw_calls` counter is the renderer's
//   own count for a frame, world and interface together (what BLOCKWORLD_FPS=1 prints), the most
//   of any drawn frame; `draw_calls_mean` the average. The picture is held at the richest rung of
//   the quality ladder, whose two shadow cascades draw the most.
// - A child's dense lattice: a 72 × 64 × 32 checkerboard of blocks in front of the camera, at the
//   rung given (the cheapest that draws the whole view, the one below that draws less far, and
//   the last, which also draws the far chunks coarse), with the meshes and quads the renderer
//   sent.
#include <algorithm>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "dragon_fight.h"
#include "engine/renderer/renderer.h"
#include "game/controller/main.h"
#include "game/look/chunk_mesher.h"
#include "game/world/blocks.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr int WARM_UP_FRAMES = 20;
// Each drawn frame follows this many played ones, so the run's frames sample the dragon's whole
// circle, high and swooping (a turn is about 680 frames).
constexpr int PLAYED_PER_DRAWN = 10;
constexpr int DRAWN_FRAMES = 72;

platform::SdlPlatform::Options window_options() {
    platform::SdlPlatform::Options o;
    o.width = 1280;
    o.height = 720;
    o.data_dir = (std::filesystem::temp_directory_path() / "blockworld_bench_draw").string();
    std::filesystem::remove_all(o.data_dir);
    o.assets_dir = BW_ASSETS_DIR;
    o.fixed_clock = true;
    return o;
}

// The window, the renderer and a started game in it.
struct DrawnGame {
    platform::SdlPlatform device{window_options()};
    Renderer renderer;
    std::unique_ptr<Main> game;

    // False with the reason in `error` if there is no window or the renderer cannot start.
    bool start(int rung, std::string& error) {
        if (!device.open_window()) {
            error = "no window: run it under xvfb-run";
            return false;
        }
        if (!renderer.init(&platform::SdlPlatform::gl_proc, device.is_gles())) {
            error = "the renderer cannot start on this context";
            return false;
        }
        renderer.set_text_rasterizer([this](const std::string& text, int size, Color color,
                                            int outline, Color outline_color) {
            return device.render_text(text, {size, platform::pack_rgba(color), outline,
                                             platform::pack_rgba(outline_color)});
        });
        renderer.pin_quality(rung);
        game = std::make_unique<Main>(device, Rng(7));
        game->start();
        return true;
    }
    void draw() {
        renderer.render(game->scene, device.drawable_width(), device.drawable_height());
        renderer.render_ui(game->hud->draw_list());
        device.swap_window();
    }
};

void BM_DrawFrameDragonFight(benchmark::State& state) {
    DrawnGame drawn;
    std::string error;
    if (!drawn.start(0, error)) return state.SkipWithError(error.c_str());
    platform::SdlPlatform& device = drawn.device;
    Renderer& renderer = drawn.renderer;
    Main& game = *drawn.game;
    DragonFight fight(game);
    if (!fight.ready()) return state.SkipWithError("the dragon is not flying");
    auto play_and_draw = [&] {
        for (int i = 0; i < PLAYED_PER_DRAWN; ++i) {
            fight.step();
            device.advance_clock(1000.0 / 60.0);
            game.frame(1.0 / 60.0);
        }
        drawn.draw();
        return renderer.stats().draw_calls;
    };
    // The driver compiles each program at its first draw, and the labels are rasterised once:
    // those frames are left out of the time, not of the most draw calls (the arrival's toast).
    int most = 0;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) most = std::max(most, play_and_draw());
    long total = 0;
    for (auto _ : state) {
        int calls = play_and_draw();
        most = std::max(most, calls);
        total += calls;
    }
    state.counters["draw_calls"] = most;
    state.counters["draw_calls_mean"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFrameDragonFight)->Iterations(DRAWN_FRAMES)->Unit(benchmark::kMillisecond);

// The lattice stands on the meadow south of the spawn, every other cell a block; the child flies
// in front of it, looking into it.
void BM_DrawFrameDenseLattice(benchmark::State& state) {
    DrawnGame drawn;
    std::string error;
    if (!drawn.start(static_cast<int>(state.range(0)), error))
        return state.SkipWithError(error.c_str());
    Main& game = *drawn.game;
    game.handle_action("start_game_pressed");
    for (int y = 14; y < 14 + 32; ++y)
        for (int z = 40; z < 40 + 64; ++z)
            for (int x = 28; x < 28 + 72; ++x)
                game.world->set_block(x, y, z, (x + y + z) % 2 == 0 ? Blocks::STONE : Blocks::AIR);
    game.mesher->rebuild_dirty(ChunkMesher::COLUMNS);
    game.motion.state.flying = true;
    game.motion.state.feet = glm::vec3(64.0f, 22.0f, 24.0f);
    game.motion.state.yaw = 3.14159f;  // facing +z
    game.ppitch = 0.05f;
    auto play_and_draw = [&] {
        drawn.device.advance_clock(1000.0 / 60.0);
        game.set_far_chunks_coarse(drawn.renderer.quality().rung().coarse_far());
        game.frame(1.0 / 60.0);
        drawn.draw();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) play_and_draw();
    for (auto _ : state) play_and_draw();
    const RenderStats& stats = drawn.renderer.stats();
    state.counters["meshes_drawn"] = stats.meshes_drawn;
    state.counters["coarse_meshes"] = stats.coarse_meshes;
    state.counters["quads_sent"] = stats.quads_sent;
    state.counters["draw_calls"] = stats.draw_calls;
}
BENCHMARK(BM_DrawFrameDenseLattice)
    ->Arg(QualityLadder::cheapest_whole_view())
    ->Arg(QualityLadder::cheapest_whole_view() + 1)
    ->Arg(QualityLadder::bottom())
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
