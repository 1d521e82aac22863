/*
 * Turns named reads and writes in one folder into POSIX calls and reports failures as a per-thread
 * FileError. A write passes the name and ownership check, fills an exclusively created temporary,
 * syncs and closes it, and renames it over the target; the folder is then synced and the change
 * callback runs. Remove and rename share that check and ending. Reads check the opened descriptor
 * before allocating memory. `lock` has to run before the first change for the ownership check to
 * have any effect, since a store that never called it counts the folder as free.
 */
#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>

#include "platform/platform.h"

namespace platform {

// There is no default case, so a compiler can warn when a new enumerator has no text. OTHER, or a
// value outside the enum, reaches the final return.
const char* describe(FileError error) {
    switch (error) {
        case FileError::NONE:
            return "no error";
        case FileError::NOT_FOUND:
            return "no such file";
        case FileError::NO_FOLDER:
            return "the data folder is missing";
        case FileError::NO_SPACE:
            return "no space left on the device";
        case FileError::NO_PERMISSION:
            return "no permission";
        case FileError::IS_DIRECTORY:
            return "a folder is in the way";
        case FileError::NOT_A_FILE:
            return "a link or other non-file is in the way";
        case FileError::TOO_LARGE:
            return "far larger than any save";
        case FileError::NO_MEMORY:
            return "not enough memory";
        case FileError::DEVICE:
            return "the device failed to read or write";
        case FileError::IN_USE:
            return "the folder belongs to another game window";
        case FileError::BAD_NAME:
            return "not a plain file name";
        case FileError::OTHER:
            break;
    }
    return "the system refused";
}

// ENOENT becomes NOT_FOUND here, which suits reading, removing and renaming; `_open_temp` maps it
// to NO_FOLDER itself because it creates the file. ELOOP is what open reports when O_NOFOLLOW
// meets a link as the last path component.
FileError file_error_from_errno(int error_number) {
    switch (error_number) {
        case ENOENT:
            return FileError::NOT_FOUND;
        case ENOTDIR:
            return FileError::NO_FOLDER;
        case ENOSPC:
        case EDQUOT:
            return FileError::NO_SPACE;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::NO_PERMISSION;
        case EISDIR:
        case ENOTEMPTY:
            return FileError::IS_DIRECTORY;
        case ELOOP:
            return FileError::NOT_A_FILE;
        case EFBIG:
            return FileError::TOO_LARGE;
        case ENOMEM:
            return FileError::NO_MEMORY;
        case EIO:
            return FileError::DEVICE;
        default:
            return FileError::OTHER;
    }
}

// One slot per thread, shared by all stores used on that thread: an operation on a second store
// overwrites the first one's error. A save thread's failure is therefore visible only through
// `last_error` called on that thread.
FileError& FileStore::_error() {
    thread_local FileError error = FileError::NONE;
    return error;
}

FileStore::FileStore(std::string dir) : _dir(std::move(dir)) {
    std::error_code ec;
    // Uses the member because the parameter has been moved from. The error code keeps this from
    // throwing on a filesystem error; a folder that could not be made shows up when a later
    // operation fails.
    std::filesystem::create_directories(_dir, ec);
}

FileStore::~FileStore() {
    // Closing the lock file's last descriptor releases the lock.
    if (_lock_fd >= 0) ::close(_lock_fd);
}

// Calling it again while the lock is held changes nothing. True means "not known to be held
// elsewhere", not "locked": a failed open or an flock error other than EWOULDBLOCK also gives
// true, with `_lock_fd` still −1.
bool FileStore::lock() {
    if (_lock_fd >= 0) return true;
    int fd = ::open(_path(LOCK_FILE).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno has to be read before close, which may overwrite it.
        _in_use_elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !_in_use_elsewhere;
    }
    // The descriptor stays open for the store's life because the lock lives on it; O_CLOEXEC keeps
    // a program started by exec from holding it on.
    _lock_fd = fd;
    return true;
}

bool FileStore::_fail(FileError error) const {
    _error() = error;
    return false;
}

bool FileStore::_fail_errno() const {
    return _fail(file_error_from_errno(errno));
}

// Gate for write, remove and rename. Clearing the error on success matters beyond `last_error`:
// `write` later takes NONE to mean that no helper has recorded a cause yet.
bool FileStore::_may_change(const std::string& name) {
    if (!is_safe_file_name(name)) return _fail(FileError::BAD_NAME);
    if (_in_use_elsewhere) return _fail(FileError::IN_USE);
    _error() = FileError::NONE;
    return true;
}

bool FileStore::exists(const std::string& name) const {
    if (!is_safe_file_name(name)) return false;
    struct stat st {};
    // lstat looks at the link itself, so a link pointing at nothing still counts as present. The
    // thread's last error is left alone.
    return ::lstat(_path(name).c_str(), &st) == 0;
}

std::optional<std::string> FileStore::read(const std::string& name,
                                           std::uintmax_t max_bytes) const {
    _error() = is_safe_file_name(name) ? FileError::NONE : FileError::BAD_NAME;
    if (_error() != FileError::NONE) return std::nullopt;
    // Never through a link: what the folder holds is read, not what a link points at.
    int fd = _calls->open(_path(name), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) {
        _error() = file_error_from_errno(errno);
        return std::nullopt;
    }
    std::optional<std::string> data = _read_open(fd, max_bytes);
    _calls->close(fd);
    return data;
}

// Relies on the caller having set the error to NONE, since it doubles as the "a check failed" flag
// below. The descriptor stays the caller's to close.
std::optional<std::string> FileStore::_read_open(int fd, std::uintmax_t max_bytes) const {
    struct stat st {};
    // Checking the open descriptor rather than the path means the file examined is the one read,
    // even if the name is replaced meanwhile. The directory test is needed because a folder can be
    // opened read-only without error.
    if (::fstat(fd, &st) != 0)
        _error() = file_error_from_errno(errno);
    else if (S_ISDIR(st.st_mode))
        _error() = FileError::IS_DIRECTORY;
    else if (!S_ISREG(st.st_mode))
        _error() = FileError::NOT_A_FILE;
    else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        _error() = FileError::TOO_LARGE;
    if (_error() != FileError::NONE) return std::nullopt;
    // Read straight into a string of the file's size: a large save is copied once.
    std::string data;
    try {
        data.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        _error() = FileError::NO_MEMORY;
        return std::nullopt;
    }
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats from `got`. The size is fixed at the
    // fstat: bytes appended later are not picked up, and an empty file skips the loop and gives an
    // empty string, not nullopt.
    while (got < data.size()) {
        long n = _calls->read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            _error() = file_error_from_errno(errno);
            return std::nullopt;
        }
        if (n == 0) break;  // the file shrank while being read: it holds what was read
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

// For name "a", process 120 and a first call, this ends in "a.120-1.tmp". The process id separates
// processes and the atomic counter separates threads and retries. Starting with the target name is
// what lets `remove_leftover_temps` find it by prefix.
std::string FileStore::_temp_path(const std::string& name) {
    return _path(name) + "." + std::to_string(::getpid()) + "-" + std::to_string(++_temp_count) +
           TEMP_SUFFIX;
}

int FileStore::_open_temp(const std::string& name, std::string& tmp) {
    constexpr int TRIES = 4;
    // Each try draws a new counter value, so a name left by an earlier process with the same id
    // costs one try. Four collisions in a row end as OTHER.
    for (int i = 0; i < TRIES; ++i) {
        tmp = _temp_path(name);
        // A new file of our own: an existing name (a planted link above all) is never opened.
        int fd = _calls->open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno == EEXIST) continue;  // not ours, and left as it is
        // A new file that finds nothing where it is made has no folder to go into.
        _fail(errno == ENOENT ? FileError::NO_FOLDER : file_error_from_errno(errno));
        return -1;
    }
    _fail(FileError::OTHER);
    return -1;
}

// Takes over `fd` and closes it on every path, so the caller must not. On false, the thread's
// error is already set.
bool FileStore::_write_temp(int fd, const std::string& data) {
    std::size_t size = data.size();
    // The exchange disarms the hook, so only one write fails. With 10 bytes of data and a limit of
    // 4, four bytes are written and the result is DEVICE; a limit of 0 writes none and fails too.
    long fail_after = _fail_after_bytes.exchange(-1);
    bool injected_failure = fail_after >= 0;
    if (injected_failure) size = std::min(size, static_cast<std::size_t>(fail_after));
    const char* at = data.data();
    bool ok = true;
    while (ok && size > 0) {
        long n = _calls->write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is put there to avoid reporting a stale
            // value.
            if (n == 0) errno = EIO;
            ok = _fail_errno();
            break;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    if (ok && injected_failure) ok = _fail(FileError::DEVICE);
    // The sync has to come before the rename in `write`; otherwise a power loss could leave the
    // new name on data that never reached the device.
    if (ok && _calls->fsync(fd) != 0) ok = _fail_errno();
    // Close can report a late write error, which counts as a failure, but it never replaces an
    // earlier one.
    if (_calls->close(fd) != 0 && ok) ok = _fail_errno();
    return ok;
}

bool FileStore::write(const std::string& name, const std::string& data) {
    if (!_may_change(name)) return false;
    std::string tmp;
    int fd = _open_temp(name, tmp);
    if (fd < 0) return false;
    if (!_write_temp(fd, data) || _calls->rename(tmp, _path(name)) != 0) {
        // A failed `_write_temp` has recorded its cause, while a failed rename leaves NONE and
        // only errno. It is saved before the unlink, which can change errno.
        FileError error = _error() != FileError::NONE ? _error() : file_error_from_errno(errno);
        // The old file is untouched; the half-written temporary is left for nobody.
        _calls->unlink(tmp);
        return _fail(error);
    }
    _sync_dir();
    _changed();
    return true;
}

// Makes a changed directory entry durable. Failures are ignored: the change is already visible in
// the folder, so callers still report success.
void FileStore::_sync_dir() {
    int fd = _calls->open(_dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    _calls->fsync(fd);
    _calls->close(fd);
}

bool FileStore::remove(const std::string& name) {
    if (!_may_change(name)) return false;
    // A missing file is a failure, NOT_FOUND, and the change callback does not run.
    if (_calls->unlink(_path(name)) != 0) return _fail_errno();
    _sync_dir();
    _changed();
    return true;
}

// Both names must pass before anything is touched. An existing file at `to` is replaced, as POSIX
// rename does.
bool FileStore::rename(const std::string& from, const std::string& to) {
    if (!_may_change(from) || !_may_change(to)) return false;
    if (_calls->rename(_path(from), _path(to)) != 0) return _fail_errno();
    _sync_dir();
    _changed();
    return true;
}

std::vector<FileEntry> FileStore::list() const {
    std::vector<FileEntry> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        std::error_code size_ec;
        // is_regular_file follows links, so a link to a file would pass without the second test.
        if (!entry.is_regular_file(size_ec) || entry.is_symlink(size_ec)) continue;
        std::uintmax_t size = entry.file_size(size_ec);
        // A file that vanishes or cannot be measured after the type test is listed with size 0.
        out.push_back({entry.path().filename().string(), size_ec ? 0 : size});
    }
    std::sort(out.begin(), out.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

// Call it when no write of this process is under way: a live temporary has the same form of name
// as a leftover. Entries that cannot be removed are skipped and left out of the result.
std::vector<std::string> FileStore::remove_leftover_temps(const std::string& prefix) {
    std::vector<std::string> removed;
    if (_in_use_elsewhere) return removed;  // they may be another window's writes under way
    std::string suffix = TEMP_SUFFIX;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        std::string name = entry.path().filename().string();
        // The length test stops prefix and suffix from sharing characters and keeps the
        // subtraction from wrapping. With prefix "a.tmp", the file "a.tmp" has 5 characters, under
        // the required 9, and stays.
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // remove_all takes a link away itself, never what it points at.
        std::error_code remove_ec;
        std::filesystem::remove_all(entry.path(), remove_ec);
        if (!remove_ec) removed.push_back(name);
    }
    // One sync and one callback cover the whole batch, and neither happens if nothing was removed.
    if (!removed.empty()) {
        _sync_dir();
        _changed();
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace platform
