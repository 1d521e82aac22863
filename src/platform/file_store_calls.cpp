/*
 * Passes each operation straight to the POSIX function of the same name, so short reads and
 * writes, EINTR and errno reach the caller as they are.
 */
#include "platform/file_store_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

class SystemCalls : public FileStoreCalls {
  public:
    int open(const std::string& path, int flags, int mode) override {
        // The leading :: matters: without it the member would call itself without end.
        return ::open(path.c_str(), flags, mode);
    }
    long read(int fd, char* data, std::size_t size) override { return ::read(fd, data, size); }
    long write(int fd, const char* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str());
    }
    int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
};

}  // namespace

FileStoreCalls& FileStoreCalls::system() {
    // Built once, on first use, even if threads race here.
    static SystemCalls calls;
    return calls;
}

}  // namespace platform
