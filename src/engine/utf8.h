#pragma once
#include <string>
#include <string_view>
#include <vector>

// UTF-8 by code point. Broken sequences decode to U+FFFD, one per bad byte, so text from a
// file or an IME can never split a character or run past the end.
namespace utf8 {

std::vector<char32_t> decode(std::string_view text);
std::string encode(char32_t code_point);
std::string encode(const std::vector<char32_t>& code_points);
std::size_t length(std::string_view text);  // in code points
// The first `max_code_points` code points, never cutting inside a character.
std::string truncate(std::string_view text, std::size_t max_code_points);

}  // namespace utf8
