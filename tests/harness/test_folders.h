#pragma once
// Folders of a test's own under the test temp directory. Each starts empty and is removed, with
// everything in it, when the test that asked for it ends (after its fixture and every harness in
// it are gone), so a test may hand one folder from one game to the next and still the run leaves
// nothing behind. The name says which test made it; the process id keeps it apart from the same
// test run by another checkout at the same time.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace test_folders {

class Sweeper : public ::testing::EmptyTestEventListener {
  public:
    static Sweeper& instance() {
        // Owned by the test program's listener list from the first call on.
        static Sweeper* sweeper = [] {
            auto* made = new Sweeper;
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        return *sweeper;
    }

    void keep_until_test_end(const std::string& path) { _made.push_back(path); }

    void OnTestEnd(const ::testing::TestInfo&) override { _sweep(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { _sweep(); }

  private:
    void _sweep() {
        for (const std::string& path : _made) {
            std::error_code ignored;  // a folder the test removed itself is fine
            std::filesystem::remove_all(path, ignored);
        }
        _made.clear();
    }

    std::vector<std::string> _made;
};

// A fresh, empty folder's path, "<temp>/<prefix>_<suite>_<test>_<pid>_<n>"; nothing is created
// until something writes there.
inline std::string fresh(const std::string& prefix) {
    static int made = 0;
    std::vector<std::string> parts = {prefix};
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        parts.emplace_back(test->test_suite_name());
        parts.emplace_back(test->name());
    }
    parts.push_back(std::to_string(::getpid()));
    parts.push_back(std::to_string(made++));
    std::string name;
    for (const std::string& part : parts) name.append(name.empty() ? "" : "_").append(part);
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests' names hold slashes
    std::string path = ::testing::TempDir();
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    std::filesystem::remove_all(path);
    Sweeper::instance().keep_until_test_end(path);
    return path;
}

// The same, made at once, for a test that writes a file there itself.
inline std::string made(const std::string& prefix) {
    std::string path = fresh(prefix);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace test_folders
