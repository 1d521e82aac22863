#pragma once
// The nether: a cave realm between a netherrack floor and ceiling, with a lava sea in its low
// parts, a soul sand valley, the spawn platform with its lit return portal, a bridge and a walled
// fortress. Also the ruined nether portal that waits in the overworld to be completed.
#include <glm/vec3.hpp>

#include "game/world/world.h"

namespace nether {

// The return portal's frame: bottom row at this height, in the plane z = RETURN_PORTAL_Z.
inline constexpr int RETURN_PORTAL_X = 64, RETURN_PORTAL_Y = 15, RETURN_PORTAL_Z = 60;
// Where a traveller's feet land on arrival: the spawn platform before the return portal.
inline constexpr glm::vec3 ARRIVAL{64.5f, 15.1f, 62.5f};

// Builds the whole realm from the seed into `w`, which is emptied first (grid, log and
// records). Every profile with the same seed sees the same nether; its edits are replayed after.
void generate(WorldData& w, int seed = WorldData::DEFAULT_SEED);

// The broken obsidian frame on its island at (58, 34) in the overworld: one block at
// (60, 18, 34) completes it.
void build_ruined_portal(WorldData& overworld);

}  // namespace nether
