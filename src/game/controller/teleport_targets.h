#pragma once
// The overworld's landmarks a child can jump to from the map and the pause panel, one row each.
// The mountain-and-sea realm is a trip of its own, not a row here (Main::teleport_to).

#include <string_view>

#include <glm/vec2.hpp>

struct TeleportTarget {
    std::string_view id;
    glm::vec2 pos;  // x and z; the player stands on the overworld's surface of that column
    float yaw, pitch;
    const char* toast;  // empty for the spawn, which is quiet and becomes the respawn point
};

class TeleportTargets {
  public:
    static constexpr std::string_view SPAWN = "spawn";
    // The row of `id`, or the spawn's for an id that names no landmark.
    static const TeleportTarget& find(std::string_view id);
    static bool is_known(std::string_view id);
};
