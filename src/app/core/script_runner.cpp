#include "app/core/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "platform/platform.h"

using json = nlohmann::json;

namespace {

using platform::Key;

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

bool parse_float(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && end != text.c_str() && std::isfinite(out);
}

bool parse_int(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || end == text.c_str() || v < -1000000000L || v > 1000000000L)
        return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

template <typename T>
std::vector<T> take(std::vector<T>& log) {
    std::vector<T> out;
    out.swap(log);
    return out;
}

json vec3_json(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

std::string html(Color c) {
    char text[8];
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

json sky_json(const SkyState& sky) {
    return {{"top", html(sky.top)},
            {"horizon", html(sky.horizon)},
            {"ground_horizon", html(sky.ground_horizon)},
            {"ground_bottom", html(sky.ground_bottom)},
            {"fog_color", html(sky.fog_color)},
            {"fog_range", {sky.fog_begin, sky.fog_end}},
            {"sun_energy", sky.sun_energy}};
}

json ray_hit_json(const RayHit& h) {
    if (!h.hit) return {{"hit", false}};
    return {{"hit", true},
            {"pos", json::array({h.pos.x, h.pos.y, h.pos.z})},
            {"nor", json::array({h.nor.x, h.nor.y, h.nor.z})},
            {"id", h.id}};
}

platform::InputEvent key_event(Key key, bool down) {
    platform::InputEvent e;
    e.kind = down ? platform::InputEvent::Kind::KeyDown : platform::InputEvent::Kind::KeyUp;
    e.key = key;
    return e;
}

}  // namespace

ScriptRunner::ScriptRunner(Main& main, platform::Platform& platform, std::ostream& out)
    : _main(main), _platform(platform), _out(out) {}

bool ScriptRunner::load_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        _fail("cannot read script " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    load_text(text.str());
    return true;
}

void ScriptRunner::load_text(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) _lines.push_back(line);
}

void ScriptRunner::_fail(const std::string& message) {
    _error = "script line " + std::to_string(_next_line) + ": " + message;
}

bool ScriptRunner::tick() {
    for (int key : _keys_to_release) {
        _platform.inject_key(static_cast<Key>(key), false);
        _platform.inject_event(key_event(static_cast<Key>(key), false));
    }
    _keys_to_release.clear();
    if (failed()) return false;
    if (_frames_left > 0) {
        --_frames_left;
        return true;
    }
    while (_next_line < _lines.size()) {
        const std::string& line = _lines[_next_line++];
        std::vector<std::string> words = split_words(line);
        if (words.empty() || words[0][0] == '#') continue;
        if (!_run_line(words)) return false;
        if (_frames_left > 0) {
            --_frames_left;
            return true;
        }
    }
    return false;
}

bool ScriptRunner::_run_line(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) {
        if (w.size() >= n) return true;
        _fail("'" + cmd + "' needs " + std::to_string(n - 1) + " argument(s)");
        return false;
    };
    if (cmd == "frames") {
        int n = 0;
        if (!need(2)) return false;
        if (!parse_int(w[1], n) || n < 0) return _fail("bad frame count"), false;
        _frames_left = n;
        return true;
    }
    if (cmd == "event") {
        if (!need(2)) return false;
        _main.handle_action(w[1], std::vector<std::string>(w.begin() + 2, w.end()));
        return true;
    }
    if (cmd == "key") {
        if (!need(3)) return false;
        auto it = key_names().find(upper(w[1]));
        if (it == key_names().end()) return _fail("unknown key " + w[1]), false;
        if (w[2] == "down" || w[2] == "press") {
            _platform.inject_key(it->second, true);
            _platform.inject_event(key_event(it->second, true));
            if (w[2] == "press") _keys_to_release.push_back(static_cast<int>(it->second));
        } else if (w[2] == "up") {
            _platform.inject_key(it->second, false);
            _platform.inject_event(key_event(it->second, false));
        } else {
            return _fail("key action must be down, up or press"), false;
        }
        return true;
    }
    if (cmd == "touch") {
        int finger = 0;
        platform::InputEvent e;
        if (!need(5)) return false;
        if (!parse_int(w[1], finger) || !parse_float(w[3], e.x) || !parse_float(w[4], e.y))
            return _fail("bad touch arguments"), false;
        using Kind = platform::InputEvent::Kind;
        if (w[2] == "press")
            e.kind = Kind::TouchPress;
        else if (w[2] == "drag")
            e.kind = Kind::TouchDrag;
        else if (w[2] == "release")
            e.kind = Kind::TouchRelease;
        else
            return _fail("touch action must be press, drag or release"), false;
        e.finger = finger;
        _platform.inject_event(e);
        return true;
    }
    if (cmd == "joy" || cmd == "look") {
        float x = 0, y = 0;
        if (!need(3)) return false;
        if (!parse_float(w[1], x) || !parse_float(w[2], y))
            return _fail("bad " + cmd + " arguments"), false;
        if (cmd == "joy")
            _main.hud->joy_vec = glm::vec2(x, y);
        else
            _main.hud->look_delta += glm::vec2(x, y);
        return true;
    }
    if (cmd == "set") return need(3) && _set_field(w);
    if (cmd == "lifecycle") {
        if (!need(2)) return false;
        using Kind = platform::InputEvent::Kind;
        platform::InputEvent e;
        if (w[1] == "pause")
            e.kind = Kind::Paused;
        else if (w[1] == "focus_lost")
            e.kind = Kind::FocusLost;
        else if (w[1] == "close")
            e.kind = Kind::CloseRequested;
        else
            return _fail("lifecycle takes pause, focus_lost or close"), false;
        _platform.inject_event(e);
        return true;
    }
    if (cmd == "world_at") {
        int x = 0, y = 0, z = 0;
        if (!need(4)) return false;
        if (!parse_int(w[1], x) || !parse_int(w[2], y) || !parse_int(w[3], z))
            return _fail("bad world_at arguments"), false;
        _out << _main.world->get_block(x, y, z) << "\n";
        return true;
    }
    if (cmd == "dump") {
        _out << dump_state().dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        return true;
    }
    _fail("unknown command " + cmd);
    return false;
}

