// Feeds arbitrary bytes to the game as its profile list and holds the loader to its promises:
// a list it can read (a JSON object with a "profiles" list, at most 1 MB) keeps every child it
// names among its first 256 texts (each whose save file no earlier name already owns is still
// listed, under a name that leads to that same file), unless there are more than the 256 the
// list holds with the two first children, and sets nothing aside; a list it cannot
// read is kept aside byte for byte. The two first children are listed unless a readable list
// written "as_listed" names other children (parents may remove them); the list is never empty,
// the active child is one of it, and the list written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/json_read.h"
#include "fuzz_dir.h"
#include "game/save/profile_list_reader.h"
#include "game/save/save_mgr.h"
#include "platform/headless/headless_platform.h"

namespace {

void require(bool promise_kept) {
    if (!promise_kept) std::abort();
}

std::string identity_of(const std::string& name) {
    return ProfileNames::identity(ProfileNames::file_key(ProfileNames::clean(name)));
}

// The save-file identities of the children a readable list names among its first MAX_NAMES
// texts: a later name that would share an earlier one's file is the same child.
std::set<std::string> listed_children(const nlohmann::json& meta) {
    std::set<std::string> children;
    std::size_t texts = 0;
    for (const nlohmann::json& v : meta["profiles"]) {
        if (!v.is_string()) continue;
        if (++texts > ProfileListReader::MAX_NAMES) break;
        if (!ProfileNames::clean(v.get<std::string>()).empty())
            children.insert(identity_of(v.get<std::string>()));
    }
    return children;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzDir dir("meta");
    static platform::HeadlessPlatform* device = new platform::HeadlessPlatform(dir.path());
    dir.empty_it();
    device->logged.clear();  // kept, libFuzzer would take each line for a leak and go slow
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir.path() + "/" + SaveMgr::META_FILE, std::ios::binary) << bytes;

    SaveMgr mgr(*device);
    mgr.load_meta();

    std::set<std::string> loaded;
    for (const std::string& name : mgr.profiles) loaded.insert(identity_of(name));
    nlohmann::json meta = json_read::parse(bytes);
    bool readable = bytes.size() <= ProfileListReader::MAX_TEXT_BYTES && meta.is_object() &&
                    meta.contains("profiles") && meta["profiles"].is_array();
    std::string aside = dir.path() + "/" + SaveMgr::META_FILE + ".1.bad";
    std::set<std::string> named = readable ? listed_children(meta) : std::set<std::string>{};
    auto as_listed = readable ? meta.find("as_listed") : meta.end();
    bool first_children = !readable || named.empty() || as_listed == meta.end() ||
                          !as_listed->is_boolean() || !as_listed->get<bool>();
    if (readable) {
        // Every child named, unless more are named than the list holds beside the two first.
        std::set<std::string> wanted = named;
        if (first_children) {
            wanted.insert(identity_of(SaveMgr::FIRST_PROFILE));
            wanted.insert(identity_of(SaveMgr::SECOND_PROFILE));
        }
        bool room = wanted.size() <= SaveMgr::MAX_CHILDREN;
        for (const std::string& child : named) require(!room || loaded.count(child) == 1);
        for (const std::string& child : loaded) require(wanted.count(child) == 1);
        require(room || loaded.size() == SaveMgr::MAX_CHILDREN);
        require(!std::filesystem::exists(aside));
    } else {
        require(std::filesystem::exists(aside) && file_text(aside) == bytes);
    }
    require(!first_children || loaded.count(identity_of(SaveMgr::FIRST_PROFILE)) == 1);
    require(!first_children || loaded.count(identity_of(SaveMgr::SECOND_PROFILE)) == 1);
    require(!loaded.empty());
    require(loaded.size() == mgr.profiles.size());  // no two listed children share a file
    bool active_listed = false;
    for (const std::string& name : mgr.profiles) active_listed |= name == mgr.active_profile;
    require(active_listed);

    // What is written now reads back as the same list.
    require(mgr.save_meta());
    SaveMgr again(*device);
    again.load_meta();
    require(again.profiles == mgr.profiles && again.active_profile == mgr.active_profile);
    return 0;
}
