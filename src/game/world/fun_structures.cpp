#include "game/world/fun_structures.h"

#include <algorithm>
#include <cstdlib>

#include "game/world/blocks.h"
#include "game/world/build_kit.h"

namespace fun_structures {

namespace {

using B = Blocks;
using namespace build_kit;

constexpr Rect CHAMBER{90, 104, 16, 30};
constexpr int CHAMBER_FLOOR = 14, WALL_BOTTOM = 15, WALL_TOP = 20, RIM = 21;
constexpr int DOORWAY_X1 = 95, DOORWAY_X2 = 99;  // in the south wall, z = 30

struct Pad {
    int x, y, z, block;
};

// The parkour pads from the pool's edge up to the podium, each 2 × 2 cells.
constexpr Pad PARKOUR_PADS[] = {
    {73, 16, 44, B::WOOL_RED},    {74, 17, 42, B::WOOL_YELLOW}, {74, 19, 40, B::AERCLOUD},
    {77, 21, 39, B::WOOL_BLUE},   {80, 22, 40, B::WOOL_RED},    {81, 24, 42, B::AERCLOUD},
    {79, 26, 43, B::WOOL_YELLOW}, {77, 28, 42, B::WOOL_BLUE},
};
constexpr Rect PODIUM{76, 78, 40, 42};
constexpr int PODIUM_Y = 29;

bool in_doorway(int x, int z) {
    return z == CHAMBER.z2 && x >= DOORWAY_X1 && x <= DOORWAY_X2;
}

void build_trial_chamber(WorldData& w) {
    for_columns(CHAMBER, [&](int x, int z) {
        w.fill_col(x, z, CHAMBER_FLOOR, (x + z) % 2 == 0 ? B::COPPER_BLOCK : B::DEEPSLATE_BRICKS,
                   B::STONE);
    });
    for_columns(CHAMBER, [&](int x, int z) {
        if (!CHAMBER.on_ring(x, z)) return;
        w.set_raw(x, RIM, z, B::COPPER_BLOCK);  // over the doorway too: the chamber has no roof
        if (in_doorway(x, z)) return;
        for (int y = WALL_BOTTOM; y <= WALL_TOP; ++y) {
            bool band = y == WALL_BOTTOM || y == WALL_TOP;
            w.set_raw(x, y, z, band ? B::COPPER_BLOCK : B::DEEPSLATE_BRICKS);
        }
    });
    for (int x : {93, 101})
        for (int z : {19, 27}) {
            w.set_raw(x, 15, z, B::COPPER_BLOCK);
            w.set_raw(x, 16, z, B::GLOWSTONE);
        }
    glm::ivec3 v = TRIAL_VAULT_CELL;
    w.set_raw(v.x, v.y, v.z, B::TRIAL_VAULT);
    w.set_raw(v.x - 2, v.y, v.z, B::COPPER_BLOCK);
    w.set_raw(v.x + 2, v.y, v.z, B::COPPER_BLOCK);
    w.set_raw(v.x, v.y + 1, v.z, B::GLOWSTONE);
}

void build_coaster(WorldData& w) {
    w.set_raw(47, 15, 55, B::GOLD_BRICK);
    w.set_raw(48, 15, 55, B::RAIL_TRACK);
    w.set_raw(49, 15, 55, B::GOLD_BRICK);
    // One rail every second cell along each straight leg: a dotted line the child can follow
    // by eye from the ground.
    for (std::size_t i = 0; i < TRACK_CORNERS.size(); ++i) {
        glm::ivec3 a = TRACK_CORNERS[i], b = TRACK_CORNERS[(i + 1) % TRACK_CORNERS.size()];
        glm::ivec3 d = b - a;
        int n = std::max(std::abs(d.x), std::abs(d.z));
        for (int s = 0; s < n; s += 2) {
            double f = static_cast<double>(s) / n;
            int x = round_half_away(a.x + d.x * f);
            int y = round_half_away(a.y + d.y * f);
            int z = round_half_away(a.z + d.z * f);
            if (WorldData::in_bounds(x, y, z) && w.get_block(x, y, z) == B::AIR)
                w.set_raw(x, y, z, B::RAIL_TRACK);
        }
    }
}

void build_parkour(WorldData& w) {
    for (const Pad& p : PARKOUR_PADS) fill_box(w, {p.x, p.x + 1, p.z, p.z + 1}, p.y, p.y, p.block);
    fill_box(w, PODIUM, PODIUM_Y, PODIUM_Y, B::WOOL_WHITE);
    w.set_raw(77, PODIUM_Y, 41, B::GOLD_BRICK);
}

}  // namespace

void build(WorldData& w) {
    build_trial_chamber(w);
    build_coaster(w);
    build_parkour(w);
    for (glm::ivec3 c : LUCKY_BLOCKS) w.set_raw(c.x, c.y, c.z, B::LUCKY_BLOCK);
}

}  // namespace fun_structures
