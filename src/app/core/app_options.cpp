/*
 * Holds the usage text and turns the command line into an AppOptions in one pass from left to
 * right, followed by checks of options that depend on each other. Those checks wait for the end of
 * the pass, so the order in which options were given does not matter to them. Nothing is printed
 * here: a problem is left as text in `error`, and the caller decides what to show.
 */
#include "app/core/app_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// A size without its second number, such as "1280", makes sscanf count 1 and is refused. `w` and
// `h` are written before the range is tested, so look at the result before using them.
bool parse_size(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 &&
           h <= 8192;
}

}  // namespace

const char* AppOptions::usage() {
    return "usage: blockworld [--size WxH] [--data-dir DIR] [--script FILE] [--import FILE]\n"
           "                  [--screenshot FILE.png --frames N]\n"
           "       blockworld --headless --data-dir DIR --script FILE [--size WxH] [--import "
           "FILE]\n"
           "                  [--record-audio FILE.wav] [--seed N]\n"
           "       blockworld --headless --data-dir DIR --soak MINUTES [--seed N]\n"
           "       blockworld --export-atlas FILE.png\n"
           "       blockworld --export-icons DIR\n"
           "       blockworld --export-app-icons DIR\n"
           "       blockworld --help\n"
           "\n"
           "  --size WxH           the window's size (or, headless, the screen the HUD lays out\n"
           "                       for), 64 to 8192 each way; 1280x720 unless given\n"
           "  --data-dir DIR       keep the profiles and saves in DIR instead of the user's "
           "folder\n"
           "  --script FILE        play FILE's commands (frames, event, key, touch, dump, ...)\n"
           "  --import FILE        bring in a child's world exported as FILE (.xtworld); a child\n"
           "                       of that name already listed keeps theirs, the new one is\n"
           "                       listed under a free name\n"
           "  --screenshot FILE    save the picture to FILE.png after --frames N frames and stop\n"
           "  --headless           run without a window, at a fixed frame time, for scripts\n"
           "  --record-audio FILE  headless: write the music and the effects to FILE.wav; speech\n"
           "                       goes to the platform's voice and is not in the file\n"
           "  --soak MINUTES       headless: play random input that long, checking memory\n"
           "  --seed N             the gameplay's random numbers, for a repeatable run\n"
           "  --export-atlas FILE  write the painted block textures to FILE.png\n"
           "  --export-icons DIR   write every bag icon to DIR, with icons_sheet.png\n"
           "  --export-app-icons DIR  write the web page's home-screen icons to DIR\n"
           "  --help               print this and stop\n";
}

AppOptions AppOptions::parse(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option that needs a value but stands last fails its own test and falls through to the
        // final else, which reports it as incomplete.
        bool has_value = i + 1 < argc;
        // Moves `i` on to the value, so a branch must call this exactly once; a second call would
        // swallow the next option.
        auto value = [&]() -> std::string { return has_value ? argv[++i] : ""; };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--data-dir" && has_value) {
            o.data_dir = value();
        } else if (arg == "--script" && has_value) {
            o.script_file = value();
        } else if (arg == "--import" && has_value) {
            o.import_file = value();
        } else if (arg == "--export-atlas" && has_value) {
            o.export_atlas = value();
        } else if (arg == "--export-icons" && has_value) {
            o.export_icons = value();
        } else if (arg == "--export-app-icons" && has_value) {
            o.export_app_icons = value();
        } else if (arg == "--record-audio" && has_value) {
            o.record_audio = value();
        } else if (arg == "--screenshot" && has_value) {
            o.screenshot = value();
        } else if (arg == "--frames" && has_value) {
            // Text that is no number becomes 0, which the --screenshot check after the loop
            // refuses.
            o.frames = std::atoi(value().c_str());
        } else if (arg == "--size" && has_value) {
            if (!parse_size(value(), o.width, o.height)) o.error = "bad --size, expected WxH";
        } else if (arg == "--soak" && has_value) {
            o.soak_minutes = std::atof(value().c_str());
            if (o.soak_minutes <= 0) o.error = "--soak needs a number of minutes above 0";
        } else if (arg == "--seed" && has_value) {
            // The seed is optional so that "--seed 0" is a seed of its own and differs from no
            // seed given.
            o.seed = std::strtoull(value().c_str(), nullptr, 10);
        } else {
            o.error = "unknown or incomplete option: " + std::string(arg);
        }
    }
    if (o.help) {
        o.error.clear();  // asking for help is never an error, whatever else was given
        return o;
    }
    // Each check that fails replaces the message before it: "--headless --screenshot a.png" lacks
    // both a data folder and a frame count, and reports the frame count.
    if (o.soak_minutes > 0 && !o.headless) o.error = "--soak runs only with --headless";
    if (o.headless && o.data_dir.empty()) o.error = "--headless needs --data-dir DIR";
    if (!o.screenshot.empty() && o.frames <= 0) o.error = "--screenshot needs --frames N (N > 0)";
    return o;
}
