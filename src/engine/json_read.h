#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// Reading values out of loaded JSON without trusting it: every number is range-checked before it
// becomes an integer (huge values, NaN, fractions and negatives never reach a cast), and a missing
// key or a value of the wrong type yields the caller's default.
namespace json_read {

// A finite whole number within [lo, hi], else `fallback`.
int whole_in_range(const nlohmann::json& v, int lo, int hi, int fallback);
// A finite number, else `fallback`.
double number(const nlohmann::json& v, double fallback);

int int_at(const nlohmann::json& obj, const char* key, int lo, int hi, int fallback);
double number_at(const nlohmann::json& obj, const char* key, double fallback);
bool flag_at(const nlohmann::json& obj, const char* key, bool fallback);
std::string text_at(const nlohmann::json& obj, const char* key, const std::string& fallback);

// Parses text with exceptions off; a discarded (invalid) value when the text is not JSON or
// nests deeper than `max_depth`.
nlohmann::json parse(const std::string& text, int max_depth = 64);

}  // namespace json_read
