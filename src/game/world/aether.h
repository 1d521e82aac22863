#pragma once
// The aether: four floating islands of holystone under aether grass, single-layer cloud patches,
// two bouncy cloud bridges, a pond, a golden temple with two chests, skyroot and golden oak trees
// and a few flowers, all over empty sky. Also the ruined aether portal in the overworld.
#include <glm/vec3.hpp>

#include "game/world/world.h"

namespace aether {

// The return portal's frame: bottom row at this height, in the plane z = RETURN_PORTAL_Z.
inline constexpr int RETURN_PORTAL_X = 64, RETURN_PORTAL_Y = 23, RETURN_PORTAL_Z = 60;
// Where a traveller's feet land on arrival: the portal island before the return portal.
inline constexpr glm::vec3 ARRIVAL{64.5f, 23.1f, 62.5f};
// Nothing of the aether stands below this height.
inline constexpr int LOWEST_ISLAND = 10;

// Builds the whole realm into `w`, which is emptied first (grid, log and records). The aether
// does not depend on the seed; the grid keeps it for the save.
void generate(WorldData& w, int seed = WorldData::DEFAULT_SEED);

// The broken glowstone frame on its island at (46, 34) in the overworld: one block at
// (48, 19, 34) completes it.
void build_ruined_portal(WorldData& overworld);

// Its building blocks, each writing raw and only inside the world.
// A flat-topped downward dome: thickest in the middle, about 0.15 × depth at the rim.
void build_sky_island(WorldData& w, int cx, int cz, int radius, int top, int depth);
// One layer of aercloud over an ellipse at height cy; only air cells become cloud.
void build_cloud_patch(WorldData& w, int cx, int cy, int cz, int rx, int rz);
// A four-block skyroot trunk on y..y + 3 with three layers of leaves that fill only air.
void build_sky_tree(WorldData& w, int x, int y, int z, bool golden);

}  // namespace aether
