/*
 * Checks how command line words become options: help wins over other errors, the usage text names
 * the options, and headless runs take a size and need a data folder. The tests go through parse,
 * which builds an argv as main would get it. Results are read from the returned options, where an
 * empty error means the words were accepted.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/app_options.h"

namespace {

// The program name goes in before the pointers are taken, since inserting later would move the
// strings argv points into.
AppOptions parse(std::vector<std::string> words) {
    words.insert(words.begin(), "blockworld");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return AppOptions::parse(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(AppOptions, HelpIsNeverAnErrorWhateverElseIsGiven) {
    // Help is tried before and after bad words, so neither order may leave an error.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"},
                                                  {"-h"},
                                                  {"--headless", "--help"},
                                                  {"--bogus", "--help"},
                                                  {"--help", "--size", "tiny"}}) {
        AppOptions o = parse(words);
        EXPECT_TRUE(o.help) << words.front();
        EXPECT_TRUE(o.error.empty()) << o.error;
    }
    // The usage names every option, --size among the headless ones, and says what a recording
    // leaves out.
    const std::string usage = AppOptions::usage();
    for (const char* option : {"--size", "--data-dir", "--script", "--screenshot", "--frames",
                               "--headless", "--record-audio", "--soak", "--seed", "--export-atlas",
                               "--export-icons", "--export-app-icons", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // Cuts out the stretch from the headless script form up to --soak, so a --size elsewhere in
    // the usage cannot satisfy the check.
    std::string headless_line =
        usage.substr(usage.find("blockworld --headless --data-dir DIR --script"));
    headless_line = headless_line.substr(0, headless_line.find("--soak"));
    EXPECT_NE(headless_line.find("--size"), std::string::npos);
    EXPECT_NE(usage.find("speech"), std::string::npos);
}

TEST(AppOptions, HeadlessRunsTakeASizeAndBadWordsSayWhich) {
    AppOptions o = parse({"--headless", "--data-dir", "d", "--size", "844x390"});
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.width, 844);
    EXPECT_EQ(o.height, 390);
    EXPECT_FALSE(o.help);
    EXPECT_NE(parse({"--frobnicate"}).error.find("--frobnicate"), std::string::npos);
    EXPECT_FALSE(parse({"--size", "12x12"}).error.empty());
    EXPECT_FALSE(parse({"--headless"}).error.empty());  // it needs a data folder
}
