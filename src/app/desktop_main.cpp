// The desktop game: one SDL window, the GLES renderer and Main, in one loop of events → game
// frame → render → swap.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>

#include "app/core/app_options.h"
#include "app/core/folder_in_use.h"
#include "app/core/fps_meter.h"
#include "app/core/run_beside.h"
#include "app/core/script_runner.h"
#include "app/core/start_timeline.h"
#include "engine/renderer/renderer.h"
#include "game/controller/main.h"
#include "platform/sdl/sdl_platform.h"

namespace {

platform::SdlPlatform::Options platform_options(const AppOptions& options, bool scripted) {
    platform::SdlPlatform::Options o;
    o.width = options.width;
    o.height = options.height;
    o.data_dir = options.data_dir;
#ifdef BW_ASSETS_DIR
    o.assets_dir = BW_ASSETS_DIR;
#endif
    o.fixed_clock = scripted;
    // For trying the desktop GL 3.3 fallback on a driver that also offers ES.
    const char* gl = std::getenv("BLOCKWORLD_GL");
    o.desktop_gl = gl && std::string(gl) == "desktop";
    return o;
}

// BLOCKWORLD_FRAMES=FILE: every frame's wall-clock time, one line a frame ("frame ms"), so the
// worst frame of a save, a switch or a start can be read afterwards.
std::ofstream open_frame_log() {
    const char* path = std::getenv("BLOCKWORLD_FRAMES");
    std::ofstream log;
    if (path && *path) log.open(path, std::ios::trunc);
    if (path && *path && !log)
        std::cerr << "blockworld: cannot write the frame log " << path << "\n";
    return log;
}

// The window of a second copy of the game: the lines of folder_in_use centred on a calm sky,
// until it is closed (or, for a picture, for the frames asked for). Nothing is written.
int show_folder_in_use(platform::SdlPlatform& device, const AppOptions& options) {
    device.log(folder_in_use::log_line(device.store().dir()));
    device.text().open();
    Renderer renderer;
    if (!device.open_window() ||
        !renderer.init(&platform::SdlPlatform::gl_proc, device.is_gles())) {
        std::cerr << (device.ok() ? "renderer: " + renderer.error() : device.error()) << "\n";
        return 3;
    }
    renderer.set_text_rasterizer([&device](const std::string& text, int size, Color color,
                                           int outline, Color outline_color) {
        return device.render_text(
            text, {size, platform::pack_rgba(color), outline, platform::pack_rgba(outline_color)});
    });
    Scene sky;
    for (int frame = 1;; ++frame) {
        for (const platform::InputEvent& e : device.poll_events())
            if (e.kind == platform::InputEvent::Kind::CloseRequested) return 3;
        glm::vec2 size(device.screen_width(), device.screen_height());
        ui::DrawList list;
        list.size = size;
        const std::vector<std::string>& lines = folder_in_use::lines();
        float y = size.y * 0.5f - 40.0f * static_cast<float>(lines.size()) * 0.5f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bool heading = i < folder_in_use::HEADING_LINES;
            ui::TextCmd text;
            text.font.outline = 2;
            text.font.outline_color = Color(0.1f, 0.2f, 0.35f, 1.0f);
            text.text = lines[i];
            auto measure = [&](int px) {
                return device.measure_text(text.text, {px, 0xffffffff, text.font.outline, 0});
            };
            // Each line fits the window, an upright phone's too.
            int px = heading ? 30 : 22;
            float fits = size.x * 0.92f / static_cast<float>(std::max(1, measure(px).width));
            text.font.size =
                std::max(10, static_cast<int>(static_cast<float>(px) * std::min(1.0f, fits)));
            platform::TextMetrics m = measure(text.font.size);
            text.pos = glm::vec2((size.x - static_cast<float>(m.width)) * 0.5f, y);
            y += static_cast<float>(m.height) +
                 (i + 1 == folder_in_use::HEADING_LINES ? 24.0f : 8.0f);
            list.commands.push_back({text, std::nullopt});
        }
        renderer.render(sky, device.drawable_width(), device.drawable_height());
        renderer.render_ui(list);
        if (!options.screenshot.empty() && frame >= std::max(1, options.frames)) {
            bool written = renderer.read_pixels().write_png(options.screenshot);
            if (!written) std::cerr << "cannot write " << options.screenshot << "\n";
            return 3;
        }
        device.swap_window();
    }
}

}  // namespace

