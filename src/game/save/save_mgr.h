#pragma once
// game/save/: the profile list and each profile's save file. The save manager writes and reads
// them through the platform's file store; the streaming reader pulls edit logs out of a file
// without building a document.

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/platform.h"

#include "game/save/profile_names.h"
#include "game/world/world.h"

// The profile list and one save file per profile, in the device's per-user data directory.
// Files are written whole to a temporary name and renamed over the old one (the platform's
// write_file), so a crash mid-save never leaves a broken file. A damaged file is renamed aside,
// never overwritten, and the game goes on without it; one that cannot be set aside, or cannot be
// read at the moment (no permission, a failing device), is held: nothing is written over it.
// Whatever it did on its own is logged with the cause and told to the child once (`notices`).
class SaveMgr {
  public:
    static constexpr int SAVE_VERSION = 520;
    static constexpr const char* FILE_PREFIX = "miro_v4_";  // every file the game writes
    static constexpr const char* META_FILE = "miro_v4_meta.json";
    static constexpr const char* SAVE_PREFIX = "miro_v4_profile_";
    // Unreadable files kept aside per file, newest first; older ones are removed.
    static constexpr int KEPT_ASIDE = 5;
    // Every save file opens with the child's name, so the name is read without the rest.
    static constexpr const char* NAME_OPENING = "{\"name\":";
    static constexpr const char* FIRST_PROFILE = "小棠";
    static constexpr const char* SECOND_PROFILE = "朵朵";
    // The most a save can hold: every cell of the six realms edited, at most 16 bytes an entry,
    // and a megabyte for the rest. A larger file is none of the game's: it is kept aside unread.
    static constexpr std::uintmax_t MAX_SAVE_BYTES = 6ull * WorldData::CELL_COUNT * 16 + (1u << 20);
    // The most children the list holds: as many names as a list is read for, so every list the
    // game writes reads back whole.
    static constexpr std::size_t MAX_CHILDREN = 256;
    // A read that fails for a reason that may pass is tried this often before the file is held.
    static constexpr int READ_TRIES = 3;
    // The skins and pets a save or the appearance panel may name; anything else is refused.
    static constexpr std::array<const char*, 3> SKINS = {"boy", "girl", "him"};
    static constexpr std::array<const char*, 4> PETS = {"dog", "cat", "rabbit", "dragon"};

    // The five other realms' edit logs, saved beside the overworld's, in this order.
    static constexpr std::array<const char*, 5> REALM_EDIT_KEYS = {
        "nether_edits", "aether_edits", "ancient_edits", "end_edits", "shanhai_edits"};
    using RealmEditLogs = std::array<const EditLog*, 5>;  // null: an empty log

    // A save file as read: every key but the edit logs in `record` (where each log stands as an
    // empty record), and the logs themselves already checked, overworld first, then the realms
    // in REALM_EDIT_KEYS order.
    struct LoadedProfile {
        nlohmann::json record = nlohmann::json::object();
        std::array<SavedEdits, 6> edits;
        bool empty() const { return record.empty(); }
    };

    struct AddResult {
        bool added = false;
        bool listed = false;  // the list naming the new child is written (else it waits)
        std::string name;     // the active name afterwards
        std::string clash;    // the listed profile whose file the new name would have shared
        bool full = false;    // refused: the list already holds MAX_CHILDREN
    };

    // A save record as taken from the running game, with its own copies of the (flat) edit logs,
    // so it can be turned to text and written while play goes on.
    struct Snapshot {
        std::string name;
        nlohmann::json record;         // every key; the edit logs stand as empty records
        std::array<EditLog, 6> edits;  // the overworld's, then the realms' in REALM_EDIT_KEYS order
    };

    explicit SaveMgr(platform::Platform& platform);
    ~SaveMgr();  // a save under way lands first
    SaveMgr(const SaveMgr&) = delete;
    SaveMgr& operator=(const SaveMgr&) = delete;

    std::vector<std::string> profiles{FIRST_PROFILE, SECOND_PROFILE};
    std::string active_profile = FIRST_PROFILE;

    // The key rule and the name cut of ProfileNames, under the names the rest of the game uses.
    static std::string _safe_key(const std::string& name) { return ProfileNames::file_key(name); }
    static std::string clean_name(const std::string& raw) { return ProfileNames::clean(raw); }

