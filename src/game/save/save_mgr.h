#pragma once
// game/save/: the profile list and each profile's save file. The save manager writes and reads
// them through the platform's file store; the streaming reader pulls edit logs out of a file
// without building a document.

#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/platform.h"

#include "game/world/world.h"

// The profile list and one save file per profile, in the device's per-user data directory.
// Files are written whole to a temporary name and renamed over the old one (the platform's
// write_file), so a crash mid-save never leaves a broken file.
class SaveMgr {
  public:
    static constexpr int SAVE_VERSION = 520;
    static constexpr int MAX_NAME_CODE_POINTS = 8;
    static constexpr const char* META_FILE = "miro_v4_meta.json";
    static constexpr const char* SAVE_PREFIX = "miro_v4_profile_";
    static constexpr const char* FIRST_PROFILE = "小棠";
    static constexpr const char* SECOND_PROFILE = "朵朵";

    // The five other realms' edit logs, saved beside the overworld's, in this order.
    static constexpr std::array<const char*, 5> REALM_EDIT_KEYS = {
        "nether_edits", "aether_edits", "ancient_edits", "end_edits", "shanhai_edits"};
    using RealmEditLogs = std::array<const std::map<int, int>*, 5>;  // null: an empty log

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
        std::string name;   // the active name afterwards
        std::string clash;  // the listed profile whose file the new name would have shared
    };

    explicit SaveMgr(platform::Platform& platform);

    std::vector<std::string> profiles{FIRST_PROFILE, SECOND_PROFILE};
    std::string active_profile = FIRST_PROFILE;

    // Each character stays if it is an ASCII digit or letter or a CJK ideograph; everything else
    // becomes "_"; an empty result becomes "default".
    static std::string _safe_key(const std::string& name);
    // Surrounding spaces removed and cut to the first 8 code points, never inside a character.
    static std::string clean_name(const std::string& raw);

    void load_meta();
    bool save_meta();
    // Adds and activates a profile. A name whose file would be another listed child's file
    // (same key, ignoring case) is refused, so no child ever overwrites another's world.
    AddResult add_profile(const std::string& raw_name);
    void set_active_profile(const std::string& name);

    std::string get_save_path(const std::string& name) const;
    bool has_profile_save(const std::string& name) const;
    bool delete_profile_save(const std::string& name);

    // Writes the whole save record: seed, edits, torches, doors and beds from `world` (the
    // overworld), the other realms' logs from `realms`, every other key from `state`, with
    // defaults where `state` lacks one. The edit logs are written straight to text: a busy
    // profile holds tens of thousands of entries.
    bool save_profile(const std::string& name, const WorldData& world, const RealmEditLogs& realms,
                      const nlohmann::json& state);
    // The parsed save, or an empty one. A file that exists but does not hold a readable JSON
    // object is first renamed aside (name + ".bad") so no later save destroys it. The edit logs
    // are read as they stream past instead of into a document: a busy profile has tens of
    // thousands of entries.
    LoadedProfile load_profile(const std::string& name);
    static bool parse_profile(const std::string& text, LoadedProfile& out);

    // Every key of the save record with its default, for a given profile name.
    static nlohmann::json default_record(const std::string& name);

  private:
    // Writes through the platform's safe write; a failure is logged and leaves the old file.
    bool _write(const std::string& file, const std::string& text);

    platform::Platform& _platform;
};
