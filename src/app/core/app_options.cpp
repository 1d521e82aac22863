#include "app/core/app_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool parse_size(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 &&
           h <= 8192;
}

}  // namespace

const char* AppOptions::usage() {
    return "usage: blockworld [--size WxH] [--data-dir DIR] [--script FILE]\n"
           "                  [--screenshot FILE.png --frames N]\n"
           "       blockworld --headless --data-dir DIR --script FILE [--record-audio FILE.wav]\n"
           "                  [--seed N]\n"
           "       blockworld --headless --data-dir DIR --soak MINUTES [--seed N]\n"
           "       blockworld --export-atlas FILE.png\n"
           "       blockworld --export-icons DIR\n"
           "       blockworld --export-app-icons DIR\n";
}

AppOptions AppOptions::parse(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool has_value = i + 1 < argc;
        auto value = [&]() -> std::string { return has_value ? argv[++i] : ""; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--data-dir" && has_value) {
            o.data_dir = value();
        } else if (arg == "--script" && has_value) {
            o.script_file = value();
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
            o.frames = std::atoi(value().c_str());
        } else if (arg == "--size" && has_value) {
            if (!parse_size(value(), o.width, o.height)) o.error = "bad --size, expected WxH";
        } else if (arg == "--soak" && has_value) {
            o.soak_minutes = std::atof(value().c_str());
            if (o.soak_minutes <= 0) o.error = "--soak needs a number of minutes above 0";
        } else if (arg == "--seed" && has_value) {
            o.seed = std::strtoull(value().c_str(), nullptr, 10);
        } else {
            o.error = "unknown or incomplete option: " + std::string(arg);
        }
    }
    if (o.soak_minutes > 0 && !o.headless) o.error = "--soak runs only with --headless";
    if (o.headless && o.data_dir.empty()) o.error = "--headless needs --data-dir DIR";
    if (!o.screenshot.empty() && o.frames <= 0) o.error = "--screenshot needs --frames N (N > 0)";
    return o;
}
