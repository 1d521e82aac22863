#pragma once
// The ancient city: a dark cave realm of deepslate and sculk under a low ceiling, with its
// streets paved in blue wool: the arrival square with its lit return portal, the main avenue,
// the giant-mouth monument, the west ice cellar, the east soul tower, the secret hall and ten
// sculk sites, each a sensor with a shrieker beside it. Also its entrance in the overworld.
#include <array>

#include <glm/vec3.hpp>

#include "game/world/world.h"

namespace ancient_city {

// The overworld entrance: the lit sheet's frame stands at x 36..40 from this height, z = 22.
inline constexpr int ENTRANCE_X = 38, ENTRANCE_Y = 15, ENTRANCE_Z = 22;
// The city's return portal: bottom row of its frame at this height, in the plane z = RETURN_Z.
inline constexpr int RETURN_X = 64, RETURN_Y = 15, RETURN_Z = 44;
inline constexpr int MONUMENT_CX = 64, MONUMENT_Z = 66;
inline constexpr int FLOOR = 14;  // the city's streets and squares
inline constexpr glm::vec3 ALTAR_POS{64.5f, 15.0f, 63.5f};
inline constexpr glm::vec3 ARRIVAL_POS{64.5f, 15.1f, 47.0f};

struct SculkSite {
    int x, z;
};

// In generation order: the alarm's nearest-sensor ties go to the earlier site.
inline constexpr std::array<SculkSite, 10> SCULK_SITES = {{
    {56, 54},
    {72, 54},
    {49, 58},
    {49, 66},
    {79, 58},
    {79, 66},
    {59, 73},
    {69, 73},
    {60, 82},
    {68, 82},
}};

// A site's sensor stands on it; its shrieker beside it, one cell toward the avenue.
inline glm::ivec3 sensor_cell(SculkSite s) {
    return {s.x, FLOOR + 1, s.z};
}
inline glm::ivec3 shrieker_cell(SculkSite s) {
    return {s.x < MONUMENT_CX ? s.x + 1 : s.x - 1, FLOOR + 1, s.z};
}

// Builds the whole realm from the seed into `w`, which is emptied first (grid, log and
// records). Its four chests carry `ancient_idx` 0..3 and their reward texts.
void generate(WorldData& w, int seed = WorldData::DEFAULT_SEED);

// The sculk-ringed entrance at (38, 22) in the overworld, with its lit 3 × 3 sheet of
// ANCIENT_PORTAL facing a short wool path from the south.
void build_overworld_entrance(WorldData& overworld);

// The monument's open mouth (x 59..69, heights 15..24, z = 66) filled with REALM_PORTAL;
// `recorded` writes it into the edit log, as lighting it in play does.
void fill_monument_portal(WorldData& w, bool recorded);

}  // namespace ancient_city
