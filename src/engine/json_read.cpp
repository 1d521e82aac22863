/*
 * Turns loosely typed JSON values into plain C++ ones, giving the caller's fallback when a value
 * does not fit. The keyed number readers look a key up and hand what they find to the same checks
 * that direct callers use. A failed parse yields a discarded value, which is not an object, so the
 * keyed readers answer it with their fallbacks too.
 */
#include "engine/json_read.h"

#include <cmath>

using json = nlohmann::json;

namespace json_read {

int whole_in_range(const json& v, int lo, int hi, int fallback) {
    // Unsigned must be tested first: the library counts unsigned values as integers as well, and
    // one above the signed 64-bit range would turn negative in the next branch.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // A negative `hi` cast to unsigned would become a huge limit, so it is ruled out before
        // the comparison.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return fallback;
        return static_cast<std::int64_t>(u) >= lo ? static_cast<int>(u) : fallback;
    }
    if (v.is_number_integer()) {
        auto s = v.get<std::int64_t>();
        return s >= lo && s <= hi ? static_cast<int>(s) : fallback;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 passes as 3 while 3.5 is refused; the range test comes before the cast because
        // casting an out-of-range double is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return fallback;
        return static_cast<int>(d);
    }
    return fallback;
}

double number(const json& v, double fallback) {
    if (!v.is_number()) return fallback;
    double d = v.get<double>();
    return std::isfinite(d) ? d : fallback;
}

int int_at(const json& obj, const char* key, int lo, int hi, int fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it == obj.end() ? fallback : whole_in_range(*it, lo, hi, fallback);
}

double number_at(const json& obj, const char* key, double fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, fallback);
}

bool flag_at(const json& obj, const char* key, bool fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text_at(const json& obj, const char* key, const std::string& fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

json parse(const std::string& text, int max_depth) {
    int depth = 0;
    bool too_deep = false;
    json::parser_callback_t limit = [&](int d, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start ||
            event == json::parse_event_t::array_start) {
            // The outermost container arrives with d = 0 and counts as level 1, so with a limit of
            // 64 the 65th nested one trips the flag.
            depth = d + 1;
            if (depth > max_depth) too_deep = true;
        }
        return !too_deep;
    };
    json result = json::parse(text, limit, false);
    // A root dropped by the callback comes back as null, which is valid JSON, so the failure has
    // to be marked explicitly.
    if (too_deep) return json(json::value_t::discarded);
    return result;
}

}  // namespace json_read
