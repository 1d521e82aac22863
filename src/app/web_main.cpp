// The game in a browser: the page's canvas, the WebGL 2 renderer and Main, one game frame per
// animation frame of the page.
#include <emscripten/emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/core/run_beside.h"
#include "app/core/script_runner.h"
#include "engine/renderer/renderer.h"
#include "game/controller/main.h"
#include "platform/web/web_platform.h"

// The page's side, in platform/web/web_library.js: the first frame is drawn, or none can be.
extern "C" {
void bw_page_ready();
void bw_page_failed(const char* message);
}

namespace {

// A frame after a long stall (a tab left in the background) counts as this long, so the world
// does not jump.
constexpr double LONGEST_FRAME_SECONDS = 0.25;

struct WebGame {
    platform::WebPlatform device;
    Renderer renderer;
    std::unique_ptr<Main> game;
    // The page's hook plays script lines through it, `dump` among them, and reads what they print.
    std::ostringstream runner_out;
    std::unique_ptr<ScriptRunner> runner;
    bool script_running = false;
    std::string reply;
    double last_ms = 0.0;
};

WebGame* g_web = nullptr;

// The browser gave a lost context back: every GL object is made again from the CPU copies.
bool rebuild_renderer(WebGame& w) {
    w.renderer.context_lost();
    if (w.renderer.init(&platform::WebPlatform::gl_proc, true)) return true;
    bw_page_failed(("renderer: " + w.renderer.error()).c_str());
    emscripten_cancel_main_loop();
    return false;
}

void run_frame() {
    WebGame& w = *g_web;
    if (w.script_running) w.script_running = w.runner->tick();
    for (const platform::InputEvent& e : w.device.poll_events()) w.game->handle_input(e);
    // While the GPU is away the world waits, so nothing happens that the child cannot see.
    if (w.device.context_lost()) return;
    if (w.device.take_restored_context() && !rebuild_renderer(w)) return;
    double now_ms = w.device.now_ms();
    double dt = std::min(LONGEST_FRAME_SECONDS, (now_ms - w.last_ms) / 1000.0);
    w.last_ms = now_ms;
    w.game->set_far_chunks_coarse(w.renderer.quality().rung().coarse_far());
    w.game->frame(dt);
    w.renderer.set_pixel_density(w.device.display_scale());
    w.renderer.render(w.game->scene, w.device.drawable_width(), w.device.drawable_height());
    w.renderer.render_ui(w.game->hud->draw_list());
    w.renderer.note_frame_time(dt);
    static bool first = true;
    if (first) bw_page_ready();
    first = false;
}

}  // namespace

// The page's hook: plays script lines (the script runner's commands, e.g. `dump` or
// `world_at X Y Z`) from the next frame on, runs those that need no frame at once, and returns what
// they printed, or the error that stopped the script.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bw_run_script(const char* text) {
    if (!g_web || !g_web->runner) return "";
    WebGame& w = *g_web;
    w.runner->load_text(text);
    w.script_running = w.runner->tick();
    w.reply = w.runner->failed() ? "error: " + w.runner->error() : w.runner_out.str();
    w.runner_out.str("");
    return w.reply.c_str();
}

// For the page's benchmark: the quality ladder's rung, the world's drawing size and the draw calls
// of the last frame, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bw_picture() {
    if (!g_web) return "{}";
    const RenderStats& s = g_web->renderer.stats();
    g_web->reply = "{\"rung\":" + std::to_string(s.quality_level) + ",\"world\":[" +
                   std::to_string(s.scene_width) + "," + std::to_string(s.scene_height) +
                   "],\"draws\":" + std::to_string(s.draw_calls) + "}";
    return g_web->reply.c_str();
}

// For the page's test: the CPU side of `count` play frames walking and turning in the current
// realm, drawing nothing, as the native frame benchmark measures it; milliseconds a frame.
extern "C" EMSCRIPTEN_KEEPALIVE double bw_time_play_frames(int count) {
    if (!g_web || !g_web->game || count <= 0) return 0.0;
    Main& game = *g_web->game;
    double start = emscripten_get_now();
    for (int i = 0; i < count; ++i) {
        game.hud->joy_vec = glm::vec2(0.3f, 0.8f);
        game.hud->look_delta = glm::vec2(1.5f, 0.0f);
        game.frame(1.0 / 60.0);
    }
    game.hud->joy_vec = glm::vec2(0.0f);
    return (emscripten_get_now() - start) / count;
}

int main() {
    g_web = new WebGame();
    WebGame& w = *g_web;
    if (!w.device.ok()) {
        bw_page_failed(w.device.error().c_str());
        return 1;
    }
    const TextRasterizer rasterise_text = [&w](const std::string& text, int size, Color color,
                                               int outline, Color outline_color) {
        return w.device.render_text(
            text, {size, platform::pack_rgba(color), outline, platform::pack_rgba(outline_color)});
    };
    // The desktop's start, which makes the game beside the renderer; the page has no threads,
    // so here the two run one after the other.
    bool renderer_ready = false;
    std::vector<PreparedLabel> start_text;
    run_beside(
        [&] {
            w.game = std::make_unique<Main>(w.device, Rng::from_entropy());
            w.game->start();
            start_text = Renderer::prepare_ui_text(w.game->hud->draw_list(),
                                                   w.device.drawable_width(), rasterise_text);
        },
        [&] { renderer_ready = w.renderer.init(&platform::WebPlatform::gl_proc, true); });
    if (!renderer_ready) {
        bw_page_failed(("renderer: " + w.renderer.error()).c_str());
        return 1;
    }
    w.renderer.start_gently();  // the page always fits its picture to the device
    w.renderer.set_text_rasterizer(rasterise_text);
    w.renderer.adopt_ui_text(std::move(start_text));
    w.runner = std::make_unique<ScriptRunner>(*w.game, w.device, w.runner_out);
    // Hiding the page may be the last thing it is told: the game saves then and there.
    w.device.on_urgent_notice([&w](const platform::InputEvent& e) { w.game->handle_input(e); });
    w.last_ms = w.device.now_ms();
    emscripten_set_main_loop(run_frame, 0, false);
    return 0;
}
