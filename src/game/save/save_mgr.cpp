#include "game/save/save_mgr.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/json_read.h"
#include "engine/utf8.h"
#include "game/save/profile_list_reader.h"
#include "game/save/save_file_reader.h"
#include "game/world/world.h"

using json = nlohmann::json;

namespace {

// Compact one-line JSON; text that is not valid UTF-8 is replaced rather than aborting.
std::string compact(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void append_number(std::string& out, int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// {"index":id,...} with the cell index as decimal text.
void append_edits(std::string& out, const EditLog* edits) {
    out += '{';
    bool first = true;
    if (edits) {
        for (const auto& [index, id] : *edits) {
            if (!first) out += ',';
            first = false;
            out += '"';
            append_number(out, index);
            out += "\":";
            append_number(out, id);
        }
    }
    out += '}';
}

bool is_edit_key(const std::string& key) {
    return key == "edits" ||
           std::find(SaveMgr::REALM_EDIT_KEYS.begin(), SaveMgr::REALM_EDIT_KEYS.end(), key) !=
               SaveMgr::REALM_EDIT_KEYS.end();
}

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool ends_with(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Which kept-aside copy of `file` a name is: "<file>.bad" is 0 (as older versions named it),
// "<file>.<n>.bad" is n; −1 for any other name.
long long aside_number(const std::string& file, const std::string& name) {
    if (name == file + ".bad") return 0;
    if (!starts_with(name, (file + ".").c_str()) || !ends_with(name, ".bad")) return -1;
    std::string digits = name.substr(file.size() + 1, name.size() - file.size() - 5);
    if (digits.empty() || digits.size() > 12) return -1;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

SaveMgr::SaveMgr(platform::Platform& platform) : _platform(platform) {}

void SaveMgr::remove_leftover_temps() {
    for (const platform::FileEntry& f : _platform.store().list()) {
        if (!starts_with(f.name, FILE_PREFIX) || !ends_with(f.name, ".tmp")) continue;
        if (_platform.remove_file(f.name))
            _platform.log("removed " + f.name + ", left by a write that was cut short");
    }
}

void SaveMgr::load_meta() {
    ProfileNames names;
    std::string active;
    bool write_back = !_platform.file_exists(META_FILE);
    if (!write_back && !_read_list(names, active)) {
        set_aside(META_FILE);
        names = ProfileNames();
        active.clear();
        write_back = true;
    }
    if (!names.contains(FIRST_PROFILE)) names.add_front(FIRST_PROFILE);
    if (!names.contains(SECOND_PROFILE)) names.add(SECOND_PROFILE);
    write_back = _adopt_unlisted_saves(names) || write_back;
    profiles = names.names();
    active_profile = names.contains(active) ? active : FIRST_PROFILE;
    if (write_back) save_meta();
}

bool SaveMgr::_read_list(ProfileNames& names, std::string& active) {
    auto text = _platform.read_file(META_FILE);
    std::vector<std::string> listed;
    if (!text || !parse_list(*text, listed, active)) return false;
    for (const std::string& raw : listed) {
        ProfileNames::Check c = names.check(raw);
        if (c.verdict == ProfileNames::Verdict::NEW) names.add(c.name);
        if (c.verdict == ProfileNames::Verdict::CLASH)
            _platform.log("profile list: \"" + c.name +
                          "\" left out, it would share the save of \"" + c.clash + "\"");
    }
    active = ProfileNames::clean(active);
    return true;
}

bool SaveMgr::parse_list(const std::string& text, std::vector<std::string>& names,
                         std::string& active) {
    ProfileListReader::Result result;
    ProfileListReader reader(result);
    bool ok = text.size() <= ProfileListReader::MAX_TEXT_BYTES && json::sax_parse(text, &reader) &&
              result.has_list;
    names = ok ? std::move(result.names) : std::vector<std::string>{};
    active = ok ? std::move(result.active) : "";
    return ok;
}

bool SaveMgr::_adopt_unlisted_saves(ProfileNames& names) {
    bool added = false;
    for (const platform::FileEntry& f : _platform.store().list()) {
        if (!starts_with(f.name, SAVE_PREFIX) || !ends_with(f.name, ".json")) continue;
        std::string key =
            f.name.substr(std::strlen(SAVE_PREFIX), f.name.size() - std::strlen(SAVE_PREFIX) - 5);
        if (key.empty() || names.owns_identity(ProfileNames::identity(key))) continue;
        ProfileNames::Check c = names.check(_name_for_save(f.name, key));
        if (c.verdict != ProfileNames::Verdict::NEW || get_save_path(c.name) != f.name) {
            _platform.log("no listed name leads to " + f.name + "; it is left as it is");
            continue;
        }
        names.add(c.name);
        _platform.log("profile list: \"" + c.name + "\" listed again for " + f.name);
        added = true;
    }
    return added;
}

std::string SaveMgr::_name_for_save(const std::string& file, const std::string& key) {
    auto text = _platform.read_file(file);
    std::string stored = text ? stored_name(*text) : "";
    if (!stored.empty() && get_save_path(ProfileNames::clean(stored)) == file) return stored;
    return key;
}

std::string SaveMgr::stored_name(const std::string& text) {
    // The writer puts the name first, so it is found without reading the rest of a large file.
    std::size_t begin = std::strlen(NAME_OPENING), end = begin + 1;
    if (!starts_with(text, NAME_OPENING) || text.size() <= begin || text[begin] != '"') return "";
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size()) return "";
    json name = json_read::parse(text.substr(begin, end + 1 - begin));
    return name.is_string() ? name.get<std::string>() : "";
}

bool SaveMgr::save_meta() {
    json meta = {{"profiles", profiles}, {"active", active_profile}};
    return _write(META_FILE, compact(meta));
}

bool SaveMgr::_write(const std::string& file, const std::string& text) {
    if (_platform.write_file(file, text)) return true;
    _platform.log("could not write " + file + "; the old file is kept");
    return false;
}

std::string SaveMgr::set_aside(const std::string& file) {
    std::vector<std::pair<long long, std::string>> kept;
    for (const platform::FileEntry& f : _platform.store().list()) {
        long long n = aside_number(file, f.name);
        if (n >= 0) kept.emplace_back(n, f.name);
    }
    std::sort(kept.begin(), kept.end());
    long long next = kept.empty() ? 1 : kept.back().first + 1;
    std::string target = file + "." + std::to_string(next) + ".bad";
    while (_platform.file_exists(target)) target = file + "." + std::to_string(++next) + ".bad";
    if (!_platform.rename_file(file, target)) {
        _platform.log(file + " could not be read nor set aside");
        return "";
    }
    _platform.log(file + " could not be read; kept aside as " + target);
    kept.emplace_back(next, target);
    for (std::size_t i = 0; i + KEPT_ASIDE < kept.size(); ++i)
        _platform.remove_file(kept[i].second);
    return target;
}

SaveMgr::AddResult SaveMgr::add_profile(const std::string& raw_name) {
    ProfileNames::Check c = ProfileNames(profiles).check(raw_name);
    if (c.verdict == ProfileNames::Verdict::EMPTY) return {false, active_profile, ""};
    if (c.verdict == ProfileNames::Verdict::CLASH) return {false, active_profile, c.clash};
    if (c.verdict == ProfileNames::Verdict::NEW) profiles.push_back(c.name);
    active_profile = c.name;
    save_meta();
    return {true, active_profile, ""};
}

bool SaveMgr::is_listed(const std::string& name) const {
    return std::find(profiles.begin(), profiles.end(), name) != profiles.end();
}

bool SaveMgr::set_active_profile(const std::string& name) {
    if (!is_listed(name)) return false;
    active_profile = name;
    save_meta();
    return true;
}

std::string SaveMgr::get_save_path(const std::string& name) const {
    return std::string(SAVE_PREFIX) + _safe_key(name) + ".json";
}

bool SaveMgr::has_profile_save(const std::string& name) const {
    return _platform.file_exists(get_save_path(name));
}

bool SaveMgr::delete_profile_save(const std::string& name) {
    if (!has_profile_save(name)) return true;
    return _platform.remove_file(get_save_path(name));
}

json SaveMgr::file_record() {
    return json{
        {"version", SAVE_VERSION},        {"seed", WorldData::DEFAULT_SEED},
        {"edits", json::object()},        {"nether_edits", json::object()},
        {"aether_edits", json::object()}, {"ancient_edits", json::object()},
        {"end_edits", json::object()},    {"shanhai_edits", json::object()},
        {"torches", json::array()},       {"doors", json::array()},
        {"beds", json::array()},
    };
}

bool SaveMgr::save_profile(const std::string& name, const WorldData& world,
                           const RealmEditLogs& realms, const json& state) {
    json record = file_record();
    if (state.is_object()) {
        for (auto it = state.begin(); it != state.end(); ++it) {
            if (!record.contains(it.key()) && it.key() != "name") record[it.key()] = it.value();
        }
    }
    record["version"] = SAVE_VERSION;
    record["seed"] = world.seed_val;
    json torches = json::array(), doors = json::array(), beds = json::array();
    for (const TorchRecord& t : world.torches) {
        if (t.builtin || WorldData::is_temple_zone(t.x, t.z)) continue;
        torches.push_back({{"x", t.x}, {"y", t.y}, {"z", t.z}});
    }
    for (const DoorRecord& d : world.doors)
        doors.push_back({{"x", d.x}, {"y", d.y}, {"z", d.z}, {"open", d.open}, {"dir", d.dir}});
    for (const BedRecord& b : world.beds) {
        if (!b.builtin) beds.push_back({{"x", b.x}, {"y", b.y}, {"z", b.z}});
    }
    record["torches"] = torches;
    record["doors"] = doors;
    record["beds"] = beds;

    std::string out;
    std::size_t edit_count = world.edits.size();
    for (const auto* log : realms) edit_count += log ? log->size() : 0;
    out.reserve(4096 + edit_count * 12);
    out += NAME_OPENING;
    out += compact(json(name));
    for (auto it = record.begin(); it != record.end(); ++it) {
        out += ',';
        out += compact(json(it.key()));
        out += ':';
        if (it.key() == "edits") {
            append_edits(out, &world.edits);
        } else if (is_edit_key(it.key())) {
            auto pos = std::find(REALM_EDIT_KEYS.begin(), REALM_EDIT_KEYS.end(), it.key());
            append_edits(out, realms[pos - REALM_EDIT_KEYS.begin()]);
        } else {
            out += compact(it.value());
        }
    }
    out += '}';
    return _write(get_save_path(name), out);
}

bool SaveMgr::parse_profile(const std::string& text, LoadedProfile& out) {
    out = LoadedProfile{};
    SaveFileReader reader(out);
    bool ok = json::sax_parse(text, &reader) && out.record.is_object();
    if (!ok) out = LoadedProfile{};
    return ok;
}

SaveMgr::LoadedProfile SaveMgr::load_profile(const std::string& name) {
    LoadedProfile loaded;
    std::string path = get_save_path(name);
    if (!_platform.file_exists(path)) return loaded;
    auto text = _platform.read_file(path);
    if (text && parse_profile(*text, loaded)) return loaded;
    // Keep the unreadable file for a grown-up to look at, out of the way of the next save.
    set_aside(path);
    return LoadedProfile{};
}
