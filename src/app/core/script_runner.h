#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Main;
namespace platform {
class Platform;
}

// Plays a script against a running Main, one frame at a time. Lines:
//   frames N | event NAME ARGS... | key K down|up|press | touch F press|drag|release X Y
//   joy X Y | look DX DY | set FIELD VALUES... | world_at X Y Z | dump
//   lifecycle pause|focus_lost|close
// Blank lines and lines starting with '#' are skipped. A bad line stops the script with an error.
class ScriptRunner {
  public:
    ScriptRunner(Main& main, platform::Platform& platform, std::ostream& out);

    bool load_file(const std::string& path);
    void load_text(const std::string& text);

    // Runs commands until the script waits for frames; call once before each frame.
    // False once the script has ended (or failed).
    bool tick();
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

    // The observable state as one JSON object; events (toasts, speech, sounds, vibrations)
    // are those since the previous dump.
    nlohmann::json dump_state();

  private:
    bool _run_line(const std::vector<std::string>& words);
    bool _set_field(const std::vector<std::string>& words);
    void _fail(const std::string& message);

    Main& _main;
    platform::Platform& _platform;
    std::ostream& _out;
    std::vector<std::string> _lines;
    std::size_t _next_line = 0;
    int _frames_left = 0;
    std::vector<int> _keys_to_release;
    std::string _error;
};
