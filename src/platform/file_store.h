#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileEntry {
    std::string name;
    std::uintmax_t size = 0;  // bytes
};

// Files in one directory, written safely: data goes to a temporary name in the same directory,
// is flushed and synced, then renamed over the old file, and the directory is synced. A crash or
// power loss mid-write leaves the previous file whole.
class FileStore {
  public:
    explicit FileStore(std::string dir);

    const std::string& dir() const { return _dir; }
    bool exists(const std::string& name) const;
    std::optional<std::string> read(const std::string& name) const;
    bool write(const std::string& name, const std::string& data);
    bool remove(const std::string& name);
    bool rename(const std::string& from, const std::string& to);
    // Every plain file of the directory (temporary ones of a write cut short included), sorted
    // by name; empty when the directory does not exist yet.
    std::vector<FileEntry> list() const;

    // Called after every write, remove and rename that succeeded, e.g. to flush a store that
    // lives in memory to the device's own storage.
    void set_on_change(std::function<void()> on_change) { _on_change = std::move(on_change); }

    // Test hook: the next write stops after this many bytes and fails, as a crash would.
    void fail_next_write_after(long bytes) { _fail_after_bytes = bytes; }

  private:
    std::string _path(const std::string& name) const { return _dir + "/" + name; }

    void _changed() const {
        if (_on_change) _on_change();
    }

    std::string _dir;
    long _fail_after_bytes = -1;
    std::function<void()> _on_change;
};

}  // namespace platform
