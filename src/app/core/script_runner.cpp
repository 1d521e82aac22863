/*
 * Plays a text script against a running game. Each tick runs lines until one asks for frames, so
 * all the lines before it act ahead of the same frame. Keys, touches, typing and lifecycle notices
 * go through the platform as events, while the other commands read or change the game directly. A
 * command that fails records its message through _fail and returns false, which ends the script.
 * Toasts are gathered as the game shows them and leave with the next dump.
 */
#include "app/core/script_runner.h"

// Sections:
//   Reading a line        keys by name, numbers, words and quotes, the events a line makes
//   Loading and stepping  a script from a file or text, one line a tick, failures naming the line
//   The commands          one function per command word
//   The dump              the observable state and the toasts since the last dump

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/core/state_dump.h"
#include "engine/utf8.h"
#include "game/controller/main.h"
#include "game/hud/hud.h"
#include "game/world/blocks.h"
#include "platform/platform.h"

using json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Reading a line

namespace {

using platform::Key;
using Kind = platform::InputEvent::Kind;

// The names are in capitals because _key raises the script's word to capitals before looking it
// up.
const std::map<std::string, Key>& key_names() {
    static const std::map<std::string, Key> names = {
        {"W", Key::W},         {"A", Key::A},
        {"S", Key::S},         {"D", Key::D},
        {"UP", Key::Up},       {"DOWN", Key::Down},
        {"LEFT", Key::Left},   {"RIGHT", Key::Right},
        {"SPACE", Key::Space}, {"SHIFT", Key::Shift},
        {"F", Key::F},         {"H", Key::H},
        {"C", Key::C},         {"V", Key::V},
        {"N", Key::N},         {"B", Key::B},
        {"E", Key::E},         {"M", Key::M},
        {"F5", Key::F5},       {"ESCAPE", Key::Escape},
        {"ENTER", Key::Enter}, {"BACKSPACE", Key::Backspace},
        {"TAB", Key::Tab},
    };
    return names;
}

// The whole word must be a number: "1.5x" stops before its end and an empty word never starts. The
// finite test also refuses "nan", "inf" and values too large for a float. `out` is written even
// when the answer is false.
bool parse_float(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str() && std::isfinite(out);
}

bool parse_double(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str() && std::isfinite(out);
}

// The limit of a thousand million either way fits an int, and strtol's clamped result for an
// overflowing number lies outside it, so that is refused too. `out` changes only on success.
bool parse_int(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || end == text.c_str() || v < -1000000000L || v > 1000000000L)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Words split at blanks; a double-quoted stretch is one word with its blanks kept. False on a
// quote that is never closed.
bool split_words(const std::string& line, std::vector<std::string>& words) {
    std::string word;
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes only a quote or another backslash; before any
            // other letter it stays as it is, so "a\b" keeps all three characters.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                word += line[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // Opening a quote already counts as a word, so "" gives an empty word instead of none.
            // A quote may also open in the middle: ab"c d"e is the single word abc de.
            quoted = in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The carriage return counts as a blank, so scripts with Windows line ends split the
            // same way.
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return !quoted;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

platform::InputEvent key_event(Key key, bool down) {
    platform::InputEvent e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.key = key;
    return e;
}

platform::InputEvent text_event(Kind kind, std::string text) {
    platform::InputEvent e;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

// The grid of the realm with this id, or null.
WorldData* realm_grid(Main& m, const std::string& id) {
    std::optional<Realm> realm = realm_from_id(id);
    return realm ? &m.grid(*realm) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading and stepping

ScriptRunner::ScriptRunner(Main& main, platform::Platform& platform, std::ostream& out)
    : _main(main), _platform(platform), _out(out) {
    // The hook holds `this`, and the destructor clears it. The game must therefore outlive the
    // runner, and a second runner on the same game would take the toasts from the first.
    _main.on_toast = [this](const std::string& toast) { _toasts.push_back(toast); };
}

ScriptRunner::~ScriptRunner() {
    _main.on_toast = nullptr;
}

const std::map<std::string, ScriptRunner::Command>& ScriptRunner::_commands() {
    // The number is the fewest words a line may have, the command itself included: "key W down" is
    // 3. _run_line checks it first, so a command may read that many words without testing the
    // size.
    static const std::map<std::string, Command> commands = {
        {"frames", {&ScriptRunner::_frames, 2}},
        {"dt", {&ScriptRunner::_dt, 2}},
        {"event", {&ScriptRunner::_event, 2}},
        {"key", {&ScriptRunner::_key, 3}},
        {"touch", {&ScriptRunner::_touch, 5}},
        {"joy", {&ScriptRunner::_joy, 3}},
        {"look", {&ScriptRunner::_look, 3}},
        {"type", {&ScriptRunner::_type, 2}},
        {"set", {&ScriptRunner::_set_field, 3}},
        {"world_at", {&ScriptRunner::_world_at, 4}},
        {"fill", {&ScriptRunner::_fill, 8}},
        {"lifecycle", {&ScriptRunner::_lifecycle, 2}},
        {"save_now", {&ScriptRunner::_save_now, 1}},
        {"files", {&ScriptRunner::_files, 1}},
        {"dump", {&ScriptRunner::_dump, 1}},
        {"screenshot", {&ScriptRunner::_screenshot, 2}},
    };
    return commands;
}

bool ScriptRunner::load_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return _fail("cannot read script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    load_text(text.str());
    return true;
}

void ScriptRunner::load_text(const std::string& text) {
    std::istringstream in(text);
    // Lines are added to those already loaded, so texts loaded one after another play in that
    // order.
    for (std::string line; std::getline(in, line);) _lines.push_back(line);
}

bool ScriptRunner::_fail(const std::string& message) {
    // tick has already moved `_next_line` past the line being run, so the index serves as a line
    // number counted from 1: a failure in the first line says 1.
    _error = "script line " + std::to_string(_next_line) + ": " + message;
    return false;
}

bool ScriptRunner::tick() {
    // Keys sent with "press" come up at the start of the next tick, after the game has had a frame
    // with them down. This stands before the frame countdown, so "key W press" followed by "frames
    // 10" holds W for one frame, not ten.
    for (int key : _keys_to_release) {
        _platform.inject_key(static_cast<Key>(key), false);
        _platform.inject_event(key_event(static_cast<Key>(key), false));
    }
    _keys_to_release.clear();
    if (failed()) return false;
    // With "frames 3" the tick that reads the line uses up the first frame, two more ticks end
    // here, and the fourth reads the next line. "frames 0" goes straight on to the next line
    // within the same tick.
    if (_frames_left > 0) {
        --_frames_left;
        return true;
    }
    while (_next_line < _lines.size()) {
        const std::string& line = _lines[_next_line++];
        Words words;
        if (!split_words(line, words)) return _fail("a quote is never closed");
        // A comment must start the line; a # further along is an ordinary word.
        if (words.empty() || words[0][0] == '#') continue;
        if (_waits_for_load(words[0])) {
            --_next_line;  // the line runs once the new world is in
            return true;
        }
        if (!_run_line(words)) return false;
        if (_frames_left > 0) {
            --_frames_left;
            return true;
        }
    }
    // The end of the script and a failure both return false, so the caller asks failed() which it
    // was.
    return false;
}

bool ScriptRunner::_waits_for_load(const std::string& command) const {
    // These three still run while a child's world loads, so a script can let time pass and watch
    // the loading. Any other command would act on a game whose world is about to change.
    return !_main.loading_child().empty() && command != "frames" && command != "screenshot" &&
           command != "dump";
}

bool ScriptRunner::_run_line(const Words& w) {
    auto it = _commands().find(w[0]);
    if (it == _commands().end()) return _fail("unknown command " + w[0]);
    const Command& command = it->second;
    if (w.size() < command.min_words)
        return _fail("'" + w[0] + "' needs " + std::to_string(command.min_words - 1) +
                     " argument(s)");
    return (this->*command.run)(w);
}

// ---------------------------------------------------------------------------------------------
// The commands

bool ScriptRunner::_screenshot(const Words& w) {
    _screenshot_path = w[1];
    _frames_left = 1;  // the picture is of the next frame, drawn before the script goes on
    return true;
}

std::optional<std::string> ScriptRunner::take_screenshot() {
    // Taking the path also clears it, so a caller asking after every frame gets each request once.
    return std::exchange(_screenshot_path, std::nullopt);
}

bool ScriptRunner::_frames(const Words& w) {
    int n = 0;
    if (!parse_int(w[1], n) || n < 0) return _fail("bad frame count");
    _frames_left = n;
    return true;
}

bool ScriptRunner::_dt(const Words& w) {
    double seconds = 0;
    if (!parse_double(w[1], seconds) || seconds <= 0.0 || seconds > 1.0)
        return _fail("dt takes seconds above 0, at most 1");
    _frame_seconds = seconds;
    return true;
}

bool ScriptRunner::_event(const Words& w) {
    // Everything after the action's name is passed on as its arguments; with two words the list is
    // empty.
    _main.handle_action(w[1], Words(w.begin() + 2, w.end()));
    return true;
}

bool ScriptRunner::_key(const Words& w) {
    auto it = key_names().find(upper(w[1]));
    if (it == key_names().end()) return _fail("unknown key " + w[1]);
    if (w[2] != "down" && w[2] != "press" && w[2] != "up")
        return _fail("key action must be down, up or press");
    // "down" and "press" begin alike; only "press" also books the release for the next tick.
    bool down = w[2] != "up";
    _platform.inject_key(it->second, down);
    _platform.inject_event(key_event(it->second, down));
    if (w[2] == "press") _keys_to_release.push_back(static_cast<int>(it->second));
    return true;
}

bool ScriptRunner::_touch(const Words& w) {
    static const std::map<std::string, Kind> actions = {
        {"press", Kind::TouchPress}, {"drag", Kind::TouchDrag}, {"release", Kind::TouchRelease}};
    platform::InputEvent e;
    if (!parse_int(w[1], e.finger) || !parse_float(w[3], e.x) || !parse_float(w[4], e.y))
        return _fail("bad touch arguments");
    auto it = actions.find(w[2]);
    if (it == actions.end()) return _fail("touch action must be press, drag or release");
    e.kind = it->second;
    _platform.inject_event(e);
    return true;
}

bool ScriptRunner::_joy(const Words& w) {
    float x = 0, y = 0;
    if (!parse_float(w[1], x) || !parse_float(w[2], y)) return _fail("bad joy arguments");
    _main.hud->joy_vec = glm::vec2(x, y);
    return true;
}

bool ScriptRunner::_look(const Words& w) {
    float x = 0, y = 0;
    if (!parse_float(w[1], x) || !parse_float(w[2], y)) return _fail("bad look arguments");
    // Added up, where joy replaces its value: "look 3 0" and "look 2 1" before the same frame turn
    // by 5 and 1.
    _main.hud->look_delta += glm::vec2(x, y);
    return true;
}

bool ScriptRunner::_type(const Words& w) {
    if (w.size() > 3) return _fail("type takes TEXT and an optional COMPOSING: quote spaces");
    if (w.size() == 3) {
        // Imitates an input method: composing "ni" sends "n", then "ni", then an empty text that
        // ends the composition, and only then the finished TEXT. Cutting by decoded letters keeps
        // a character of several bytes whole.
        std::vector<char32_t> letters = utf8::decode(w[2]);
        for (std::size_t n = 1; n <= letters.size(); ++n)
            _platform.inject_event(text_event(
                Kind::TextEditing,
                utf8::encode(std::vector<char32_t>(letters.begin(), letters.begin() + n))));
        _platform.inject_event(text_event(Kind::TextEditing, ""));
    }
    _platform.inject_event(text_event(Kind::TextInput, w[1]));
    return true;
}

bool ScriptRunner::_set_field(const Words& w) {
    const std::string& field = w[1];
    // Handled before the numbers are read because its value may be a word; anything but "true" or
    // "1" turns it off.
    if (field == "time_auto") {
        _main.time_auto = w[2] == "true" || w[2] == "1";
        return true;
    }
    std::vector<float> v;
    for (std::size_t i = 2; i < w.size(); ++i) {
        float f = 0;
        if (!parse_float(w[i], f)) return _fail("bad number " + w[i]);
        v.push_back(f);
    }
    auto need_values = [&](std::size_t n) {
        // _fail returns false, so a wrong count records the message and gives false in one
        // expression: "set ppos 1 2" has 2 values where 3 are needed.
        return v.size() == n || _fail("set " + field + " takes " + std::to_string(n) + " value(s)");
    };
    if (field == "ppos" || field == "pvel") {
        if (!need_values(3)) return false;
        (field == "ppos" ? _main.motion.state.feet : _main.motion.state.velocity) =
            glm::vec3(v[0], v[1], v[2]);
    } else if (field == "pyaw" || field == "ppitch" || field == "world_time") {
        if (!need_values(1)) return false;
        if (field == "pyaw") _main.motion.state.yaw = v[0];
        if (field == "ppitch") _main.ppitch = v[0];
        // Only the part within one day is kept: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        if (field == "world_time") _main.world_time = v[0] - std::floor(v[0]);
    } else if (field == "health") {
        if (!need_values(1)) return false;
        // Held to the hearts before it becomes a whole number: no value leaves an int's range.
        _main.health = static_cast<int>(std::clamp(v[0], 0.0f, 10.0f));
    } else {
        return _fail("unknown field " + field);
    }
    return true;
}

bool ScriptRunner::_world_at(const Words& w) {
    // The number of words tells whether a realm was named: four words mean the current world, five
    // a realm before the coordinates.
    bool named = w.size() == 5;
    if (w.size() > 5) return _fail("world_at takes [REALM] X Y Z");
    const WorldData* grid = named ? realm_grid(_main, w[1]) : _main.world;
    if (!grid) return _fail("unknown realm " + w[1]);
    int x = 0, y = 0, z = 0;
    std::size_t first = named ? 2 : 1;
    if (!parse_int(w[first], x) || !parse_int(w[first + 1], y) || !parse_int(w[first + 2], z))
        return _fail("bad world_at arguments");
    _out << grid->get_block(x, y, z) << "\n";
    return true;
}

bool ScriptRunner::_fill(const Words& w) {
    int number = 0;
    // Here the word count cannot tell: a named realm and a trailing "checker" both make nine
    // words. A first argument that is no number is taken as the realm.
    bool named = !parse_int(w[1], number);
    WorldData* grid = named ? realm_grid(_main, w[1]) : _main.world;
    if (!grid) return _fail("unknown realm " + w[1]);
    std::size_t first = named ? 2 : 1;
    bool checker = w.size() == first + 8 && w[first + 7] == "checker";
    // This exact count also guards the reads below: a named realm with one number missing passes
    // the command table's minimum of 8 words but stops here.
    if (w.size() != first + 7 + (checker ? 1 : 0))
        return _fail("fill takes [REALM] X0 Y0 Z0 X1 Y1 Z1 BLOCK [checker]");
    int v[7];
    for (int i = 0; i < 7; ++i)
        if (!parse_int(w[first + i], v[i])) return _fail("bad fill arguments");
    if (!Blocks::has_def(v[6])) return _fail("no block " + w[first + 6]);
    // Clamped to the grid, so a box of any size costs at most the grid's cells.
    auto range = [](int a, int b, int size) {
        // The corners may come in either order, and a box wholly outside becomes an empty range.
        // With a size of 16, 3 and -4 give 0 to 3, -5 and -2 give 0 to -1, and 20 and 30 give 16
        // to 15, so the last two run no loop.
        return std::pair{std::clamp(std::min(a, b), 0, size),
                         std::clamp(std::max(a, b), -1, size - 1)};
    };
    auto [x0, x1] = range(v[0], v[3], WorldData::W);
    auto [y0, y1] = range(v[1], v[4], WorldData::H);
    auto [z0, z1] = range(v[2], v[5], WorldData::W);
    // A checker fill writes air into the cells whose coordinates add up to an odd number, so what
    // stood there is cleared. Using the grid's own coordinates makes neighbouring checker boxes
    // join without a seam.
    for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid->set_block(x, y, z, !checker || (x + y + z) % 2 == 0 ? v[6] : Blocks::AIR);
    // Saved as a child's building is: after the usual quiet spell.
    _main.save_dirty = true;
    _main.save_timer = Main::SAVE_DELAY;
    return true;
}

bool ScriptRunner::_lifecycle(const Words& w) {
    static const std::map<std::string, Kind> notices = {
        {"pause", Kind::Paused}, {"focus_lost", Kind::FocusLost}, {"close", Kind::CloseRequested}};
    auto it = notices.find(w[1]);
    if (it == notices.end()) return _fail("lifecycle takes pause, focus_lost or close");
    platform::InputEvent e;
    e.kind = it->second;
    // Queued like other input, so the game meets the notice when the loop next hands it events,
    // not during this line.
    _platform.inject_event(e);
    return true;
}

// A write that fails leaves `save_dirty` set in the dump, as it does in play, so a script can
// look at what the game does about it.
bool ScriptRunner::_save_now(const Words&) {
    if (_main.save_dirty) _main.save_now();
    return true;
}

bool ScriptRunner::_files(const Words&) {
    json files = json::array();
    for (const platform::FileEntry& f : _platform.store().list())
        files.push_back({{"name", f.name}, {"size", f.size}});
    // The replace handler puts a substitute character for bytes that are not valid UTF-8; the
    // default one would throw on such a file name.
    _out << json{{"files", files}}.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    return true;
}

bool ScriptRunner::_dump(const Words&) {
    // Flushed at once: a run that is killed later still leaves every dump it made.
    _out << dump_state().dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The dump

json ScriptRunner::dump_state() {
    json d = take_state_dump(_main);
    // The exchange leaves the list empty, so a toast appears in one dump only and a dump shows
    // just those since the last.
    d["toasts"] = std::exchange(_toasts, {});
    return d;
}
