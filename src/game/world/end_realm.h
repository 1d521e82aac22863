#pragma once
// The end: a floating island of end stone in a starry void, with four obsidian towers whose tops
// carry the end crystals, the central altar where the victory fountain opens once the dragon is
// beaten, the return portal home on the south shore and the end-city vault with the elytra chest
// on the north shore. Also the dragon egg's hop across the island.
#include <array>

#include <glm/vec3.hpp>

class Rng;
class WorldData;

namespace end_realm {

// The tops of the four towers, where the crystals float.
inline constexpr std::array<glm::ivec3, 4> PILLARS = {
    {{50, 27, 64}, {78, 27, 64}, {64, 27, 50}, {64, 27, 78}}};
inline constexpr int ISLAND_TOP = 18, ISLAND_X = 64, ISLAND_Z = 64;
// Where a traveller lands: on the south-east shore, clear of the south tower (right in front of
// it a child saw nothing but an obsidian wall), looking across the altar to the far towers and
// the dragon's circle. The yaw turns the view from −z towards the island's centre.
inline constexpr glm::vec3 ARRIVAL{74.5f, 19.2f, 80.5f};
inline constexpr float ARRIVAL_YAW = 0.5586f;  // atan2(74.5 − 64.5, 80.5 − 64.5)
// The dragon egg's cell on the central column once the fountain has opened.
inline constexpr glm::ivec3 EGG_CELL{64, 23, 64};
inline constexpr const char* END_CHEST_REWARD =
    "🪽 "
    "打开末地城鞘翅宝库！获得『鞘翅烟花大礼包』，拿『鞘翅烟花』点一下就能冲天滑翔！";

// Builds the whole realm into `w`, which is emptied first (grid, log and records). The seed plays
// no part: the island is the same for everyone. The fountain is not open: a beaten dragon's
// profile opens it raw after this, before its edits are replayed.
void generate(WorldData& w, int seed);

// The ring around the central column becomes end portal and the egg sits on top: recorded edits
// when `record` (the dragon's defeat, so the save keeps them), else raw.
void open_victory_fountain(WorldData& w, bool record);

// Tapping the egg: up to 24 tries at a random column within 4 (not its own, inside the grid) whose
// standing cell lies above 10 and below 44 and holds air. On success the old cell becomes air and
// the new one the egg (recorded) and the new cell is returned; else the egg stays where it is.
glm::ivec3 teleport_dragon_egg(WorldData& w, glm::ivec3 egg, Rng& rng);

}  // namespace end_realm
