#pragma once
// The blocks the overworld's attractions stand on, written by the generator after its own
// buildings and before the trees: the trial chamber with its vault, the coaster's station and
// dotted track, the parkour pads with the podium above the plaza pool, and the lucky blocks.
// The attractions themselves (game/places/) run on top of these cells.
#include <array>

#include <glm/vec3.hpp>

#include "game/world/world.h"

namespace fun_structures {

// The trial chamber's reference cell: the map's dot and the teleport to "trial" aim here.
inline constexpr int TRIAL_CX = 97, TRIAL_CZ = 23;
inline constexpr glm::ivec3 TRIAL_VAULT_CELL{97, 15, 20};
// The ten corners of the coaster's closed loop; the last joins the first.
inline constexpr std::array<glm::ivec3, 10> TRACK_CORNERS = {{{48, 20, 56},
                                                              {48, 23, 66},
                                                              {34, 21, 82},
                                                              {18, 24, 92},
                                                              {18, 20, 62},
                                                              {18, 23, 36},
                                                              {46, 24, 30},
                                                              {76, 22, 36},
                                                              {76, 24, 52},
                                                              {58, 21, 55}}};
inline constexpr std::array<glm::ivec3, 6> LUCKY_BLOCKS = {
    {{45, 15, 47}, {51, 15, 47}, {44, 15, 50}, {52, 15, 50}, {17, 15, 40}, {72, 15, 48}}};

// Writes every structure raw into the overworld grid `w`.
void build(WorldData& w);

}  // namespace fun_structures
