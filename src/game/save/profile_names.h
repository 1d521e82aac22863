#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The children's names in display order, with the rules every name passes before it is listed,
// whether a child types it or it is read back from the profile list: control and bidi characters
// dropped, accents composed (NFC), spaces around it removed, cut to 8 characters, and refused
// when its save file would be another listed child's file.
// Both checks are hash look-ups, so a list of any length is read in one pass.
class ProfileNames {
  public:
    static constexpr int MAX_CODE_POINTS = 8;  // the new player's name field stops there too

    enum class Verdict {
        EMPTY,   // nothing left after trimming
        LISTED,  // already in the list, exactly
        CLASH,   // would share a listed child's save file
        NEW,     // may be added
    };
    struct Check {
        Verdict verdict = Verdict::EMPTY;
        std::string name;   // the cleaned name
        std::string clash;  // for CLASH: the listed name whose file it would share
    };

    ProfileNames() = default;
    explicit ProfileNames(const std::vector<std::string>& names);

    // Control and bidi characters dropped, composed to NFC, surrounding spaces removed and cut to
    // the first 8 code points, never inside a character.
    static std::string clean(const std::string& raw);
    // The rule before names were composed and controls dropped, which older lists were written
    // under: a name it reads differently had its save file under this name's key.
    static std::string clean_before_composing(const std::string& raw);
    // The part of a save file's name that a profile name gives: each character stays if it is an
    // ASCII digit or letter or a CJK ideograph, everything else becomes "_"; an empty result
    // becomes "default".
    static std::string file_key(const std::string& name);
    // A file key as a file system that ignores case sees it: two keys with one identity are one
    // file on some devices.
    static std::string identity(const std::string& key);

    Check check(const std::string& raw) const;
    // Adds a name whose check said NEW, at the end or at the front.
    void add(const std::string& name);
    void add_front(const std::string& name);
    bool contains(const std::string& name) const { return _names.count(name) > 0; }
    // Whether some listed name's save file has this identity.
    bool owns_identity(const std::string& identity) const { return _owners.count(identity) > 0; }

    const std::vector<std::string>& names() const { return _ordered; }

  private:
    std::vector<std::string> _ordered;
    std::unordered_set<std::string> _names;
    std::unordered_map<std::string, std::string> _owners;  // identity → listed name
};
