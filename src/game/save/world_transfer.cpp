/*
 * Wraps a stored save record in a checksummed JSON envelope and takes it out again on the other
 * side. Opening stops at the first test that fails, and the name and record are filled in only
 * after the last one passes, so a refused file hands back neither. The functions work on strings
 * alone; writing the result to disk is left to the caller.
 */
#include "game/save/world_transfer.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/sha256.h"
#include "game/save/profile_names.h"

using json = nlohmann::json;

namespace {

std::string compact(const json& v) {
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The opening the save writer gives a record of this child.
std::string name_opening(const std::string& name) {
    return std::string(SaveMgr::NAME_OPENING) + compact(json(name));
}

}  // namespace

std::string WorldTransfer::pack(const std::string& record, const std::string& game_version) {
    // Written by hand, not through a json object, so the keys keep this order and the record
    // string is not copied into a document first.
    std::string out = "{\"format\":" + compact(json(FORMAT));
    out += ",\"version\":" + std::to_string(VERSION);
    out += ",\"game\":" + compact(json(game_version));
    out += ",\"name\":" + compact(json(SaveMgr::stored_name(record)));
    out += ",\"sha256\":" + compact(json(Sha256::hex(Sha256::of(record))));
    out += ",\"record\":" + compact(json(record));
    out += '}';
    return out;
}

WorldTransfer::Opened WorldTransfer::open(const std::string& text) {
    Opened out;
    if (text.size() > MAX_BYTES) {
        out.refusal = Refusal::TOO_LARGE;
        return out;
    }
    json file = json_read::parse(text, 4);
    if (!file.is_object() || json_read::text_at(file, "format", "") != FORMAT ||
        !file.contains("record") || !file["record"].is_string()) {
        return out;  // NOT_A_WORLD
    }
    // 0 is the fallback and lies below the accepted range, so it marks a version that cannot be
    // used.
    int version = json_read::int_at(file, "version", 1, 1 << 30, 0);
    if (version == 0) return out;  // NOT_A_WORLD
    if (version > VERSION) {
        out.refusal = Refusal::NEWER_VERSION;
        return out;
    }
    const std::string& record = file["record"].get_ref<const std::string&>();
    if (record.size() > SaveMgr::MAX_SAVE_BYTES) {
        out.refusal = Refusal::TOO_LARGE;
        return out;
    }
    // The hash covers the unescaped string, as in pack. A missing checksum reads as "", which
    // equals no digest, so it counts as damage.
    if (json_read::text_at(file, "sha256", "") != Sha256::hex(Sha256::of(record))) {
        out.refusal = Refusal::DAMAGED;
        return out;
    }
    // Parsed only as a test; the caller gets the text itself.
    SaveMgr::LoadedProfile loaded;
    if (!SaveMgr::parse_profile(record, loaded)) {
        out.refusal = Refusal::UNREADABLE;
        return out;
    }
    std::string name = SaveMgr::stored_name(record);
    if (name.empty() || ProfileNames::clean(name) != name ||
        json_read::text_at(file, "name", "") != name) {
        out.refusal = Refusal::BAD_NAME;
        return out;
    }
    out.refusal = Refusal::NONE;
    out.name = std::move(name);
    out.record = record;
    return out;
}

std::string WorldTransfer::renamed(const std::string& record, const std::string& new_name) {
    std::string old_name = SaveMgr::stored_name(record);
    std::string opening = name_opening(old_name);
    // For Zoe the opening is {"name":"Zoe", 13 bytes long, and everything from offset 13 on is
    // kept unchanged.
    if (old_name.empty() || record.compare(0, opening.size(), opening) != 0) return "";
    return name_opening(new_name) + record.substr(opening.size());
}

std::string WorldTransfer::file_name(const std::string& name, const std::string& date) {
    std::string safe;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // UTF-8 bytes from 0x80 up pass, so Chinese names survive; where char is signed, they
        // would count as controls without the cast.
        bool refused = byte < 0x20 || byte == 0x7f || std::strchr("/\\:*?\"<>|", c) != nullptr;
        safe += refused ? '_' : c;
    }
    if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
    return safe + "-" + date + EXTENSION;
}
