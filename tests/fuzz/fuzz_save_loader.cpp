// Feeds arbitrary bytes to the game as a child's save file and holds the loader to its promise:
// what loads saves back, and the saved file loads to the same state. A file that does not parse
// loads as a fresh world and is kept aside byte for byte. The world replay is the game's
// (edits, torches, doors and beds into a grid, every progress key into Main), but over a blank
// grid rather than generated terrain, so each input takes well under a millisecond.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_dir.h"
#include "game/controller/main.h"
#include "game/controller/saved_progress.h"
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
    game._take_save_state(saved.record);
    into.state = saved_progress::collect(game);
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

    SaveMgr::LoadedProfile saved;
    if (!SaveMgr::parse_profile(bytes, saved)) {
        rig->dir.empty_it();
        std::ofstream(path, std::ios::binary) << bytes;
        require(saves.load_profile(name).empty());
        require(!std::filesystem::exists(path) && file_text(path + ".1.bad") == bytes);
        return 0;
    }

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
