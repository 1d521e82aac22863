#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Plays the headless game with random input for a given time: touches anywhere on the screen,
// keys, every action event the HUD raises, panels opened and shut, children added and switched
// between, lifecycle saves. The resident memory is sampled once a minute; the run fails when it
// grows by more than 5 % after the warm-up (the first two minutes, or the first half of a shorter
// run). A crash ends the process, which is a failure too.
class Soak {
  public:
    static constexpr double MAX_GROWTH = 0.05;
    static constexpr double WARMUP_MINUTES = 2.0;

    struct Result {
        bool passed = false;
        long frames = 0;
        std::vector<double> resident_mb;  // at the start, then after every sample period
        std::string verdict;
    };

    Soak(std::string data_dir, std::uint64_t seed, double minutes, double sample_seconds = 60.0);

    Result run(std::ostream& log);

    // The first sample counted as the baseline for the growth check.
    static std::size_t warmup_samples(double minutes, double sample_seconds);
    // Resident memory of this process in MB (from /proc/self/statm).
    static double resident_mb();

  private:
    std::string _data_dir;
    std::uint64_t _seed;
    double _minutes;
    double _sample_seconds;
};
