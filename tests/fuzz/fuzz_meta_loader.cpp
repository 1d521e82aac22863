// Feeds arbitrary bytes to the profile list loader.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/save/save_mgr.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* dir = std::getenv("BW_FUZZ_DIR");
    static platform::HeadlessPlatform* device =
        new platform::HeadlessPlatform(dir ? dir : "/dev/shm/blockworld-fuzz-meta");
    {
        std::ofstream out(device->store().dir() + "/" + SaveMgr::META_FILE,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SaveMgr mgr(*device);
    mgr.load_meta();
    // Whatever was read, the list is usable: both first profiles present, the active one listed.
    bool has_active = false;
    for (const std::string& name : mgr.profiles) has_active |= name == mgr.active_profile;
    if (!has_active || mgr.profiles.size() < 2) std::abort();
    mgr.add_profile(mgr.profiles.back() + "x");
    return 0;
}
