// Feeds arbitrary bytes to the game as a child's save file and holds the loader to its promise:
// every edit the file holds reaches the game (checked against a reader of its own, the JSON
// document), the quick pass over compact edit logs reads it as the token-by-token reader does,
// what loads saves back, and the saved file loads to the same state. A file that
// does not parse loads as a fresh world and is kept aside byte for byte. The world replay is the
// game's (edits, torches, doors and beds into a grid, every progress key into Main), but over a
// blank grid rather than generated terrain, so each input takes well under a millisecond.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "fuzz_dir.h"
#include "game/controller/main.h"
#include "game/controller/saved_progress.h"
#include "game/save/save_file_reader.h"
#include "game/world/blocks.h"
#include "platform/headless/headless_platform.h"

namespace {

void require(bool promise_kept) {
    if (!promise_kept) std::abort();
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a load leaves in the game: the overworld's grid and records, every other realm's log,
// and the progress keys as Main holds them.
struct Loaded {
    WorldData overworld;
    std::array<EditLog, 5> realm_logs;
    nlohmann::json state;

    SaveMgr::RealmEditLogs logs() const {
        SaveMgr::RealmEditLogs out;
        for (std::size_t i = 0; i < realm_logs.size(); ++i) out[i] = &realm_logs[i];
        return out;
    }
};

void replay(Main& game, const SaveMgr::LoadedProfile& saved, Loaded& into) {
    into.overworld.clear();
    into.overworld.apply_saved_data(saved.record, saved.edits[0]);
    for (std::size_t i = 0; i < into.realm_logs.size(); ++i) {
        into.realm_logs[i].clear();
        for (auto [cell, id] : saved.edits[i + 1]) into.realm_logs[i].set(cell, id);
    }
    game.take_save_state(saved.record);
    into.state = saved_progress::collect(game);
}

// The edits under one top-level key as the document holds them: a key of one to seven digits
// naming a cell, a whole number naming a block. A cell written under two keys ("5", "005") may
// hold either block: the document does not keep their order.
std::map<int, std::set<int>> edits_in(const nlohmann::json& doc, const char* key) {
    std::map<int, std::set<int>> out;
    auto log = doc.find(key);
    if (log == doc.end() || !log->is_object()) return out;
    for (auto it = log->begin(); it != log->end(); ++it) {
        const std::string& cell = it.key();
        bool digits = !cell.empty() && cell.size() <= 7 &&
                      cell.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || std::stoi(cell) >= WorldData::CELL_COUNT || !it->is_number()) continue;
        double id = it->get<double>();
        if (id != std::floor(id) || id < 0 || id >= Blocks::GRID_BLOCK_COUNT) continue;
        out[std::stoi(cell)].insert(static_cast<int>(id));
    }
    return out;
}

// Every edit the document holds is in what the loader handed on, under the same cell.
bool holds_every_edit(const nlohmann::json& doc, const SaveMgr::LoadedProfile& saved) {
    for (std::size_t slot = 0; slot < saved.edits.size(); ++slot) {
        const char* key = slot == 0 ? "edits" : SaveMgr::REALM_EDIT_KEYS[slot - 1];
        std::map<int, int> loaded;
        for (auto [cell, id] : saved.edits[slot]) loaded[cell] = id;
        for (const auto& [cell, ids] : edits_in(doc, key)) {
            auto it = loaded.find(cell);
            if (it == loaded.end() || ids.count(it->second) == 0) return false;
        }
    }
    return true;
}

bool same_places(const WorldData& a, const WorldData& b) {
    auto torch = [](const TorchRecord& t, const TorchRecord& u) {
        return t.x == u.x && t.y == u.y && t.z == u.z;
    };
    auto door = [](const DoorRecord& d, const DoorRecord& e) {
        return d.x == e.x && d.y == e.y && d.z == e.z && d.open == e.open && d.dir == e.dir;
    };
    auto bed = [](const BedRecord& c, const BedRecord& d) {
        return c.x == d.x && c.y == d.y && c.z == d.z;
    };
    return std::equal(a.torches.begin(), a.torches.end(), b.torches.begin(), b.torches.end(),
                      torch) &&
           std::equal(a.doors.begin(), a.doors.end(), b.doors.begin(), b.doors.end(), door) &&
           std::equal(a.beds.begin(), a.beds.end(), b.beds.begin(), b.beds.end(), bed);
}

struct Rig {
    Rig() : device(dir.path()), game(device, Rng(1)) { game.start(); }
    FuzzDir dir{"save"};
    platform::HeadlessPlatform device;
    Main game;
    Loaded first, second;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig* rig = new Rig();
    Main& game = rig->game;
    SaveMgr& saves = game.save_mgr;
    const std::string name = saves.active_profile;
    const std::string path = rig->dir.path() + "/" + saves.get_save_path(name);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    rig->device.logged.clear();  // kept, libFuzzer would take each line for a leak and go slow

    SaveMgr::LoadedProfile saved, streamed;
    bool parsed = SaveMgr::parse_profile(bytes, saved);
    // The compact logs' quick pass reads every text as the token-by-token reader alone does.
    require(SaveFileReader::read_streaming(bytes, streamed) == parsed);
    require(streamed.record == saved.record && streamed.edits == saved.edits);
    if (!parsed) {
        rig->dir.empty_it();
        std::ofstream(path, std::ios::binary) << bytes;
        require(saves.load_profile(name).empty());
        require(!std::filesystem::exists(path) && file_text(path + ".1.bad") == bytes);
        return 0;
    }

    require(holds_every_edit(nlohmann::json::parse(bytes, nullptr, false), saved));
    replay(game, saved, rig->first);
    require(saves.save_profile(name, rig->first.overworld, rig->first.logs(), rig->first.state));
    std::string written = file_text(path);
    SaveMgr::LoadedProfile reread;
    require(SaveMgr::parse_profile(written, reread));
    replay(game, reread, rig->second);
    require(rig->second.overworld.edits == rig->first.overworld.edits);
    require(same_places(rig->second.overworld, rig->first.overworld));
    require(rig->second.realm_logs == rig->first.realm_logs);
    require(rig->second.state == rig->first.state);
    require(saves.save_profile(name, rig->second.overworld, rig->second.logs(), rig->second.state));
    require(file_text(path) == written);
    return 0;
}
