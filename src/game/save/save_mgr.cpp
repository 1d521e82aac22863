/*
 * Keeps each child's world and the list of children on disk, and refuses to overwrite a file it
 * could not read or set aside. Saving copies the world into a Snapshot, turns that into text and
 * writes it, either at once or on a background thread with one save under way at a time. Loading
 * sorts the outcome into read, missing, damaged or unreadable; the last two go through _recover,
 * which moves the file aside or records a hold in _held. Ordinary writes ask _release_hold first,
 * so a hold outlasts the load that made it. The background result is collected through
 * wait_for_save, which has to happen before another save can start.
 */
#include "game/save/save_mgr.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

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

// The most text one edit entry takes: ,"786431":255
constexpr std::size_t LONGEST_ENTRY = 13;

// {"index":id,...} with the cell index as decimal text. A big world's log is a million entries,
// so they are written straight into room made for the longest.
void append_edits(std::string& out, const EditLog* edits) {
    // A null log and an empty one both come out as {}.
    out += '{';
    if (edits && !edits->empty()) {
        std::size_t start = out.size();
        // Room is made for the worst case and trimmed at the end. Entries 12→3 and 786431→255, in
        // that order, get 26 bytes and use 6 + 13 = 19. The quotes and commas below are written
        // without a bounds check, so LONGEST_ENTRY has to grow if an index can pass six digits or
        // an id three.
        out.resize(start + edits->size() * LONGEST_ENTRY);
        char* at = out.data() + start;
        char* const end = out.data() + out.size();
        bool first = true;
        for (const auto& [index, id] : *edits) {
            if (!first) *at++ = ',';
            first = false;
            *at++ = '"';
            at = std::to_chars(at, end, index).ptr;
            *at++ = '"';
            *at++ = ':';
            at = std::to_chars(at, end, id).ptr;
        }
        out.resize(static_cast<std::size_t>(at - out.data()));
    }
    out += '}';
}

