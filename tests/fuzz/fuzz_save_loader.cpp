// Feeds arbitrary bytes to the game as the active profile's save file and loads it as a start-up
// does — read and parse the file, replay every realm's edits, take every progress key — then
// collects the state for the next save. The terrain is generated once and copied, so the fuzzer
// spends its time in the loader.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/controller/main.h"
#include "platform/headless/headless_platform.h"

namespace {

struct Game {
    Game() : device(data_dir()), main(device, Rng(1)) {
        main.start();
        generated = main.overworld;
    }
    static std::string data_dir() {
        const char* dir = std::getenv("BW_FUZZ_DIR");
        return dir ? dir : "/dev/shm/blockworld-fuzz-save";
    }
    platform::HeadlessPlatform device;
    Main main;
    WorldData generated;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game* game = new Game();
    Main& m = game->main;
    std::string file = m.save_mgr.get_save_path(m.save_mgr.active_profile);
    {
        std::ofstream out(game->device.store().dir() + "/" + file,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SaveMgr::LoadedProfile saved = m.save_mgr.load_profile(m.save_mgr.active_profile);
    m.overworld = game->generated;
    m._take_save_state(saved.record);
    m.overworld.apply_saved_data(saved.record, saved.edits[0]);
    for (int realm = 1; realm < 6; ++realm) m.grids[realm].replay_edits(saved.edits[realm], false);
    nlohmann::json state = m._collect_save_state();
    (void)state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
