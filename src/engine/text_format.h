#pragma once
#include <cstdio>
#include <string>

// printf-style text for the game's messages ("已切换到 %s 的专属方块世界！"). Messages are short;
// anything past 1 KB is cut, never overrun.
template <typename... Args>
std::string format_text(const char* pattern, Args... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}
