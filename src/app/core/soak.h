#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Plays the headless game with random input for a given time: touches anywhere on the screen,
// keys, every action event the HUD raises, panels opened and shut, children added and switched
// between, lifecycle saves. The resident memory is sampled once a minute; the run fails when it
// grows by more than 5 % after the warm-up (the first two minutes, while the allocator's heap
// settles). A run no longer than the warm-up checks only that the game keeps running. A crash
// ends the process, which is a failure too.
class Soak {
  public:
    static constexpr double MAX_GROWTH = 0.05;
    static constexpr double WARMUP_SECONDS = 120.0;

    struct Result {
        bool passed = false;
        long frames = 0;
        std::vector<double> resident_mb;  // at the start, then after every sample period
        std::string verdict;
    };

    Soak(std::string data_dir, std::uint64_t seed, double minutes, double sample_seconds = 60.0,
         double warmup_seconds = WARMUP_SECONDS);

    Result run(std::ostream& log);

    // Resident memory of this process in MB (from /proc/self/statm).
    static double resident_mb();

  private:
    std::string _data_dir;
    std::uint64_t _seed;
    double _minutes;
    double _sample_seconds;
    double _warmup_seconds;
};
