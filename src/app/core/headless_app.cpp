/*
 * Runs the game without a window, either from a script or as a soak test. In a scripted run the
 * runner feeds input to the device, the loop passes it to the game, and the game then plays one
 * frame. A scripted run returns 0, 2 for a script or sound file that failed, or 3 when the data
 * folder is taken.
 */
#include "app/core/headless_app.h"

#include <iostream>

#include "app/core/folder_in_use.h"
#include "app/core/script_runner.h"
#include "app/core/soak.h"
#include "game/controller/main.h"
#include "platform/headless/headless_platform.h"

int run_headless(const AppOptions& options) {
    platform::HeadlessPlatform device(options.data_dir, options.width, options.height);
    device.set_assets_dir(BW_ASSETS_DIR);
    // The lock comes before the game is made, so a second copy leaves before any game exists to
    // use the folder.
    if (!device.store().lock()) {
        std::cerr << "blockworld: " << folder_in_use::log_line(options.data_dir) << "\n";
        for (const std::string& line : folder_in_use::lines()) std::cout << line << "\n";
        return 3;
    }
    Main game(device, options.seed ? Rng(*options.seed) : Rng::from_entropy());
    ScriptRunner runner(game, device, std::cout);
    if (!options.script_file.empty() && !runner.load_file(options.script_file)) {
        std::cerr << runner.error() << "\n";
        return 2;
    }
    if (!options.record_audio.empty()) device.set_audio_recording(true);
    if (!options.import_file.empty())
        device.bring_in_file(
            platform::read_incoming_file(options.import_file, platform::IncomingFile::MAX_BYTES));
    game.start();
    // The tick goes first so that its input reaches the game in the same turn. The clock and the
    // frame advance by the same time: 1/60 s is about 16.7 ms.
    while (runner.tick()) {
        double seconds = runner.frame_seconds();
        device.advance_ms(seconds * 1000.0);
        for (const platform::InputEvent& e : device.poll_events()) game.handle_input(e);
        game.frame(seconds);
        if (std::optional<std::string> shot = runner.take_screenshot())
            std::cerr << "screenshot " << *shot << " not taken: a headless run draws nothing\n";
        if (game.quit_requested()) break;
    }
    if (runner.failed()) {
        std::cerr << runner.error() << "\n";
        return 2;
    }
    if (!options.record_audio.empty() && !device.write_wav(options.record_audio)) {
        std::cerr << "cannot write " << options.record_audio << "\n";
        return 2;
    }
    return 0;
}

int run_soak(const AppOptions& options) {
    // Drawn here, not inside the soak, so that the seed is printed and a failed run can be
    // repeated with --seed.
    std::uint64_t seed = options.seed ? *options.seed : Rng::from_entropy().randi();
    std::cout << "soak: " << options.soak_minutes << " min, seed " << seed << std::endl;
    Soak::Result result = Soak(options.data_dir, seed, options.soak_minutes).run(std::cout);
    std::cout << (result.passed ? "soak passed: " : "soak FAILED: ") << result.verdict << "\n";
    return result.passed ? 0 : 1;
}
