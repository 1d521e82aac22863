#include "game/save/profile_keeper.h"

#include <algorithm>

#include "engine/utf8.h"
#include "game/save/profile_names.h"

namespace {

constexpr const char* BACKUP_SUFFIX = ".kept";

// Which backup of `file` a name is: "<file>.<n>.kept" is n; −1 for any other name.
long long backup_number(const std::string& file, const std::string& name) {
    std::string head = file + ".";
    std::size_t tail = std::char_traits<char>::length(BACKUP_SUFFIX);
    if (name.size() <= head.size() + tail || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail, tail, BACKUP_SUFFIX) != 0)
        return -1;
    std::string digits = name.substr(head.size(), name.size() - head.size() - tail);
    if (digits.size() > 12) return -1;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string ProfileKeeper::free_name(const std::string& name) const {
    ProfileNames names(_saves.profiles);
    if (names.check(name).verdict == ProfileNames::Verdict::NEW) return name;
    for (std::size_t n = 2; n <= SaveMgr::MAX_CHILDREN + 1; ++n) {
        std::string number = std::to_string(n);
        std::string base =
            utf8::truncate(name, ProfileNames::MAX_CODE_POINTS - utf8::length(number));
        ProfileNames::Check c = names.check(base + number);
        if (c.verdict == ProfileNames::Verdict::NEW) return c.name;
    }
    return "";
}

std::string ProfileKeeper::_backup_name(const std::string& file) const {
    long long next = 1;
    for (const platform::FileEntry& f : _platform.store().list())
        next = std::max(next, backup_number(file, f.name) + 1);
    std::string target = file + "." + std::to_string(next) + BACKUP_SUFFIX;
    while (_platform.file_exists(target))
        target = file + "." + std::to_string(++next) + BACKUP_SUFFIX;
    return target;
}

bool ProfileKeeper::_keep_copy_aside(const std::string& name) {
    if (!_saves.has_profile_save(name)) return true;
    std::optional<std::string> text = _saves.saved_text(name);
    if (!text) return false;  // what cannot be read is not written over either
    std::string file = _saves.get_save_path(name);
    std::string backup = _backup_name(file);
    if (!_platform.write_file(backup, *text)) return false;
    _platform.log(file + " kept aside as " + backup + " before a world took its place");
    return true;
}

bool ProfileKeeper::_write_list(std::vector<std::string> profiles, const std::string& active) {
    std::swap(_saves.profiles, profiles);
    std::string was_active = _saves.active_profile;
    _saves.active_profile = active;
    if (_saves.save_meta()) return true;
    // Nothing changes when the list cannot say so: the old list stays, here and on the device.
    _saves.profiles = std::move(profiles);
    _saves.active_profile = was_active;
    return false;
}

ProfileKeeper::Result ProfileKeeper::_add_carried(const std::string& name,
                                                  const std::string& record) {
    if (_saves.profiles.size() >= SaveMgr::MAX_CHILDREN) return {Outcome::FULL, name};
    // A save no listed child leads to (one the list had no room for) is kept, not written over.
    if (!_keep_copy_aside(name) || !_saves.write_saved_text(name, record))
        return {Outcome::NOT_SAVED, name};
    std::vector<std::string> profiles = _saves.profiles;
    profiles.push_back(name);
    if (!_write_list(profiles, _saves.active_profile)) {
        // Else the save would list its child again at the next start, after "not saved".
        _platform.remove_file(_saves.get_save_path(name));
        return {Outcome::NOT_SAVED, name};
    }
    _platform.log("imported a world for \"" + name + "\"");
    return {Outcome::DONE, name};
}

ProfileKeeper::Result ProfileKeeper::_replace_with(const std::string& listed,
                                                   const std::string& record) {
    std::string text =
        SaveMgr::stored_name(record) == listed ? record : WorldTransfer::renamed(record, listed);
    if (text.empty() || !_keep_copy_aside(listed) || !_saves.write_saved_text(listed, text))
        return {Outcome::NOT_SAVED, listed};
    _platform.log("imported a world in place of \"" + listed + "\"'s");
    return {Outcome::DONE, listed};
}

ProfileKeeper::Result ProfileKeeper::import_world(const WorldTransfer::Opened& carried,
                                                  Clash clash) {
    if (!carried.ok()) return {Outcome::NOT_SAVED, ""};
    ProfileNames::Check c = ProfileNames(_saves.profiles).check(carried.name);
    if (c.verdict == ProfileNames::Verdict::NEW) return _add_carried(c.name, carried.record);
    std::string listed = c.verdict == ProfileNames::Verdict::CLASH ? c.clash : c.name;
    // A child who never played (the first children on a new device) has nothing to lose.
    if (!_saves.has_profile_save(listed)) return _replace_with(listed, carried.record);
    if (clash == Clash::ASK) return {Outcome::NAME_TAKEN, listed};
    if (clash == Clash::REPLACE) return _replace_with(listed, carried.record);
    std::string second = free_name(carried.name);
    if (second.empty()) return {Outcome::FULL, carried.name};
    std::string record = WorldTransfer::renamed(carried.record, second);
    if (record.empty()) return {Outcome::NOT_SAVED, second};
    return _add_carried(second, record);
}

ProfileKeeper::Result ProfileKeeper::rename(const std::string& name,
                                            const std::string& raw_new_name) {
    if (!_saves.is_listed(name)) return {Outcome::NOT_LISTED, name};
    ProfileNames::Check c = ProfileNames(_saves.profiles).check(raw_new_name);
    if (c.verdict == ProfileNames::Verdict::EMPTY) return {Outcome::NO_NAME, name};
    if (c.verdict == ProfileNames::Verdict::LISTED)
        return {c.name == name ? Outcome::DONE : Outcome::NAME_TAKEN, name};
    std::string old_file = _saves.get_save_path(name), new_file = _saves.get_save_path(c.name);
    bool same_file = old_file == new_file;
    // A name that only a device ignoring case would take for this child's own is refused: there
    // the new file would be the old one, and removing "the old one" would remove the world.
    if (c.verdict == ProfileNames::Verdict::CLASH && (c.clash != name || !same_file))
        return {Outcome::NAME_TAKEN, name};

    if (_saves.has_profile_save(name)) {
        std::optional<std::string> text = _saves.saved_text(name);
        if (!text) return {Outcome::NOT_SAVED, name};
        std::string moved = WorldTransfer::renamed(*text, c.name);
        if (moved.empty()) moved = *text;  // a save from before names were stored
        if ((!same_file && !_keep_copy_aside(c.name)) || !_saves.write_saved_text(c.name, moved))
            return {Outcome::NOT_SAVED, name};
    }
    std::vector<std::string> profiles = _saves.profiles;
    std::replace(profiles.begin(), profiles.end(), name, c.name);
    std::string active = _saves.active_profile == name ? c.name : _saves.active_profile;
    if (!_write_list(profiles, active)) {
        // The old file and the old list are as they were; the copy goes again.
        if (!same_file) _platform.remove_file(new_file);
        return {Outcome::NOT_SAVED, name};
    }
    // If this fails the old file is listed again at the next start: a copy too many, none lost.
    if (!same_file && _platform.file_exists(old_file) && !_platform.remove_file(old_file))
        _platform.log("could not remove " + old_file + " after \"" + name + "\" was renamed");
    _platform.log("\"" + name + "\" renamed \"" + c.name + "\"");
    return {Outcome::DONE, c.name};
}

ProfileKeeper::Result ProfileKeeper::remove(const std::string& name) {
    if (!_saves.is_listed(name)) return {Outcome::NOT_LISTED, name};
    if (_saves.profiles.size() <= 1) return {Outcome::LAST_CHILD, name};
    std::vector<std::string> profiles = _saves.profiles;
    profiles.erase(std::find(profiles.begin(), profiles.end(), name));
    std::string active = _saves.active_profile == name ? profiles.front() : _saves.active_profile;
    if (!_write_list(profiles, active)) return {Outcome::NOT_SAVED, name};
    if (_saves.has_profile_save(name)) {
        std::string file = _saves.get_save_path(name);
        std::string backup = _backup_name(file);
        // If this fails the save is listed again at the next start: the child comes back whole.
        if (_platform.rename_file(file, backup))
            _platform.log("\"" + name + "\" removed; their world is kept as " + backup);
        else
            _platform.log("\"" + name + "\" removed from the list; " + file +
                          " could not be set aside");
    }
    return {Outcome::DONE, name};
}
