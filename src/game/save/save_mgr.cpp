#include "game/save/save_mgr.h"

#include <algorithm>
#include <charconv>

#include "engine/json_read.h"
#include "engine/utf8.h"
#include "game/save/save_file_reader.h"
#include "game/world/world.h"

using json = nlohmann::json;

namespace {

std::string trim_spaces(const std::string& s) {
    const char* space = " \t\r\n";
    auto begin = s.find_first_not_of(space);
    if (begin == std::string::npos) return "";
    auto end = s.find_last_not_of(space);
    return s.substr(begin, end - begin + 1);
}

std::string ascii_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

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
void append_edits(std::string& out, const std::map<int, int>* edits) {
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

json list_of(bool value, int count) {
    return json(std::vector<bool>(count, value));
}

}  // namespace

SaveMgr::SaveMgr(platform::Platform& platform) : _platform(platform) {}

std::string SaveMgr::_safe_key(const std::string& name) {
    std::string key;
    for (char32_t cp : utf8::decode(name)) {
        bool keep = (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') ||
                    (cp >= U'a' && cp <= U'z') || (cp >= 0x4E00 && cp <= 0x9FFF);
        key += keep ? utf8::encode(cp) : "_";
    }
    return key.empty() ? "default" : key;
}

std::string SaveMgr::clean_name(const std::string& raw) {
    return utf8::truncate(trim_spaces(raw), MAX_NAME_CODE_POINTS);
}

void SaveMgr::load_meta() {
    if (!_platform.file_exists(META_FILE)) {
        save_meta();
        return;
    }
    auto text = _platform.read_file(META_FILE);
    if (!text) return;
    json meta = json_read::parse(*text);
    if (!meta.is_object()) return;
    if (auto it = meta.find("profiles"); it != meta.end() && it->is_array()) {
        std::vector<std::string> cleaned;
        for (const json& v : *it) {
            if (!v.is_string()) continue;
            std::string name = trim_spaces(v.get<std::string>());
            if (name.empty() || std::find(cleaned.begin(), cleaned.end(), name) != cleaned.end())
                continue;
            cleaned.push_back(name);
        }
        if (std::find(cleaned.begin(), cleaned.end(), FIRST_PROFILE) == cleaned.end())
            cleaned.insert(cleaned.begin(), FIRST_PROFILE);
        if (std::find(cleaned.begin(), cleaned.end(), SECOND_PROFILE) == cleaned.end())
            cleaned.push_back(SECOND_PROFILE);
        profiles = cleaned;
    }
    std::string active = trim_spaces(json_read::text_at(meta, "active", ""));
    if (!active.empty() && std::find(profiles.begin(), profiles.end(), active) != profiles.end())
        active_profile = active;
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

SaveMgr::AddResult SaveMgr::add_profile(const std::string& raw_name) {
    std::string name = clean_name(raw_name);
    if (name.empty()) return {false, active_profile, ""};
    bool listed = std::find(profiles.begin(), profiles.end(), name) != profiles.end();
    if (!listed) {
        std::string key = ascii_lower(_safe_key(name));
        for (const std::string& other : profiles) {
            if (ascii_lower(_safe_key(other)) == key) return {false, active_profile, other};
        }
        profiles.push_back(name);
    }
    active_profile = name;
    save_meta();
    return {true, active_profile, ""};
}

void SaveMgr::set_active_profile(const std::string& name) {
    if (std::find(profiles.begin(), profiles.end(), name) == profiles.end())
        profiles.push_back(name);
    active_profile = name;
    save_meta();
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

json SaveMgr::default_record(const std::string& name) {
    bool duoduo = name == SECOND_PROFILE;
    return json{
        {"version", SAVE_VERSION},
        {"seed", WorldData::DEFAULT_SEED},
        {"edits", json::object()},
        {"nether_edits", json::object()},
        {"aether_edits", json::object()},
        {"ancient_edits", json::object()},
        {"end_edits", json::object()},
        {"shanhai_edits", json::object()},
        {"ancient_chests", json::array()},
        {"ancient_swift_sneak", false},
        {"ancient_warden_defeated", false},
        {"ancient_echo_shards", 0},
        {"ancient_portal_lit", false},
        {"end_dragon_defeated", false},
        {"ghast_stage", 0},
        {"trial_keys", 0},
        {"elytra_unlocked", false},
        {"torches", json::array()},
        {"doors", json::array()},
        {"beds", json::array()},
        {"temple_chests", list_of(false, 4)},
        {"golden_sword_unlocked", false},
        {"badge_earned", false},
        {"skin", duoduo ? "girl" : "boy"},
        {"pet_type", duoduo ? "rabbit" : "dog"},
        {"pet_visible", true},
        {"dragon_hatched", false},
        {"eggs", list_of(false, 6)},
        {"villains", json(std::vector<int>(3, 0))},
        {"cards", list_of(false, 6)},
        {"survival", false},
        {"sound", true},
        {"music", true},
        {"voice", true},
    };
}

bool SaveMgr::save_profile(const std::string& name, const WorldData& world,
                           const RealmEditLogs& realms, const json& state) {
    json record = default_record(name);
    if (state.is_object()) {
        for (auto it = state.begin(); it != state.end(); ++it) {
            if (record.contains(it.key()) && !is_edit_key(it.key())) record[it.key()] = it.value();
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
    out += '{';
    bool first = true;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!first) out += ',';
        first = false;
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
    if (_platform.rename_file(path, path + ".bad"))
        _platform.log(path + " could not be read; kept aside as " + path + ".bad");
    else
        _platform.log(path + " could not be read nor set aside");
    return LoadedProfile{};
}
