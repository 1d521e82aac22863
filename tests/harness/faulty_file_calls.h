#pragma once
// The file store's system calls with faults put in, over a real folder. It can
//   - stop the process at any one call: that call and every later one fail, as after a kill;
//   - fail every call of one kind with a chosen errno (a full disk, a refused read);
//   - play a power cut: the folder is put back to what fsync and the folder's fsync had made
//     lasting, every file by the content it had when last synced, every name as last synced.
// Writes go out in small pieces, so "each write" is several steps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/save_mgr.h"
#include "platform/file_store_calls.h"
#include "platform/headless/headless_platform.h"

class FaultyFileCalls : public platform::FileStoreCalls {
  public:
    enum class Op { OPEN, READ, WRITE, FSYNC, CLOSE, RENAME, UNLINK };
    static constexpr std::size_t PIECE = 512;  // the most one write call takes

    // Everything in `dir` now counts as lasting.
    explicit FaultyFileCalls(std::string dir) : _dir(std::move(dir)) {
        for (const auto& [name, ino] : _entries()) {
            _lasting_names[name] = ino;
            _lasting_data[ino] = _text(_dir + "/" + name);
        }
    }
    ~FaultyFileCalls() override {
        for (int fd : _kept_alive) ::close(fd);
    }

    int calls = 0;     // calls so far
    int stop_at = -1;  // the call (0-based) at which the process stops; −1: never
    Op failing = Op::OPEN;
    int fail_errno = 0;  // when set, every call of kind `failing` fails with it
    bool stopped() const { return stop_at >= 0 && calls > stop_at; }

    int open(const std::string& path, int flags, int mode) override {
        if (_fails(Op::OPEN)) return -1;
        int fd = ::open(path.c_str(), flags, mode);
        if (fd >= 0) _paths[fd] = path;
        return fd;
    }
    long read(int fd, char* data, std::size_t size) override {
        return _fails(Op::READ) ? -1 : ::read(fd, data, size);
    }
    long write(int fd, const char* data, std::size_t size) override {
        return _fails(Op::WRITE) ? -1 : ::write(fd, data, std::min(size, PIECE));
    }
    int fsync(int fd) override {
        if (_fails(Op::FSYNC)) return -1;
        struct stat st {};
        ::fstat(fd, &st);
        if (S_ISDIR(st.st_mode)) {
            _lasting_names = _entries();
        } else {
            _lasting_data[st.st_ino] = _text(_paths[fd]);
        }
        return 0;
    }
    int close(int fd) override {
        _paths.erase(fd);
        // A stopped process still has its descriptors closed by the system.
        return _fails(Op::CLOSE) ? (::close(fd), -1) : ::close(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (_fails(Op::RENAME)) return -1;
        _keep_alive(to);
        return ::rename(from.c_str(), to.c_str());
    }
    int unlink(const std::string& path) override {
        if (_fails(Op::UNLINK)) return -1;
        _keep_alive(path);
        return ::unlink(path.c_str());
    }

    // The folder as a power cut at this moment leaves it. A file whose name lasted but whose
    // data never was synced comes back empty.
    void power_cut() {
        for (const auto& [name, ino] : _entries()) std::filesystem::remove(_dir + "/" + name);
        for (const auto& [name, ino] : _lasting_names) {
            auto data = _lasting_data.find(ino);
            std::ofstream(_dir + "/" + name, std::ios::binary)
                << (data == _lasting_data.end() ? "" : data->second);
        }
    }

  private:
    bool _fails(Op op) {
        bool stop = stop_at >= 0 && calls >= stop_at;
        ++calls;
        if (stop || (fail_errno != 0 && op == failing)) {
            errno = stop ? EIO : fail_errno;
            return true;
        }
        return false;
    }

    // The regular files of the folder by name, with their inode numbers.
    std::map<std::string, ino_t> _entries() const {
        std::map<std::string, ino_t> out;
        for (const auto& entry : std::filesystem::directory_iterator(_dir)) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
                out[entry.path().filename().string()] = st.st_ino;
        }
        return out;
    }

    static std::string _text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // A file about to lose its last name stays open, so its inode number is not given to a new
    // file while a lasting name may still point at it.
    void _keep_alive(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
        if (fd >= 0) _kept_alive.push_back(fd);
    }

    std::string _dir;
    std::map<int, std::string> _paths;
    std::map<std::string, ino_t> _lasting_names;
    std::map<ino_t, std::string> _lasting_data;
    std::vector<int> _kept_alive;
};

// The save side of a game over `dir` whose every system call goes through `faulty`: the list read
// as at a start, then the count of calls from zero. The store has its own calls back at the end.
struct FaultySaves {
    explicit FaultySaves(const std::string& dir)
        : device(dir), faulty(dir), mgr(_through(device, faulty)) {
        mgr.load_meta();
        faulty.calls = 0;
    }
    ~FaultySaves() { device.store().set_calls(nullptr); }
    FaultySaves(const FaultySaves&) = delete;
    FaultySaves& operator=(const FaultySaves&) = delete;

    platform::HeadlessPlatform device;
    FaultyFileCalls faulty;
    SaveMgr mgr;

  private:
    static platform::HeadlessPlatform& _through(platform::HeadlessPlatform& d, FaultyFileCalls& f) {
        d.store().set_calls(&f);
        return d;
    }
};