    // Start-up: removes what an interrupted write left behind (the game's own *.tmp files, links
    // and folders).
    void remove_leftover_temps();
    // Reads the profile list. Its names pass the same rules as a name a child types. The two
    // first children join a list the game did not write as the parents left it (an older list,
    // a rebuilt one, one naming nobody); a list written "as_listed" keeps a removed one out. A list
    // that cannot be read is kept aside and rebuilt from the save files in the folder; a save
    // file whose child is not listed gets its child back (the name stored in the save, else the
    // file's key). The list is written back whenever it was missing, rebuilt or extended, so no
    // written list leaves out a child whose save exists.
    void load_meta();
    // Writes the list; when that fails the list waits and `write_pending_list` tries again.
    bool save_meta();
    bool list_pending() const { return _list_pending; }
    // True when no list waits to be written any more.
    bool write_pending_list() { return !_list_pending || save_meta(); }
    // Adds and activates a profile and writes the list (`listed` says whether that worked). A
    // name whose file would be another listed child's file (same key, ignoring case) is refused,
    // so no child ever overwrites another's world, and so is a new name when the list is full.
    AddResult add_profile(const std::string& raw_name);
    // Makes a listed profile active and writes the list; false (and nothing changes) for a name
    // that is not listed.
    bool set_active_profile(const std::string& name);
    // Both read the name as the name rules do, so "Zoe" with a combining accent is "Zoé".
    bool is_listed(const std::string& name) const;

    std::string get_save_path(const std::string& name) const;
    bool has_profile_save(const std::string& name) const;
    bool delete_profile_save(const std::string& name);
    // The child's save file as stored, or nothing (no file, or it cannot be read now).
    std::optional<std::string> saved_text(const std::string& name);
    // Writes a whole save record as this child's save file, as save_profile would (a held file
    // is not written over).
    bool write_saved_text(const std::string& name, const std::string& text);

    // Writes the whole save record: seed, edits, torches, doors and beds from `world` (the
    // overworld), the other realms' logs from `realms`, and every key of `state` (the game's
    // saved progress) beside them; a key of the file's own in `state` is left out. The edit logs
    // are written straight to text: a busy profile holds tens of thousands of entries.
    bool save_profile(const std::string& name, const WorldData& world, const RealmEditLogs& realms,
                      const nlohmann::json& state);
    static Snapshot snapshot(const std::string& name, const WorldData& world,
                             const RealmEditLogs& realms, const nlohmann::json& state);
    // The same into a snapshot taken before: its logs are copied over in place, with no memory
    // to ask for and clear (a big world's logs are megabytes).
    static void snapshot_into(Snapshot& shot, const std::string& name, const WorldData& world,
                              const RealmEditLogs& realms, const nlohmann::json& state);
    static std::string serialise(const Snapshot& shot);

    // The same save beside the frame: the record is taken now (a copy of the flat edit logs, a
    // millisecond or so for a big world), then turned to text and written on a worker thread
    // through the same safe write. False when it cannot start: a save is already under way, or
    // the file is held (nothing is written, as with save_profile). Every other operation on the
    // files waits for a save under way to land first.
    bool start_save(const std::string& name, const WorldData& world, const RealmEditLogs& realms,
                    const nlohmann::json& state);
    bool save_under_way() const { return _under_way.valid(); }
    // A save started beside the frame that has landed: whether it was written, once; nothing
    // while it is still being written or when none was started.
    std::optional<bool> finished_save();
    // Waits for a save under way to land (its result then comes from finished_save).
    void wait_for_save();
    // The parsed save, or an empty one. A file that exists but does not hold a readable JSON
    // object is first kept aside (`set_aside`) so no later save destroys it. The edit logs
    // are read as they stream past instead of into a document: a busy profile has tens of
    // thousands of entries.
    LoadedProfile load_profile(const std::string& name);
    // load_profile in two halves, so the heavy one can run beside the frame. `read_profile`
    // reads and parses the file and touches nothing but the store's reads; `take_read` then, in
    // the frame, does what a damaged or unreadable file needs and hands over the save (or an
    // empty one). Start the read once no save is under way, so it reads what was last written.
    struct ProfileRead;
    static ProfileRead read_profile(const platform::FileStore& store, const std::string& file);
    LoadedProfile take_read(ProfileRead read);
    static bool parse_profile(const std::string& text, LoadedProfile& out);
    // The profile list file's text as read: the names in its "profiles" list (the first
    // ProfileListReader::MAX_NAMES) and its "active" name; false when the text is no object with
    // a "profiles" list (damaged, cut short, not UTF-8, nested too deep, far too big).
    static bool parse_list(const std::string& text, std::vector<std::string>& names,
                           std::string& active, bool* as_listed = nullptr);
    // The child's name that a save file's text stores, or "" (files from before names were
    // stored have none).
    static std::string stored_name(const std::string& text);

