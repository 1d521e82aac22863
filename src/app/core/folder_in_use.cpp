/*
 * Keeps the window's lines in one list built on first use, with the heading first: HEADING_LINES
 * must match how many lines the heading takes.
 */
#include "app/core/folder_in_use.h"

namespace folder_in_use {

const std::vector<std::string>& lines() {
    static const std::vector<std::string> shown = {
        "🏠 小棠的方块世界",
        "已经在另一个窗口里打开啦！",
        "请回到那个窗口接着玩。",
        "这个窗口不会改动任何存档，关掉它就好。",
    };
    return shown;
}

std::string log_line(const std::string& dir) {
    return "the data folder " + dir +
           " is open in another game window; this one writes nothing there and only says so";
}

}  // namespace folder_in_use
