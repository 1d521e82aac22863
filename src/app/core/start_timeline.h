#pragma once
// When each step of the start ran, for the developer switch BLOCKWORLD_FPS: the window, the
// renderer, the game and the first frame, each with the thread it ran on, so one sees which of
// the steps that run side by side the first frame waited for. Steps may be added from two threads.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StartTimeline {
  public:
    // Seconds since the program was loaded (a clock read before main runs).
    static double seconds_since_start();

    // Times one step from its construction to the end of its scope.
    class Step {
      public:
        Step(StartTimeline& timeline, std::string name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

      private:
        StartTimeline& _timeline;
        std::string _name;
        double _from;
    };

    // The thread that makes the timeline counts as the main one.
    StartTimeline() : _main_thread(std::this_thread::get_id()) {}

    void add(std::string name, double from_seconds, double to_seconds);
    // One line a step, in the order they began: "  0.012 -> 0.104 s  (0.092 s)  main    window".
    std::string report() const;

  private:
    struct Entry {
        std::string name;
        double from = 0.0, to = 0.0;
        bool main_thread = true;
    };

    std::thread::id _main_thread;
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};