bool ScriptRunner::_set_field(const std::vector<std::string>& w) {
    const std::string& field = w[1];
    std::vector<float> v;
    for (std::size_t i = 2; i < w.size(); ++i) {
        float f = 0;
        if (field == "time_auto") break;
        if (!parse_float(w[i], f)) return _fail("bad number " + w[i]), false;
        v.push_back(f);
    }
    auto need_values = [&](std::size_t n) {
        if (v.size() == n) return true;
        _fail("set " + field + " takes " + std::to_string(n) + " value(s)");
        return false;
    };
    if (field == "ppos" || field == "pvel") {
        if (!need_values(3)) return false;
        (field == "ppos" ? _main.ppos : _main.pvel) = glm::vec3(v[0], v[1], v[2]);
    } else if (field == "pyaw" || field == "ppitch" || field == "world_time") {
        if (!need_values(1)) return false;
        if (field == "pyaw") _main.pyaw = v[0];
        if (field == "ppitch") _main.ppitch = v[0];
        if (field == "world_time") _main.world_time = v[0] - std::floor(v[0]);
    } else if (field == "health") {
        if (!need_values(1)) return false;
        _main.health = std::clamp(static_cast<int>(v[0]), 0, 10);
    } else if (field == "time_auto") {
        _main.time_auto = w[2] == "true" || w[2] == "1";
    } else {
        return _fail("unknown field " + field), false;
    }
    return true;
}

json ScriptRunner::dump_state() {
    Main& m = _main;
    json quick = json::array();
    for (int id : m.quick_slots) quick.push_back(id);
    json d = {
        {"realm", std::string(realm_id(m.realm))},
        {"ppos", vec3_json(m.ppos)},
        {"pvel", vec3_json(m.pvel)},
        {"pyaw", m.pyaw},
        {"ppitch", m.ppitch},
        {"on_ground", m.on_ground},
        {"flying", m.flying},
        {"cam_mode", m.cam_mode},
        {"in_water", m.in_water},
        {"in_lava", m.in_lava},
        {"current_hit", ray_hit_json(m.current_hit)},
        {"survival", m.survival},
        {"health", m.health},
        {"playing", m.playing},
        {"selected_item", m.selected_item},
        {"quick_slots", quick},
        {"world_time", m.world_time},
        {"is_night", m.is_night},
        {"action_label", m.action_label},
        {"status_line", m.status_line},
        {"toasts", m.hud->take_toast_log()},
        {"spoken", take(m.audio->speech_log)},
        {"sfx", take(m.audio->sfx_log)},
        {"vibrations", take(m.audio->buzz_log)},
        {"profiles", m.save_mgr.profiles},
        {"active_profile", m.save_mgr.active_profile},
        {"save_dirty", m.save_dirty},
        {"sky", sky_json(m.sky)},
        {"mining",
         {{"cell", {m.mining_pos.x, m.mining_pos.y, m.mining_pos.z}},
          {"elapsed", m.mining_elapsed},
          {"total", m.mining_total}}},
        {"stack_mode", m.stack_mode},
        {"stack_anchor", {m.stack_anchor.x, m.stack_anchor.y, m.stack_anchor.z}},
        {"screen", json::array({m.hud->screen_size().x, m.hud->screen_size().y})},
        {"joy_vec", json::array({m.hud->joy_vec.x, m.hud->joy_vec.y})},
        {"look_delta", json::array({m.hud->look_delta.x, m.hud->look_delta.y})},
        {"modal", m.hud->is_modal_open()},
        {"panels", m.hud->visible_panels()},
    };
    HudTexts hud = m.hud->texts();
    d["hud"] = {{"break", hud.break_caption},
                {"place", hud.place_caption},
                {"status", hud.status},
                {"banner", hud.banner},
                {"toast", hud.toast}};
    return d;
}
