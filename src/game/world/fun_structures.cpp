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

Rect footprint(const ParkourStone& s) {
    return {s.x, s.x + s.size - 1, s.z, s.z + s.size - 1};
}

// Between each stone and the next, up to a child's head height over the higher one: the air a
// jump passes through. The coaster's rails run over the tower, so a dotted rail there goes.
void clear_jump_air(WorldData& w) {
    constexpr int HEADROOM = 2;
    for (std::size_t i = 1; i < PARKOUR_COURSE.size(); ++i) {
        Rect a = footprint(PARKOUR_COURSE[i - 1]), b = footprint(PARKOUR_COURSE[i]);
        Rect both{std::min(a.x1, b.x1), std::max(a.x2, b.x2), std::min(a.z1, b.z1),
                  std::max(a.z2, b.z2)};
        fill_box(w, both, PARKOUR_COURSE[i - 1].y + 1, PARKOUR_COURSE[i].y + 1 + HEADROOM, B::AIR);
    }
}

void build_parkour(WorldData& w) {
    clear_jump_air(w);
    for (const ParkourStone& s : PARKOUR_COURSE) fill_box(w, footprint(s), s.y, s.y, s.block);
    const ParkourStone& podium = PARKOUR_COURSE.back();
    w.set_raw(podium.x + 1, podium.y, podium.z + 1, B::GOLD_BRICK);
}

}  // namespace

void build(WorldData& w) {
    build_trial_chamber(w);
    build_coaster(w);
    build_parkour(w);
    for (glm::ivec3 c : LUCKY_BLOCKS) w.set_raw(c.x, c.y, c.z, B::LUCKY_BLOCK);
}

}  // namespace fun_structures
