#pragma once
// A started game on the headless backend with a fresh data folder of its own, for benchmarks.
#include <filesystem>
#include <string>

#include "game/controller/main.h"
#include "platform/headless/headless_platform.h"

struct BenchGame {
    explicit BenchGame(const std::string& name)
        : dir((std::filesystem::temp_directory_path() / ("blockworld_bench_" + name)).string()),
          device((std::filesystem::remove_all(dir), dir)),
          game(device, Rng(7)) {
        game.start();
    }
    std::string dir;
    platform::HeadlessPlatform device;
    Main game;
};
