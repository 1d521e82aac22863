#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_store_calls.h"

namespace platform {

struct FileEntry {
    std::string name;
    std::uintmax_t size = 0;  // bytes
};

// Why the last operation of a store failed, as a grown-up would want to hear it.
enum class FileError {
    NONE,
    NOT_FOUND,
    NO_FOLDER,      // the data folder is gone, or something else stands in its place
    NO_SPACE,       // the device is full (or over its quota)
    NO_PERMISSION,  // the folder or the file may not be read or changed
    IS_DIRECTORY,   // a folder stands where the file should be
    NOT_A_FILE,     // a link or a device node stands there
    TOO_LARGE,      // larger than the reader allows; not read
    NO_MEMORY,      // the device had no memory for it
    DEVICE,         // the device failed to read or write (EIO and the like)
    IN_USE,         // another copy of the game owns the folder; this one changes nothing
    BAD_NAME,       // not a plain file name of the folder
    OTHER,
};

// A few English words for the log: "no space left on the device".
const char* describe(FileError error);
FileError file_error_from_errno(int error_number);

// Files in one directory, written safely: data goes to a temporary name of its own in the same
// directory (created new, never through a link), is synced, then renamed over the old file, and
// the directory is synced. A crash or power loss mid-write leaves the previous file whole.
// One game owns a folder at a time: `lock` takes the folder's lock file, and a store whose folder
// another process holds refuses every change. A write may run on another thread than the rest
// (a save beside the frame), as long as no two threads write the same name at once.
class FileStore {
  public:
    // The lock file's name: it starts with '.', so no name the game writes can be it.
    static constexpr const char* LOCK_FILE = ".blockworld.lock";
    static constexpr const char* TEMP_SUFFIX = ".tmp";
    static constexpr std::uintmax_t NO_LIMIT = UINTMAX_MAX;

    explicit FileStore(std::string dir);
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // Takes the folder for this process (an exclusive lock on LOCK_FILE, held until the store is
    // gone). False only when another process holds it: from then on every change is refused.
    // A folder where no lock file can be made (read-only) is taken as free: its writes fail on
    // their own and say why.
    bool lock();
    bool in_use_elsewhere() const { return _in_use_elsewhere; }

    const std::string& dir() const { return _dir; }
    // Whether anything (a file, a folder, a link) stands at this name.
    bool exists(const std::string& name) const;
    // The file's bytes; nothing when it cannot be read or is larger than `max_bytes` (the size
    // is checked before anything is read). `last_error` says why.
    std::optional<std::string> read(const std::string& name,
                                    std::uintmax_t max_bytes = NO_LIMIT) const;
    bool write(const std::string& name, const std::string& data);
    bool remove(const std::string& name);
    bool rename(const std::string& from, const std::string& to);
    // Every plain file of the directory (temporary ones of a write cut short included; no links,
    // no folders), sorted by name; empty when the directory does not exist yet.
    std::vector<FileEntry> list() const;
    // Removes what writes cut short left under names starting with `prefix` and ending in
    // TEMP_SUFFIX, be it a file, a link (the link itself) or a folder; the names removed.
    std::vector<std::string> remove_leftover_temps(const std::string& prefix);
    // Why the last read, write, remove or rename that this thread made failed (NONE after one
    // that worked).
    FileError last_error() const { return _error(); }

    // Called after every write, remove and rename that succeeded, e.g. to flush a store that
    // lives in memory to the device's own storage.
    void set_on_change(std::function<void()> on_change) { _on_change = std::move(on_change); }

    // Test hooks: the calls every change goes through (the device's when null), and a next
    // write that stops after this many bytes and fails, as a crash would.
    void set_calls(FileStoreCalls* calls) { _calls = calls ? calls : &FileStoreCalls::system(); }
    void fail_next_write_after(long bytes) { _fail_after_bytes = bytes; }

  private:
    std::string _path(const std::string& name) const { return _dir + "/" + name; }
    // A name no other write of this process or any other has used.
    std::string _temp_path(const std::string& name);
    std::optional<std::string> _read_open(int fd, std::uintmax_t max_bytes) const;
    // A temporary of our own for `name`, opened for writing; −1 when none can be made.
    int _open_temp(const std::string& name, std::string& tmp);
    // Writes, syncs and closes it.
    bool _write_temp(int fd, const std::string& data);
    void _sync_dir();
    bool _may_change(const std::string& name);
    bool _fail(FileError error) const;
    bool _fail_errno() const;

    void _changed() const {
        if (_on_change) _on_change();
    }

    std::string _dir;
    FileStoreCalls* _calls = &FileStoreCalls::system();
    int _lock_fd = -1;
    bool _in_use_elsewhere = false;
    static FileError& _error();  // this thread's

    std::atomic<unsigned long> _temp_count{0};
    std::atomic<long> _fail_after_bytes{-1};
    std::function<void()> _on_change;
};

}  // namespace platform
