/*
 * Holds the parts of Platform that backends can share: colour packing, the file name check,
 * reading a file from outside, exporting one and the local date. File trouble comes back as a
 * FileError in the returned struct.
 */
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace platform {

std::uint32_t pack_rgba(Color c) {
    auto byte = [](float v) {
        // Rounds to nearest: 0.5 gives 127.5 and so 128, where a plain cast would give 127.
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

bool is_safe_file_name(const std::string& name) {
    // The leading dot test also refuses "." and "..".
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    }
    return true;
}

IncomingFile read_incoming_file(const std::string& path, std::uintmax_t max_bytes) {
    namespace fs = std::filesystem;
    IncomingFile file;
    file.name = fs::path(path).filename().string();
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        file.error = FileError::NOT_FOUND;
    } else if (!fs::is_regular_file(status)) {
        file.error = fs::is_directory(status) ? FileError::IS_DIRECTORY : FileError::NOT_A_FILE;
    } else if (std::uintmax_t size = fs::file_size(path, ec); ec || size > max_bytes) {
        // On failure file_size returns the largest uintmax_t, so ec is looked at first; otherwise
        // the error would pass for TOO_LARGE.
        file.error = ec ? FileError::OTHER : FileError::TOO_LARGE;  // refused before it is read
    } else {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // A read that ends early sets the stream's fail state, so bytes stays unset rather than
        // holding part of a file.
        if (!in || in.gcount() != static_cast<std::streamsize>(size))
            file.error = FileError::NO_PERMISSION;
        else
            file.bytes = std::move(bytes);
    }
    return file;
}

Platform::HandOver Platform::hand_over_file(const std::string& name, const std::string& data) {
    namespace fs = std::filesystem;
    std::string dir = store().dir() + "/" + EXPORTS_FOLDER;
    // Only a folder of our own: a link or a file standing at its name is never written through.
    auto is_own_folder = [&dir] {
        std::error_code ec;
        // symlink_status does not follow links, so a link to a folder is refused too. A missing
        // name passes, since the folder is made next.
        fs::file_status status = fs::symlink_status(dir, ec);
        return !fs::exists(status) || fs::is_directory(status);
    };
    if (!is_own_folder()) return {"", FileError::NOT_A_FILE};
    FileStore exports(dir);  // made here, at the first export
    // Looked at again because something else may have taken the name since the first check.
    if (!is_own_folder()) return {"", FileError::NOT_A_FILE};
    if (!exports.write(name, data)) return {"", exports.last_error()};
    return {dir + "/" + name, FileError::NONE};
}

std::string Platform::local_date() const {
    std::time_t now = std::time(nullptr);
    std::tm day{};
    // Fills the caller's own struct, where localtime would share one static buffer between
    // threads.
    localtime_r(&now, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

}  // namespace platform
