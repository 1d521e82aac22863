#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace platform {

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void sync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileStore::FileStore(std::string dir) : _dir(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
}

bool FileStore::exists(const std::string& name) const {
    if (!is_safe_file_name(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(_path(name), ec);
}

std::optional<std::string> FileStore::read(const std::string& name) const {
    if (!is_safe_file_name(name)) return std::nullopt;
    std::ifstream in(_path(name), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Read straight into a string of the file's size: a large save is copied once, not thrice.
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string data(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(data.data(), size)) return std::nullopt;
    return data;
}

bool FileStore::write(const std::string& name, const std::string& data) {
    if (!is_safe_file_name(name)) return false;
    std::string tmp = _path(name) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t size = data.size();
    bool injected_failure = _fail_after_bytes >= 0;
    if (injected_failure && static_cast<std::size_t>(_fail_after_bytes) < size)
        size = static_cast<std::size_t>(_fail_after_bytes);
    _fail_after_bytes = -1;
    bool ok = write_all(fd, data.data(), size) && !injected_failure && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        // The old file is untouched; the half-written temporary is left for nobody.
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), _path(name).c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    sync_dir(_dir);
    _changed();
    return true;
}

bool FileStore::remove(const std::string& name) {
    if (!is_safe_file_name(name)) return false;
    if (::unlink(_path(name).c_str()) != 0) return false;
    _changed();
    return true;
}

bool FileStore::rename(const std::string& from, const std::string& to) {
    if (!is_safe_file_name(from) || !is_safe_file_name(to)) return false;
    if (::rename(_path(from).c_str(), _path(to).c_str()) != 0) return false;
    sync_dir(_dir);
    _changed();
    return true;
}

std::vector<FileEntry> FileStore::list() const {
    std::vector<FileEntry> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        std::error_code size_ec;
        if (!entry.is_regular_file(size_ec)) continue;
        std::uintmax_t size = entry.file_size(size_ec);
        out.push_back({entry.path().filename().string(), size_ec ? 0 : size});
    }
    std::sort(out.begin(), out.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace platform
