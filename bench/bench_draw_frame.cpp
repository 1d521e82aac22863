// The end's dragon fight drawn in a 1280 × 720 window, as the desktop game draws it: the world
// through the renderer and the interface over it, then the swap, with the camera on the dragon.
// Its `draw_calls` counter is the renderer's own count for a frame, world and interface together
// (what BLOCKWORLD_FPS=1 prints), the most of any drawn frame; `draw_calls_mean` the average. The
// picture is held at the richest rung of the quality ladder, whose two shadow cascades draw the
// most. The time is mostly the software rasteriser's, not the game's (bench_frame has that).
// Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"`.
#include <algorithm>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "dragon_fight.h"
#include "engine/renderer/renderer.h"
#include "game/controller/main.h"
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

void BM_DrawFrameDragonFight(benchmark::State& state) {
    platform::SdlPlatform device(window_options());
    if (!device.open_window()) return state.SkipWithError("no window: run it under xvfb-run");
    Renderer renderer;
    if (!renderer.init(&platform::SdlPlatform::gl_proc, device.is_gles()))
        return state.SkipWithError("the renderer cannot start on this context");
    renderer.set_text_rasterizer([&device](const std::string& text, int size, Color color,
                                           int outline, Color outline_color) {
        return device.render_text(
            text, {size, platform::pack_rgba(color), outline, platform::pack_rgba(outline_color)});
    });
    renderer.pin_quality(0);
    Main game(device, Rng(7));
    game.start();
    DragonFight fight(game);
    if (!fight.ready()) return state.SkipWithError("the dragon is not flying");
    auto play_and_draw = [&] {
        for (int i = 0; i < PLAYED_PER_DRAWN; ++i) {
            fight.step();
            device.advance_clock(1000.0 / 60.0);
            game.frame(1.0 / 60.0);
        }
        renderer.render(game.scene, device.drawable_width(), device.drawable_height());
        renderer.render_ui(game.hud->draw_list());
        device.swap_window();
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

}  // namespace
