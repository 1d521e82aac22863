#pragma once
// Reading the script runner's dump in tests: its [x, y, z] arrays, its logs ("sfx", "spoken",
// "events") and its toasts.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

inline glm::vec3 vec(const nlohmann::json& xyz) {
    return glm::vec3(xyz[0].get<float>(), xyz[1].get<float>(), xyz[2].get<float>());
}

inline int count_of(const nlohmann::json& list, const nlohmann::json& value) {
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

inline bool has(const nlohmann::json& list, const nlohmann::json& value) {
    return count_of(list, value) > 0;
}

// The dump's entities of one kind ("zombie", "pet").
inline std::vector<nlohmann::json> entities_of(const nlohmann::json& dump,
                                               const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& v : dump["entities"])
        if (v["kind"] == kind) out.push_back(v);
    return out;
}

// Whether a toast of the dump holds `part`.
inline bool toast_has(const nlohmann::json& dump, const std::string& part) {
    return std::any_of(dump["toasts"].begin(), dump["toasts"].end(), [&](const nlohmann::json& t) {
        return t.get<std::string>().find(part) != std::string::npos;
    });
}
