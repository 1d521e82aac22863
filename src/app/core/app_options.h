#pragma once
#include <optional>
#include <string>

// Command-line options shared by every way of starting the game.
struct AppOptions {
    bool help = false;  // print the usage and stop
    bool headless = false;
    std::string data_dir;  // empty: the platform's per-user directory
    std::string script_file;
    std::string import_file;   // a carried world to bring in at start (a second child on a clash)
    std::string export_atlas;  // write the block atlas PNG and exit
    std::string export_icons;  // write every item icon into this folder and exit
    std::string export_app_icons;  // write the web page's home-screen icons here and exit
    std::string record_audio;      // headless: write the mixed sound of the run as WAV
    std::string screenshot;        // desktop: save the framebuffer after `frames` frames and exit
    int frames = 0;
    double soak_minutes = 0;  // headless: play random input this long (see soak.h)
    int width = 1280, height = 720;
    std::optional<std::uint64_t> seed;  // gameplay randomness, for repeatable runs
    std::string error;                  // set when the command line could not be read

    static AppOptions parse(int argc, char** argv);
    static const char* usage();
};

// The desktop build's window and main loop (desktop_main.cpp).
int run_desktop(const AppOptions& options);
