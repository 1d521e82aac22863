#pragma once
// A scratch folder of the fuzzer's own, in memory where the system offers it:
// /dev/shm/blockworld-fuzz-<target>-<process id> (or $BW_FUZZ_DIR/<target>-<process id>), so
// fuzzers run side by side, by several people at once, never share files. Removed at exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzDir {
  public:
    explicit FuzzDir(const std::string& target) {
        const char* base = std::getenv("BW_FUZZ_DIR");
        std::string root = base ? std::string(base) + "/" : "/dev/shm/blockworld-fuzz-";
        if (!base && !std::filesystem::is_directory("/dev/shm")) root = "/tmp/blockworld-fuzz-";
        _path = root + target + "-" + std::to_string(getpid());
        std::filesystem::create_directories(_path);
        static std::string to_remove;
        to_remove = _path;
        std::atexit([] { std::filesystem::remove_all(to_remove); });
    }

    const std::string& path() const { return _path; }

    // Every file gone, so each input starts from the same empty folder.
    void empty_it() const {
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            std::filesystem::remove_all(entry.path());
    }

  private:
    std::string _path;
};