int run_desktop(const AppOptions& options) {
    StartTimeline timeline;
    bool scripted = !options.script_file.empty() || !options.screenshot.empty();
    double device_from = StartTimeline::seconds_since_start();
    platform::SdlPlatform device(platform_options(options, scripted));
    timeline.add("device: storage, clock, rumble", device_from,
                 StartTimeline::seconds_since_start());
    // One game per data folder: two writing the same files would lose one child's play.
    if (!device.store().lock()) return show_folder_in_use(device, options);
    if (!options.import_file.empty())
        device.bring_in_file(
            platform::read_incoming_file(options.import_file, platform::IncomingFile::MAX_BYTES));
    const TextRasterizer rasterise_text = [&device](const std::string& text, int size, Color color,
                                                    int outline, Color outline_color) {
        return device.render_text(
            text, {size, platform::pack_rgba(color), outline, platform::pack_rgba(outline_color)});
    };

    // The signs in the world are rasterised on a thread of the renderer's own, with fonts of
    // their own and in the time the frames leave, so a sign of a new place never holds up a
    // frame.
    platform::SdlText sign_text;
    Renderer renderer;
    // Pictures of scripted runs stay the same on every machine; play fits the device, and so do
    // scripted runs with BLOCKWORLD_FIT (for measuring the frame rate). BLOCKWORLD_QUALITY=N
    // holds the picture at one rung of the quality ladder.
    bool fit = !scripted || std::getenv("BLOCKWORLD_FIT") != nullptr;
    if (const char* rung = std::getenv("BLOCKWORLD_QUALITY")) renderer.pin_quality(std::atoi(rung));
    if (fit) renderer.start_gently();
    bool renderer_ready = false;
    std::unique_ptr<Main> game;
    std::vector<PreparedLabel> start_text;
    // The game needs no window: it is made, its start screen laid out and its text rasterised
    // beside this thread, which meanwhile opens the window and the GL context, then builds the
    // renderer's programs and draws the first frame's passes once while the sound opens beside
    // it. No GL is called beside it, and the game is used here only after.
    run_beside(
        [&] {
            {
                StartTimeline::Step step(timeline, "fonts");
                device.text().open();
                sign_text.open();  // handed to the signs' thread once the start has joined
            }
            {
                StartTimeline::Step step(timeline, "game: world, profile, interface");
                game = std::make_unique<Main>(
                    device, options.seed ? Rng(*options.seed) : Rng::from_entropy());
                game->start();
            }
            std::optional<StartTimeline::Step> step;
            step.emplace(timeline, "start screen laid out");
            const ui::DrawList& start_screen = game->hud->draw_list();
            step.emplace(timeline, "start screen's text");
            // Drawn as many pixels across as the window is asked to be; a high-density screen
            // draws more, and its text is then rasterised at its first draw instead.
            start_text = Renderer::prepare_ui_text(start_screen, options.width, rasterise_text);
        },
        [&] {
            {
                StartTimeline::Step step(timeline, "window and GL context");
                if (!device.open_window()) return;
            }
            run_beside(
                [&] {
                    StartTimeline::Step step(timeline, "sound and speech");
                    device.open_sound();
                },
                [&] {
                    {
                        StartTimeline::Step step(timeline, "renderer's programs");
                        renderer_ready =
                            renderer.init(&platform::SdlPlatform::gl_proc, device.is_gles());
                    }
                    if (!renderer_ready) return;
                    StartTimeline::Step step(timeline, "the first frame's passes");
                    renderer.set_pixel_density(device.display_scale());
                    renderer.prepare_first_frame(device.drawable_width(), device.drawable_height());
                });
        });
    if (!device.ok()) {
        std::cerr << device.error() << "\n";
        return 1;
    }
    if (!renderer_ready) {
        std::cerr << "renderer: " << renderer.error() << "\n";
        return 1;
    }
    renderer.set_text_rasterizer(rasterise_text);
    if (fit)
        renderer.rasterise_world_labels_beside([&sign_text](const std::string& text, int size,
                                                            Color color, int outline,
                                                            Color outline_color) {
            static thread_local const bool yielding =
                (platform::SdlPlatform::yield_to_the_frames(), true);
            (void)yielding;
            return sign_text.render(text, {size, platform::pack_rgba(color), outline,
                                           platform::pack_rgba(outline_color)});
        });
    renderer.adopt_ui_text(std::move(start_text));

    ScriptRunner runner(*game, device, std::cout);
    bool script_running = !options.script_file.empty();
    if (script_running && !runner.load_file(options.script_file)) {
        std::cerr << runner.error() << "\n";
        return 2;
    }

    FpsMeter fps;
    std::ofstream frame_log = open_frame_log();
    frame_log << std::fixed << std::setprecision(2);
    bool show_fps = std::getenv("BLOCKWORLD_FPS") != nullptr;
    renderer.pass_clock().enable(show_fps && std::getenv("BLOCKWORLD_PASSES") != nullptr);
    double last_ms = device.now_ms();
    double last_wall_ms = device.wall_ms();
    int frames = 0;
    // The first frame's steps join the start's timeline.
    bool timing_first_frame = show_fps;
    double step_from = StartTimeline::seconds_since_start();
    auto first_frame_step = [&](const char* name) {
        if (!timing_first_frame) return;
        double now = StartTimeline::seconds_since_start();
        timeline.add(name, step_from, now);
        step_from = now;
    };
    while (true) {
        if (script_running) script_running = runner.tick();
        if (runner.failed()) {
            std::cerr << runner.error() << "\n";
            return 2;
        }
        // Scripted and pictured runs step the game exactly like the headless runner, so the same
        // script shows the same scene.
        double fixed_seconds = runner.frame_seconds();
        if (scripted) device.advance_clock(fixed_seconds * 1000.0);
        // A close is the game's to grant: it waits while unsaved play is still being written.
        for (const platform::InputEvent& e : device.poll_events()) game->handle_input(e);
        double now_ms = device.now_ms();
        game->set_far_chunks_coarse(renderer.quality().rung().coarse_far());
        game->frame(scripted ? fixed_seconds : (now_ms - last_ms) / 1000.0);
        last_ms = now_ms;
        first_frame_step("first frame: the game's frame");
        renderer.set_pixel_density(device.display_scale());
        renderer.render(game->scene, device.drawable_width(), device.drawable_height());
        first_frame_step("first frame: the world");
        renderer.render_ui(game->hud->draw_list());
        first_frame_step("first frame: the interface");
        ++frames;
        if (std::optional<std::string> shot = runner.take_screenshot()) {
            if (!renderer.read_pixels().write_png(*shot)) {
                std::cerr << "cannot write " << *shot << "\n";
                return 1;
            }
        }
        if (!options.screenshot.empty() && frames >= std::max(1, options.frames)) {
            if (!renderer.read_pixels().write_png(options.screenshot)) {
                std::cerr << "cannot write " << options.screenshot << "\n";
                return 1;
            }
            return 0;
        }
        device.swap_window();
        renderer.pass_clock().mark(PassClock::PRESENT);
        first_frame_step("first frame: present");
        if (timing_first_frame) {
            timing_first_frame = false;
            std::cout << std::fixed << std::setprecision(3) << "first frame shown "
                      << StartTimeline::seconds_since_start() << " s after start\n"
                      << timeline.report() << std::flush;
            // With BLOCKWORLD_PASSES, where the first frame's drawing went.
            if (renderer.pass_clock().enabled())
                std::cout << "first frame " << renderer.pass_clock().report() << std::endl;
        }
        double wall_ms = device.wall_ms();
        if (std::optional<double> rate = show_fps ? fps.tick(wall_ms) : std::nullopt) {
            const RenderStats& stats = renderer.stats();
            std::cout << std::fixed << std::setprecision(1) << *rate << " fps, " << stats.draw_calls
                      << " draw calls, " << stats.shadow_cascades << " shadow cascades of "
                      << stats.shadow_size << ", quality " << stats.quality_level << " at "
                      << stats.scene_width << "x" << stats.scene_height << std::endl;
            if (renderer.pass_clock().enabled())
                std::cout << renderer.pass_clock().report() << std::endl;
        }
        if (frame_log.is_open()) frame_log << frames << ' ' << wall_ms - last_wall_ms << '\n';
        if (fit) renderer.note_frame_time((wall_ms - last_wall_ms) / 1000.0);
        last_wall_ms = wall_ms;
        if (game->quit_requested()) return 0;
        if (!options.script_file.empty() && !script_running && options.screenshot.empty()) return 0;
    }
}
