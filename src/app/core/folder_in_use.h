#pragma once
// What a second copy of the game says when another one already owns the data folder: it
// writes nothing there, tells the child in its window and a grown-up in the log.
#include <string>
#include <vector>

namespace folder_in_use {

// The lines shown in the window, in order: the heading's HEADING_LINES, then what to do.
constexpr std::size_t HEADING_LINES = 2;
const std::vector<std::string>& lines();
std::string log_line(const std::string& dir);

}  // namespace folder_in_use