// Keys whose value serialise takes from the snapshot's edit logs instead of from the record.
bool is_edit_key(const std::string& key) {
    return key == "edits" ||
           std::find(SaveMgr::REALM_EDIT_KEYS.begin(), SaveMgr::REALM_EDIT_KEYS.end(), key) !=
               SaveMgr::REALM_EDIT_KEYS.end();
}

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool ends_with(const std::string& s, const char* suffix) {
    // The length is compared first because s.size() - n would wrap round for a shorter string.
    std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Which kept-aside copy of `file` a name is: "<file>.bad" is 0 (as older versions named it),
// "<file>.<n>.bad" is n; −1 for any other name.
long long aside_number(const std::string& file, const std::string& name) {
    if (name == file + ".bad") return 0;
    if (!starts_with(name, (file + ".").c_str()) || !ends_with(name, ".bad")) return -1;
    // The 5 is the dot after the file name plus ".bad". For file "a.json" and name "a.json.12.bad"
    // this takes 13 - 6 - 5 = 2 characters from position 7, "12".
    std::string digits = name.substr(file.size() + 1, name.size() - file.size() - 5);
    // Twelve digits are far inside the range of long long, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 12) return -1;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

using platform::FileError;

static_assert(SaveMgr::MAX_CHILDREN == ProfileListReader::MAX_NAMES,
              "a list the game writes must read back whole");

// A failure that may pass (a permission set right, a device that settles): the file may be whole.
bool may_pass(FileError error) {
    // Decides two things in _read_from: whether another try is worth making, and whether a failed
    // file ends up held where it is or treated as damaged.
    return error == FileError::NO_PERMISSION || error == FileError::DEVICE ||
           error == FileError::NO_MEMORY || error == FileError::OTHER;
}

// What the child hears, in words a parent understands.
constexpr const char* KEPT_ASIDE_NOTICE =
    "📦 你之前的世界文件坏掉了，我把它好好收在一边留给大人看，先给你一个新世界！";
constexpr const char* HELD_NOTICE =
    "⚠️ "
    "你之前的世界文件坏掉了，我先不动它，也不会盖掉它，这次玩的先不存。请告诉大人看看！";
constexpr const char* UNREADABLE_NOTICE =
    "⚠️ "
    "现在打不开你的世界（%s），我不会动它，这次玩的先不存。请告诉大人看看！";
constexpr const char* LIST_KEPT_ASIDE_NOTICE =
    "📦 名单文件坏掉了，我把它收在一边留给大人看，大家的世界都还在！";
constexpr const char* LIST_HELD_NOTICE =
    "⚠️ 现在打不开名单文件（%s），我先不改它。请告诉大人看看！";

// Short phrases without closing punctuation, since they are set inside the brackets of the notices
// as well as returned alone by failure_words.
std::string words_for(FileError error) {
    switch (error) {
        case FileError::NO_SPACE:
            return "设备空间满了";
        case FileError::NO_PERMISSION:
            return "存档文件夹没有权限";
        case FileError::NO_FOLDER:
            return "存档文件夹不见了";
        case FileError::IS_DIRECTORY:
        case FileError::NOT_A_FILE:
            return "存档的位置被别的东西占住了";
        case FileError::NO_MEMORY:
            return "内存不够";
        case FileError::IN_USE:
            return "游戏在另一个窗口里开着";
        default:
            return "设备读写出错了";
    }
}

std::string with_words(const char* pattern, FileError error) {
    std::string words = words_for(error);
    std::string out = pattern;
    // The pattern must contain "%s"; without it find gives npos and replace throws.
    out.replace(out.find("%s"), 2, words);
    return out;
}

}  // namespace

SaveMgr::SaveMgr(platform::Platform& platform) : _platform(platform) {}

SaveMgr::~SaveMgr() {
    // The background write uses the platform's store by reference, so it has to end before this
    // object goes, and the platform must outlive both.
    wait_for_save();
}

void SaveMgr::remove_leftover_temps() {
    wait_for_save();  // its temporary is no leftover
    for (const std::string& name : _platform.store().remove_leftover_temps(FILE_PREFIX))
        _platform.log("removed " + name + ", left by a write that was cut short");
}

void SaveMgr::load_meta() {
    ProfileNames names;
    std::string active;
    std::string why;
    bool as_listed = false;
    // A missing list is no fault: it raises no notice, and the code below builds a new one from
    // the first children and the saves found on disk.
    Read how = _read_list(names, active, why, &as_listed);
    if (how == Read::DAMAGED || how == Read::UNREADABLE) {
        _recover(META_FILE, how, true, why);
        names = ProfileNames();
        active.clear();
    }
    bool write_back = how != Read::READ;
    // A list the parents tidied keeps a removed first child out; any other gets both back.
    bool with_first_children = how != Read::READ || !as_listed || names.names().empty();
    // The first child goes to the front and the second to the end, so names already listed keep
    // their order between them.
    if (with_first_children && !names.contains(FIRST_PROFILE)) names.add_front(FIRST_PROFILE);
    if (with_first_children && !names.contains(SECOND_PROFILE)) names.add(SECOND_PROFILE);
    if (names.names().size() > MAX_CHILDREN) {
        // The two first children took room: the last other names make way for them.
        std::vector<std::string> kept = names.names();
        // Walks from the end so that erasing does not shift the entries still to be visited. A
        // name dropped here keeps its save file: the list is now exactly full, so
        // _adopt_unlisted_saves leaves that file alone.
        for (std::size_t i = kept.size(); i-- > 0 && kept.size() > MAX_CHILDREN;) {
            if (kept[i] == FIRST_PROFILE || kept[i] == SECOND_PROFILE) continue;
            _platform.log("profile list: no room left for \"" + kept[i] + "\"");
            kept.erase(kept.begin() + static_cast<long>(i));
        }
        names = ProfileNames(kept);
        write_back = true;
    }
    // The call stands before the || so that it runs even when a write is already due.
    write_back = _adopt_unlisted_saves(names) || write_back;
    profiles = names.names();
    // front() is valid because an empty list was given the first children above.
    active_profile = names.contains(active) ? active : names.names().front();
    if (write_back) save_meta();
}

// Remembers the error for failure_words and the notices; a successful read leaves the earlier one
// standing.
SaveMgr::Read SaveMgr::_read(const std::string& file, std::uintmax_t max_bytes, std::string& text) {
    FileError error = FileError::NONE;
    Read how = _read_from(_platform.store(), file, max_bytes, text, error);
    if (how != Read::READ) _last_failure = error;
    return how;
}

// Works only on its arguments and touches no member. Tries follow each other at once, and only for
// errors that may pass; any other error ends the loop. What remains is MISSING for a file that is
// not there, UNREADABLE for an error that may pass, and DAMAGED for the rest. `text` is set only
// on success.
SaveMgr::Read SaveMgr::_read_from(const platform::FileStore& store, const std::string& file,
                                  std::uintmax_t max_bytes, std::string& text, FileError& error) {
    for (int attempt = 0; attempt < READ_TRIES; ++attempt) {
        std::optional<std::string> read = store.read(file, max_bytes);
        if (read) {
            text = std::move(*read);
            return Read::READ;
        }
        error = store.last_error();
        if (!may_pass(error)) break;
    }
    if (error == FileError::NOT_FOUND) return Read::MISSING;
    return may_pass(error) ? Read::UNREADABLE : Read::DAMAGED;
}

// The caller must have set _last_failure for an unreadable file, because the notice names that
// error.
void SaveMgr::_recover(const std::string& file, Read how, bool is_list, const std::string& why) {
    if (how == Read::UNREADABLE) {
        // An unreadable file may be whole, so it is not even renamed; the hold alone keeps writes
        // off it.
        _held[file] = Hold::UNREADABLE;
        _platform.log("could not read " + file + " (" + why +
                      "); it is kept as it is and not written over until it reads again");
        _notice(with_words(is_list ? LIST_HELD_NOTICE : UNREADABLE_NOTICE, _last_failure));
        return;
    }
    if (!set_aside(file, why).empty()) {
        _notice(is_list ? LIST_KEPT_ASIDE_NOTICE : KEPT_ASIDE_NOTICE);
        return;
    }
    // Reached when the rename failed. The hold makes every later write to this file try the
    // set-aside again first.
    _held[file] = Hold::DAMAGED;
    _notice(is_list ? with_words(LIST_HELD_NOTICE, _platform.store().last_error()) : HELD_NOTICE);
}

std::vector<std::string> SaveMgr::take_notices() {
    std::vector<std::string> out;
    // Swapping empties the stored list, so each notice is handed out once.
    out.swap(_notices);
    return out;
}

std::string SaveMgr::failure_words() const {
    // A write refused because of a hold made no error of its own, so _last_failure would name an
    // older, unrelated one.
    return _last_failure_held ? "旧的存档还没收好，先不盖掉它" : words_for(_last_failure);
}

// True means the file may be written. A damaged file is freed by setting it aside, and an
// unreadable list by merging it with ours. An unreadable save is not retried here: it stays held
// until the file is gone or take_read drops the hold at the next load.
bool SaveMgr::_release_hold(const std::string& file) {
    auto held = _held.find(file);
    if (held == _held.end()) return true;
    bool released = false;
    if (!_platform.file_exists(file)) {
        released = true;  // someone took it away: nothing is left to overwrite
    } else if (held->second == Hold::DAMAGED) {
        released = !set_aside(file, "damaged, and could not be set aside before").empty();
        if (released) _notice(file == META_FILE ? LIST_KEPT_ASIDE_NOTICE : KEPT_ASIDE_NOTICE);
    } else if (file == META_FILE) {
        released = _merge_list_back();
    }
    // `held` is still valid here because nothing called above changes _held; a call that did could
    // break this erase.
    if (released) _held.erase(held);
    return released;
}

SaveMgr::Read SaveMgr::_read_list(ProfileNames& names, std::string& active, std::string& why,
                                  bool* as_listed) {
    std::string text;
    Read how = _read(META_FILE, ProfileListReader::MAX_TEXT_BYTES, text);
    why = platform::describe(_last_failure);
    if (how != Read::READ) return how;
    std::vector<std::string> listed;
    if (!parse_list(text, listed, active, as_listed)) {
        why = "no profile list";
        return Read::DAMAGED;
    }
    // Names are taken in file order, so the earlier of two that share a save wins: after "a b",
    // the name "a_b" is left out because both give the key "a_b". Repeated and empty names are
    // dropped without a log line.
    for (const std::string& raw : listed) {
        ProfileNames::Check c = names.check(raw);
        if (c.verdict == ProfileNames::Verdict::NEW) {
            _move_older_save(raw, c.name);
            names.add(c.name);
        }
        if (c.verdict == ProfileNames::Verdict::CLASH)
            _platform.log("profile list: \"" + c.name +
                          "\" left out, it would share the save of \"" + c.clash + "\"");
    }
    // Cleaned by the same rule as the names, or load_meta would not find it among them.
    active = ProfileNames::clean(active);
    return Read::READ;
}

// The file's children come first and ours that it lacks follow, up to MAX_CHILDREN. The active
// name in the file is ignored, so active_profile stays with the child chosen in this session.
bool SaveMgr::_merge_list_back() {
    ProfileNames names;
    std::string active, why;
    Read how = _read_list(names, active, why);
    if (how == Read::MISSING) return true;
    // It reads now, and turns out damaged: kept aside like any damaged list.
    if (how == Read::DAMAGED) return !set_aside(META_FILE, why).empty();
    // Still unreadable, so the hold stays and the next save_meta tries again.
    if (how != Read::READ) return false;
    for (const std::string& name : profiles) {
        if (names.check(name).verdict != ProfileNames::Verdict::NEW) continue;
        if (names.names().size() < MAX_CHILDREN)
            names.add(name);
        else
            _platform.log("profile list: no room left for \"" + name + "\"");
    }
    profiles = names.names();
    _platform.log(std::string(META_FILE) + " reads again; its children are listed with ours");
    return true;
}

void SaveMgr::_move_older_save(const std::string& raw, const std::string& name) {
    std::string older = get_save_path(ProfileNames::clean_before_composing(raw));
    std::string now = get_save_path(name);
    // A file already under the new name is never replaced; the older one then stays where it is.
    if (older == now || !_platform.file_exists(older) || _platform.file_exists(now)) return;
    if (_platform.rename_file(older, now))
        _platform.log(older + " renamed " + now + ", the file its child's name leads to now");
}

// False for a text that is too long, does not parse or holds no list; the outputs are then
// emptied, so no half-read names get through.
bool SaveMgr::parse_list(const std::string& text, std::vector<std::string>& names,
                         std::string& active, bool* as_listed) {
    ProfileListReader::Result result;
    ProfileListReader reader(result);
    bool ok = text.size() <= ProfileListReader::MAX_TEXT_BYTES && json::sax_parse(text, &reader) &&
              result.has_list;
    names = ok ? std::move(result.names) : std::vector<std::string>{};
    active = ok ? std::move(result.active) : "";
    if (as_listed) *as_listed = ok && result.as_listed;
    return ok;
}

bool SaveMgr::_adopt_unlisted_saves(ProfileNames& names) {
    bool added = false;
    for (const platform::FileEntry& f : _platform.store().list()) {
        // Kept-aside copies end in ".bad" and so are not taken for saves here.
        if (!starts_with(f.name, SAVE_PREFIX) || !ends_with(f.name, ".json")) continue;
        std::string key =
            f.name.substr(std::strlen(SAVE_PREFIX), f.name.size() - std::strlen(SAVE_PREFIX) - 5);
        // Compared by identity, not by exact key: with "Amy" listed, a file whose key is "amy"
        // counts as hers, since on some devices the two are one file.
        if (key.empty() || names.owns_identity(ProfileNames::identity(key))) continue;
        if (names.names().size() >= MAX_CHILDREN) {
            _platform.log("profile list is full; " + f.name + " is left as it is");
            // Goes on instead of stopping, so that each further unlisted save is logged too.
            continue;
        }
        ProfileNames::Check c = names.check(_name_for_save(f.name, key));
        // The name has to lead back to exactly this file, or the child would be listed but open a
        // different one.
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

// The name inside the file is preferred because the key has lost characters: "a b" is stored under
// "a_b". It counts only if it leads back to this file; otherwise, as in a copied or renamed save,
// the key itself serves as the name.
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
    // An escape moves two characters at a time, so `end` can pass the size as well as equal it
    // when the text is cut short.
    if (end >= text.size()) return "";
    // Both quotes are included, so the parser sees a whole JSON string and resolves its escapes.
    json name = json_read::parse(text.substr(begin, end + 1 - begin));
    return name.is_string() ? name.get<std::string>() : "";
}

bool SaveMgr::save_meta() {
    // A list read back late is merged first, so what is written names its children too.
    bool was_pending = _list_pending;
    // _list_pending stays true as long as a list write is owed, and also keeps the log line below
    // from repeating at every retry.
    _list_pending = !_release_hold(META_FILE);
    if (_list_pending) {
        _last_failure_held = true;
        if (!was_pending)
            _platform.log(std::string("could not write ") + META_FILE + ": it is held");
        return false;
    }
    // "as_listed" tells the next load_meta that the names are complete as they stand, so a first
    // child missing from them is not put back.
    json meta = {{"profiles", profiles}, {"active", active_profile}, {"as_listed", true}};
    _list_pending = !_write(META_FILE, compact(meta));
    return !_list_pending;
}

bool SaveMgr::_write(const std::string& file, const std::string& text) {
    if (!_may_write(file)) return false;
    bool written = _platform.write_file(file, text);
    return _note_write(file, {written, _platform.store().last_error()});
}

// _last_failure_held serves both as the reason given by failure_words and as the memory of an
// earlier refusal.
bool SaveMgr::_may_write(const std::string& file) {
    bool refused_before = _last_failure_held;
    _last_failure_held = !_release_hold(file);
    // Said once, not at every retry of the same refusal.
    if (_last_failure_held && !refused_before)
        _platform.log("could not write " + file + ": the file there is held, not overwritten");
    return !_last_failure_held;
}

// Shared by direct writes and by wait_for_save, so a background failure is logged on the thread
// that collects it, not the one that wrote.
bool SaveMgr::_note_write(const std::string& file, const Outcome& outcome) {
    if (outcome.written) return true;
    _last_failure = outcome.error;
    _platform.log("could not write " + file + " (" + platform::describe(_last_failure) +
                  "); the old file is kept");
    return false;
}

bool SaveMgr::start_save(const std::string& name, const WorldData& world,
                         const RealmEditLogs& realms, const json& state) {
    std::string file = get_save_path(name);
    // True only says that the save has begun; its result comes from finished_save. The future
    // stays valid after the write ends until wait_for_save takes it, so a finished save that
    // nobody has collected still refuses the next one.
    if (_under_way.valid() || !_may_write(file)) return false;
    // No save is under way, so nothing reads the last one's record any more.
    if (!_shot) _shot = std::make_shared<Snapshot>();
    // The copy is made on the calling thread, so the world may go on changing while the background
    // write turns the copy into text.
    snapshot_into(*_shot, name, world, realms, state);
    std::shared_ptr<const Snapshot> shot = _shot;
    platform::FileStore& store = _platform.store();
    auto write = [shot, file, &store] {
        bool written = store.write(file, serialise(*shot));
        // The error is read right after the write, on the same thread, before a later store call
        // can replace it.
        return Outcome{written, store.last_error()};
    };
    _under_way_file = file;
    try {
        // The async policy is required: a deferred task would never report ready to the
        // zero-second poll in finished_save.
        _under_way = std::async(std::launch::async, write);
    } catch (const std::system_error&) {
        // No thread to be had: written here and now, landed all the same.
        std::promise<Outcome> done;
        // The write has already run when the future is made, so it is ready at once and is
        // collected the same way as a background one.
        done.set_value(write());
        _under_way = done.get_future();
    }
    return true;
}

// Polls without blocking. Empty means nothing has landed since the last call; otherwise the result
// is given once. A save that wait_for_save collected elsewhere, for example before a load, is
// still reported here.
std::optional<bool> SaveMgr::finished_save() {
    if (!_landed && _under_way.valid() &&
        _under_way.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        wait_for_save();
    std::optional<bool> landed = _landed;
    _landed.reset();
    return landed;
}

void SaveMgr::wait_for_save() {
    if (!_under_way.valid()) return;
    // get() leaves the future invalid, which is what lets start_save begin again.
    _landed = _note_write(_under_way_file, _under_way.get());
}

std::string SaveMgr::set_aside(const std::string& file, const std::string& why) {
    std::vector<std::pair<long long, std::string>> kept;
    for (const platform::FileEntry& f : _platform.store().list()) {
        long long n = aside_number(file, f.name);
        if (n >= 0) kept.emplace_back(n, f.name);
    }
    std::sort(kept.begin(), kept.end());
    // One above the highest number, not the first gap, so that a higher number always means a
    // newer copy: with 0, 1 and 3 present the next is 4.
    long long next = kept.empty() ? 1 : kept.back().first + 1;
    std::string target = file + "." + std::to_string(next) + ".bad";
    while (_platform.file_exists(target)) target = file + "." + std::to_string(++next) + ".bad";
    // On failure the file has not moved, and the empty result tells the callers to keep it held.
    if (!_platform.rename_file(file, target)) {
        _platform.log(file + " is " + why + " and could not be set aside (" +
                      platform::describe(_platform.store().last_error()) + ")");
        return "";
    }
    _platform.log(file + " is " + why + "; kept aside as " + target);
    kept.emplace_back(next, target);
    // The copies are in rising order with the new one last, so the oldest go first until
    // KEPT_ASIDE remain. Adding on the left avoids a subtraction that would wrap round when there
    // are fewer.
    for (std::size_t i = 0; i + KEPT_ASIDE < kept.size(); ++i)
        _platform.remove_file(kept[i].second);
    return target;
}

SaveMgr::AddResult SaveMgr::add_profile(const std::string& raw_name) {
    ProfileNames::Check c = ProfileNames(profiles).check(raw_name);
    if (c.verdict == ProfileNames::Verdict::EMPTY) return {false, false, active_profile, ""};
    if (c.verdict == ProfileNames::Verdict::CLASH) return {false, false, active_profile, c.clash};
    // Only a new name needs room; one already listed can be chosen even when the list is full.
    if (c.verdict == ProfileNames::Verdict::NEW && profiles.size() >= MAX_CHILDREN)
        return {false, false, active_profile, "", true};
    if (c.verdict == ProfileNames::Verdict::NEW) profiles.push_back(c.name);
    active_profile = c.name;
    // If this write fails the child is still listed and active in memory; the result's second
    // value tells the caller it is not on disk.
    bool listed = save_meta();
    return {true, listed, active_profile, ""};
}

bool SaveMgr::is_listed(const std::string& name) const {
    std::string listed = ProfileNames::clean(name);
    return std::find(profiles.begin(), profiles.end(), listed) != profiles.end();
}

// True means the child was switched to, not that the list was written; a failed write is left
// marked in _list_pending.
bool SaveMgr::set_active_profile(const std::string& name) {
    if (!is_listed(name)) return false;
    active_profile = ProfileNames::clean(name);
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
    // A save still under way could otherwise put the file back after it was removed.
    wait_for_save();
    if (!has_profile_save(name)) return true;
    return _platform.remove_file(get_save_path(name));
}

std::optional<std::string> SaveMgr::saved_text(const std::string& name) {
    std::string text;
    // Missing, unreadable and damaged all give an empty result; unlike a load, this neither holds
    // the file nor sets it aside.
    if (_read(get_save_path(name), MAX_SAVE_BYTES, text) != Read::READ) return std::nullopt;
    return text;
}

bool SaveMgr::write_saved_text(const std::string& name, const std::string& text) {
    return _write(get_save_path(name), text);
}

bool SaveMgr::is_skin(const std::string& id) {
    return std::find(SKINS.begin(), SKINS.end(), id) != SKINS.end();
}

bool SaveMgr::is_pet(const std::string& id) {
    return std::find(PETS.begin(), PETS.end(), id) != PETS.end();
}

// These keys belong to the writer: snapshot_into does not let the game state replace them. The
// empty edit objects only mark which keys to write, and serialise puts the real logs in their
// place.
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
    wait_for_save();  // the newer record goes last
    return _write(get_save_path(name), serialise(snapshot(name, world, realms, state)));
}

SaveMgr::Snapshot SaveMgr::snapshot(const std::string& name, const WorldData& world,
                                    const RealmEditLogs& realms, const json& state) {
    Snapshot shot;
    snapshot_into(shot, name, world, realms, state);
    return shot;
}

void SaveMgr::snapshot_into(Snapshot& shot, const std::string& name, const WorldData& world,
                            const RealmEditLogs& realms, const json& state) {
    json record = file_record();
    if (state.is_object()) {
        for (auto it = state.begin(); it != state.end(); ++it) {
            // "name" is passed over because serialise writes it itself, and it would otherwise
            // stand in the file twice.
            if (!record.contains(it.key()) && it.key() != "name") record[it.key()] = it.value();
        }
    }
    record["version"] = SAVE_VERSION;
    record["seed"] = world.seed_val;
    json torches = json::array(), doors = json::array(), beds = json::array();
    for (const TorchRecord& t : world.torches) {
        // Built-in torches and beds are left out, as are torches in the temple zone, while doors
        // are all written.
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
    shot.name = name;
    shot.record = std::move(record);
    // Slot 0 is the overworld and realm i goes to slot i + 1, the same numbering as
    // SaveFileReader::log_slot.
    shot.edits[0] = world.edits;
    for (std::size_t i = 0; i < realms.size(); ++i) {
        // The snapshot is reused from save to save, so a realm without a log must be cleared or
        // the previous save's edits would be written again.
        if (realms[i])
            shot.edits[i + 1] = *realms[i];
        else
            shot.edits[i + 1].clear();
    }
}

std::string SaveMgr::serialise(const Snapshot& shot) {
    std::string out;
    std::size_t edit_count = 0;
    for (const EditLog& log : shot.edits) edit_count += log.size();
    // Avoids repeated growth of a large text: a million edits reserve 4,096 + 13,000,000 bytes at
    // once.
    out.reserve(4096 + edit_count * LONGEST_ENTRY);
    // The name must come first, since stored_name looks for it only at the very start of the text.
    out += NAME_OPENING;
    out += compact(json(shot.name));
    const json& record = shot.record;
    for (auto it = record.begin(); it != record.end(); ++it) {
        out += ',';
        out += compact(json(it.key()));
        out += ':';
        if (it.key() == "edits") {
            append_edits(out, &shot.edits[0]);
        } else if (is_edit_key(it.key())) {
            // The key's position in REALM_EDIT_KEYS picks the log, so that array must keep the
            // order of the realms passed to the snapshot.
            auto pos = std::find(REALM_EDIT_KEYS.begin(), REALM_EDIT_KEYS.end(), it.key());
            append_edits(out, &shot.edits[1 + (pos - REALM_EDIT_KEYS.begin())]);
        } else {
            out += compact(it.value());
        }
    }
    out += '}';
    return out;
}

bool SaveMgr::parse_profile(const std::string& text, LoadedProfile& out) {
    return SaveFileReader::read(text, out);
}

SaveMgr::LoadedProfile SaveMgr::load_profile(const std::string& name) {
    wait_for_save();  // what is read is what was last written
    return take_read(read_profile(_platform.store(), get_save_path(name)));
}

// Does the reading and parsing without touching any member; take_read then applies the result to
// the holds, notices and last failure.
SaveMgr::ProfileRead SaveMgr::read_profile(const platform::FileStore& store,
                                           const std::string& file) {
    ProfileRead out;
    out.file = file;
    std::string text;
    out.how = _read_from(store, file, MAX_SAVE_BYTES, text, out.error);
    out.why = platform::describe(out.error);
    if (out.how != Read::READ) return out;
    try {
        if (parse_profile(text, out.loaded)) return out;
        // The bytes were read but hold no usable object, so the file counts as damaged.
        out.why = "no save record";
        out.how = Read::DAMAGED;
    } catch (const std::bad_alloc&) {
        // The device is short of memory, not the file damaged: it is held, not moved.
        out.error = FileError::NO_MEMORY;
        out.why = platform::describe(out.error);
        out.how = Read::UNREADABLE;
    }
    return out;
}

SaveMgr::LoadedProfile SaveMgr::take_read(ProfileRead read) {
    _held.erase(read.file);  // every load looks at the file afresh
    if (read.error != FileError::NONE) _last_failure = read.error;
    if (read.how == Read::READ) return std::move(read.loaded);
    // A child without a save starts with an empty profile, and no notice is given.
    if (read.how == Read::MISSING) return LoadedProfile{};
    // Keep the file for a grown-up to look at, out of the way of the next save.
    _recover(read.file, read.how, false, read.why);
    return LoadedProfile{};
}
