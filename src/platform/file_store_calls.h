#pragma once
#include <cstddef>
#include <string>

namespace platform {

// The system calls through which a FileStore reads and changes its folder's files, each with
// POSIX's contract (−1 and errno on failure); listing and looking at names go to the system
// directly. Tests put a replacement in to stop a write at any one of these steps, to drop what
// was not synced, or to make a read fail.
class FileStoreCalls {
  public:
    virtual ~FileStoreCalls() = default;
    virtual int open(const std::string& path, int flags, int mode) = 0;
    virtual long read(int fd, char* data, std::size_t size) = 0;
    virtual long write(int fd, const char* data, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& path) = 0;

    // The device's own calls.
    static FileStoreCalls& system();
};

}  // namespace platform
