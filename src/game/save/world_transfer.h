#pragma once
#include <cstdint>
#include <string>

#include "game/save/save_mgr.h"

// A child's world as one file to carry to another device (a new tablet, a cleared browser): the
// save record exactly as the game stores it, wrapped in a small header that says what the file
// is, which game wrote it, whose world it is and a SHA-256 of the record, so a file that was cut
// short or changed on the way is refused whole before anything in the data folder changes.
//
//   {"format":"xtworld","version":1,"game":"…","name":"小棠","sha256":"…","record":"{…}"}
//
// The record travels as a string, byte for byte, so the checksum covers exactly what is stored.
class WorldTransfer {
  public:
    static constexpr const char* FORMAT = "xtworld";
    static constexpr int VERSION = 1;
    static constexpr const char* EXTENSION = ".xtworld";
    // The record inside is held to a save file's own limit; the file around it may be larger
    // by the escaping of the record's quotes.
    static constexpr std::uintmax_t MAX_BYTES = 2 * SaveMgr::MAX_SAVE_BYTES;

    enum class Refusal {
        NONE,
        TOO_LARGE,      // over MAX_BYTES
        NOT_A_WORLD,    // not JSON, or no header of this format
        NEWER_VERSION,  // written by a newer game than this one
        DAMAGED,        // the record does not match its checksum
        UNREADABLE,     // the record is no save the game can read
        BAD_NAME,       // the header's name is not the record's, or no name a child could have
    };

    struct Opened {
        Refusal refusal = Refusal::NOT_A_WORLD;
        std::string name;    // the child's name the record stores
        std::string record;  // the save record, ready to be written as that child's save file
        bool ok() const { return refusal == Refusal::NONE; }
    };

    // The carried file for a save record as stored (its name is read from the record).
    static std::string pack(const std::string& record, const std::string& game_version);
    // Checks a carried file whole: size, header, checksum, the record read by the save reader
    // under a save's own limits, the name.
    static Opened open(const std::string& text);
    // The record with its child's name changed (for a second child of the same name): the
    // writer puts the name first, so only the opening changes. "" if the record has no name.
    static std::string renamed(const std::string& record, const std::string& new_name);
    // "<name>-<yyyy-mm-dd>.xtworld", with every character a file system refuses in a name
    // (slashes, colons, controls, a leading dot) turned into "_": a name never picks a folder.
    static std::string file_name(const std::string& name, const std::string& date);
};
