#pragma once
// A data folder as its files and their bytes, for tests that compare a folder before and after a
// step, or lay one down as it was. The game's lock file is left out: it belongs to the running
// game, not to the saves.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/file_store.h"

namespace folder_files {

using Files = std::map<std::string, std::string>;

inline std::string text_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under `dir`, those in its folders named by their path inside it ("exports/x").
inline Files read(const std::string& dir) {
    Files out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().lexically_relative(dir).string();
        if (name == platform::FileStore::LOCK_FILE) continue;
        out[name] = text_of(entry.path());
    }
    return out;
}

// `dir` made afresh, holding exactly `files`.
inline void write(const std::string& dir, const Files& files) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& [name, text] : files) {
        std::filesystem::path path = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
}

}  // namespace folder_files
