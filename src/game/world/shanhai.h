#pragma once
// The mountain-and-sea realm: a sea of islands from the old myths. The spawn island with its
// checkered jade plaza and the lit return gate, a white-jade stair up the snow-capped Kunlun
// mountain to a golden palace with two treasure chests, the Penglai island with its pond and peach
// trees, the fiery Mount Buzhou with its lava crater, a small jade island past the mountain's far
// foot for watching the whale, and four floating peaks.
#include <glm/vec3.hpp>

#include "game/world/world.h"

namespace shanhai {

// The top water layer of the sea.
inline constexpr int SEA_Y = 13;
// Where a traveller arrives: on the plaza, in front of the gate, looking at the mountain (+z).
// Two cells back from the plaza's edge and looking a little up, so the welcome sign over the
// plaza and the palace's sign on the summit stand whole in view rather than cut off at the top
// (the welcome line itself is wider than any view from the plaza).
inline constexpr glm::vec3 SPAWN_POS{64.5f, 16.2f, 48.5f};
inline constexpr float SPAWN_PITCH = 0.34f;
// The return gate's bottom row is centred here, in the plane z = RETURN_PORTAL_Z.
inline constexpr int RETURN_PORTAL_X = 64, RETURN_PORTAL_Y = 16, RETURN_PORTAL_Z = 45;

// The four treasure chests' toasts.
inline constexpr const char* PALACE_LEFT_REWARD = "昆仑仙山秘宝 · 轩辕金玉";
inline constexpr const char* PALACE_RIGHT_REWARD = "山海经残卷 · 应龙灵珠";
inline constexpr const char* PENGLAI_REWARD = "蓬莱仙岛宝箱 · 九尾灵玉";
inline constexpr const char* BUZHOU_REWARD = "不周山秘宝 · 火麒麟灵矿";

// Builds the whole realm into `w`, which is emptied first (grid, log and records). The realm is
// the same for every seed; the grid keeps the seed for the save. The chests are made closed.
void generate(WorldData& w, int seed = WorldData::DEFAULT_SEED);

// Its three shapes, each writing raw and only inside the world.
// A round island rising from the sea: flat at `top` in the middle, one lower near the edge and a
// beach of sand one cell over the sea on the outer ring.
void build_island(WorldData& w, int cx, int cz, int radius, int top, int top_id, int under_id);
// Four birch logs from base_y up, under a crown of cherry leaves that fills only air.
void plant_peach_tree(WorldData& w, int x, int base_y, int z);
// An upside-down cone of six layers under `top_y`, grass on top and cloud at its tip, with a
// peach tree on it.
void build_floating_peak(WorldData& w, int cx, int top_y, int cz, int radius);

}  // namespace shanhai
