#pragma once
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Main;
namespace platform {
class Platform;
}

// Plays a script against a running Main, one frame at a time. One command a line:
//   frames N                 wait N frames
//   dt SECONDS               the frame time of the frames that follow (1/60 s until set)
//   event NAME ARGS...       an action event as the HUD raises it
//   key K down|up|press      a key (press: down now, up before the next frame)
//   touch F press|drag|release X Y   finger F at (X, Y) in window pixels
//   joy X Y | look DX DY     the joystick vector | a look drag in pixels
//   type TEXT [COMPOSING]    text input to the focused field; with COMPOSING, the IME first
//                            composes it letter by letter, as pinyin is typed, then commits TEXT
//   set FIELD VALUES...      ppos, pvel, pyaw, ppitch, health, world_time, time_auto
//   world_at [REALM] X Y Z   prints the block id there, in the current realm or the one named
//   fill [REALM] X0 Y0 Z0 X1 Y1 Z1 BLOCK [checker]   sets every cell of the box, corners
//                            included, to BLOCK (an id) as the child's edits; with checker only
//                            the cells whose x + y + z is even, the others to air
//   lifecycle pause|focus_lost|close   as the device would send it
//   save_now                 writes the pending save at once (if one is pending)
//   files                    prints the data folder's files with their sizes, as JSON
//   dump                     prints the observable state as one JSON line
//   screenshot FILE.png      runs one frame and, in a window, saves the picture it drew
// Words are split at spaces; "double quotes" keep spaces inside one word (\" and \\ within
// them stand for " and \). Blank lines and lines starting with '#' are skipped. A bad line stops
// the script with an error that names the line.
class ScriptRunner {
  public:
    static constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 60.0;

    ScriptRunner(Main& main, platform::Platform& platform, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool load_file(const std::string& path);
    void load_text(const std::string& text);

    // Runs commands until the script waits for frames; call once before each frame.
    // False once the script has ended (or failed).
    bool tick();
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    // How long the host's next frame is, in seconds.
    double frame_seconds() const { return _frame_seconds; }
    // Where the frame just drawn is to be saved, once: a host that draws takes it after the
    // frame; a headless host says it has no picture.
    std::optional<std::string> take_screenshot();

    // The observable state as one JSON object; events (toasts, speech, sounds, vibrations)
    // are those since the previous dump.
    nlohmann::json dump_state();

  private:
    using Words = std::vector<std::string>;
    using Handler = bool (ScriptRunner::*)(const Words&);
    struct Command {
        Handler run;
        std::size_t min_words;  // the command's own name included
    };
    static const std::map<std::string, Command>& _commands();

    bool _run_line(const Words& words);
    // While a child's world loads, every line but `frames`, `screenshot` and `dump` waits for
    // it, a frame at a time, as a child waits behind the loading card: what a script reads or
    // does after a switch is about the new world, on every device.
    bool _waits_for_load(const std::string& command) const;
    bool _frames(const Words& w);
    bool _dt(const Words& w);
    bool _event(const Words& w);
    bool _key(const Words& w);
    bool _touch(const Words& w);
    bool _joy(const Words& w);
    bool _look(const Words& w);
    bool _type(const Words& w);
    bool _set_field(const Words& w);
    bool _world_at(const Words& w);
    bool _fill(const Words& w);
    bool _lifecycle(const Words& w);
    bool _save_now(const Words& w);
    bool _files(const Words& w);
    bool _dump(const Words& w);
    bool _screenshot(const Words& w);
    // Always false, so a handler can `return _fail(...)`.
    bool _fail(const std::string& message);

    Main& _main;
    platform::Platform& _platform;
    std::ostream& _out;
    std::vector<std::string> _lines;
    std::size_t _next_line = 0;
    int _frames_left = 0;
    double _frame_seconds = DEFAULT_FRAME_SECONDS;
    std::vector<int> _keys_to_release;
    std::string _error;
    std::vector<std::string> _toasts;  // shown since the last dump
    std::optional<std::string> _screenshot_path;
};