    // The file's own keys (its version, seed, edit logs, torches, doors and beds) with their
    // defaults; the game's progress keys are its own table's.
    static nlohmann::json file_record();
    // The skins and pets the game has (SKINS, PETS).
    static bool is_skin(const std::string& id);
    static bool is_pet(const std::string& id);

    // Renames an unreadable file to "<file>.<n>.bad", n one above every number kept so far (an
    // older "<file>.bad" counts as 0), and removes all but the newest KEPT_ASIDE of them. The
    // new name, or "" if the rename failed. `why` goes into the log line.
    std::string set_aside(const std::string& file, const std::string& why = "damaged");

    // Whether this child's save file is held (see above): saves for the child are refused until
    // it is set aside or reads again at the next load.
    bool is_held(const std::string& name) const { return _held.count(get_save_path(name)) > 0; }
    // The lines for the child about recoveries since the last call, oldest first.
    std::vector<std::string> take_notices();
    // Why the last write failed, in a few words for a toast ("设备空间满了").
    std::string failure_words() const;

    enum class Read { READ, MISSING, DAMAGED, UNREADABLE };
    struct ProfileRead {
        std::string file;
        Read how = Read::MISSING;
        platform::FileError error = platform::FileError::NONE;  // why it could not be read
        std::string why;                                        // in words, for the log
        LoadedProfile loaded;
    };

  private:
    enum class Hold {
        DAMAGED,     // damaged but not set aside: set it aside before anything is written
        UNREADABLE,  // could not be read: it may be whole, so nothing is written over it
    };
    struct Outcome {
        bool written = false;
        platform::FileError error = platform::FileError::NONE;
    };

    // Writes through the platform's safe write, after a hold on the file is released; a failure
    // is logged with its cause and leaves the old file.
    bool _write(const std::string& file, const std::string& text);
    // False, logged once, while a hold on the file cannot be released.
    bool _may_write(const std::string& file);
    // A write's result as the log and the toasts tell it.
    bool _note_write(const std::string& file, const Outcome& outcome);
    // Reads a file of at most `max_bytes`, trying again when the failure may pass.
    Read _read(const std::string& file, std::uintmax_t max_bytes, std::string& text);
    static Read _read_from(const platform::FileStore& store, const std::string& file,
                           std::uintmax_t max_bytes, std::string& text, platform::FileError& error);
    // After a load found the file damaged or unreadable: set aside or held, logged and told.
    void _recover(const std::string& file, Read how, bool is_list, const std::string& why);
    bool _release_hold(const std::string& file);
    void _notice(std::string line) { _notices.push_back(std::move(line)); }
    // The list file's names and active name; READ when it is a readable list.
    Read _read_list(ProfileNames& names, std::string& active, std::string& why,
                    bool* as_listed = nullptr);
    // A list that could not be read has become readable: its children join the ones listed now.
    bool _merge_list_back();
    // A listed name that the name rules now read differently takes its save file along.
    void _move_older_save(const std::string& raw, const std::string& name);
    // Lists the child of every save file that no listed name leads to; true if any was added.
    bool _adopt_unlisted_saves(ProfileNames& names);
    // The name a save file stores for its child when it leads back to that file, else the key.
    std::string _name_for_save(const std::string& file, const std::string& key);

    platform::Platform& _platform;
    std::map<std::string, Hold> _held;  // file → why nothing may be written over it
    bool _list_pending = false;
    platform::FileError _last_failure = platform::FileError::NONE;
    bool _last_failure_held = false;
    std::vector<std::string> _notices;
    std::future<Outcome> _under_way;  // the save being written beside the frame
    std::string _under_way_file;
    // The record it writes, kept once it has landed so the next one copies into it.
    std::shared_ptr<Snapshot> _shot;
    std::optional<bool> _landed;  // its result, until finished_save hands it on
};
