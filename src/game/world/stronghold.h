#pragma once
// The stronghold in the overworld's north-west: a chequered platform with its ring of twelve
// end portal frames, which eyes of ender light into the end portal. The ring rule itself works
// on any grid, so a child may build a ring of frames anywhere and light it the same way.
#include <glm/vec3.hpp>

#include "game/world/portal_frames.h"

class WorldData;

namespace stronghold {

// The centre of the stronghold; its ring of frames stands at this height around it.
inline constexpr int X = 20, Y = 15, Z = 22;
inline constexpr int GROUND = Y - 1;

// Writes the stronghold raw into the overworld (called once by its generator).
void build(WorldData& overworld);

// Whether the twelve frame cells around the centre (x, y, z) are all end portal frames and
// none of the nine inside cells is solid. The ring's corners are not looked at.
bool is_valid_ring(const WorldData& w, int x, int y, int z);

// The eye of ender at an aimed cell: every centre within 2 in x and z at the cell's height is
// tried, z outer and x inner, each ascending; the first valid ring has its inside filled with
// the end portal (recorded edits). `center` is where its glow goes, 0.8 over the floor.
PortalLit try_ignite_end_portal(WorldData& w, glm::ivec3 aimed);

}  // namespace stronghold
