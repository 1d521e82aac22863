#pragma once
// The blocks the overworld's attractions stand on, written by the generator after its own
// buildings and before the trees: the trial chamber with its vault, the coaster's station and
// dotted track, the parkour pads with the podium above the plaza pool, and the lucky blocks.
// The attractions themselves (game/places/) run on top of these cells.
#include <array>

#include <glm/vec3.hpp>

#include "game/world/blocks.h"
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

// One standing place of the parkour course: a `size` × `size` square of `block` at height y,
// its north-west cell at (x, z).
struct ParkourStone {
    int x, y, z, size, block;
};
// The course from the pool's kerb (its top at height 14) up to the podium, in climbing order.
// Each stone rises at most one cell above the one before, so a plain jump climbs it; only an
// aercloud, which bounces the child higher than a jump, has a two-cell rise after it. The
// one-cell stones are the steps between the pads.
inline constexpr std::array<ParkourStone, 13> PARKOUR_COURSE = {{
    {72, 15, 45, 1, Blocks::WOOL_RED},  // kerb to the first pad
    {73, 16, 44, 2, Blocks::WOOL_RED},
    {74, 17, 42, 2, Blocks::WOOL_YELLOW},
    {75, 18, 42, 1, Blocks::WOOL_YELLOW},  // up onto the first aercloud
    {74, 19, 40, 2, Blocks::AERCLOUD},
    {77, 21, 39, 2, Blocks::WOOL_BLUE},
    {80, 22, 40, 2, Blocks::WOOL_RED},
    {81, 23, 41, 1, Blocks::WOOL_RED},  // up onto the second aercloud
    {81, 24, 42, 2, Blocks::AERCLOUD},
    {79, 26, 43, 2, Blocks::WOOL_YELLOW},
    {79, 27, 43, 1, Blocks::WOOL_YELLOW},  // up onto the last pad
    {77, 28, 42, 2, Blocks::WOOL_BLUE},
    {76, 29, 40, 3, Blocks::WOOL_WHITE},  // the podium, its gold centre at (77, 29, 41)
}};

// Writes every structure raw into the overworld grid `w`.
void build(WorldData& w);

}  // namespace fun_structures
