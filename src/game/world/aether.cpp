/*
 * Builds the Aether realm from fixed tables and hand-placed structures, and a ruined portal in the
 * overworld. Generation is a sequence of stamps on one shared world: islands come first, then
 * clouds that fill only air, then the platform, paths and temple that overwrite what they meet,
 * and last the trees and flowers that need finished ground. The order therefore decides which
 * block wins where shapes overlap. The seed is stored on the world but moves none of these shapes.
 */
#include "game/world/aether.h"

#include <algorithm>
#include <cstdlib>

#include "game/world/blocks.h"
#include "game/world/build_kit.h"

namespace aether {

namespace {

using B = Blocks;
using namespace build_kit;

constexpr int GROUND = 22;  // the central and temple islands' tops, the platform and the paths
constexpr int FLOWER_MIN_HEIGHT = 15;

struct Island {
    int cx, cz, radius, top, depth;
};
constexpr Island ISLANDS[] = {
    {64, 62, 12, 22, 8},  // the central island
    {84, 60, 7, 23, 6},   // east
    {44, 60, 8, 23, 6},   // west
    {64, 84, 11, 22, 7},  // the temple island
};

struct Cloud {
    int cx, cy, cz, rx, rz;
};
constexpr Cloud CLOUDS[] = {{75, 22, 60, 4, 2}, {53, 22, 60, 4, 2}, {50, 17, 46, 5, 3},
                            {78, 17, 46, 5, 3}, {48, 29, 75, 4, 3}, {82, 29, 76, 4, 3}};

struct Tree {
    int x, y, z;
    bool golden;
};
// Here y is the trunk's lowest cell, one above the island's top: 23 on the central island (top
// 22), 24 on the east and west ones (top 23).
constexpr Tree TREES[] = {{57, 23, 57, false}, {71, 23, 56, true}, {56, 23, 67, false},
                          {42, 24, 58, true},  {46, 24, 63, true}, {41, 24, 63, false},
                          {85, 24, 58, false}, {84, 24, 63, true}};

constexpr Column FLOWERS[] = {{59, 63}, {60, 65}, {68, 58}, {67, 67}, {44, 60}, {82, 60}};

// Lets leaves and clouds spread around existing blocks without cutting into them. The bounds test
// comes first so that no cell outside the world is looked up.
void set_if_air(WorldData& w, int x, int y, int z, int id) {
    if (WorldData::in_bounds(x, y, z) && w.get_block(x, y, z) == B::AIR) w.set_raw(x, y, z, id);
}

void build_portal_platform(WorldData& w) {
    for_columns({61, 67, 58, 64}, [&](int x, int z) {
        // The holystone square covers x 62 to 66 and z 58 to 62; the rest of the platform is
        // grass.
        bool centre = std::abs(x - 64) <= 2 && std::abs(z - 60) <= 2;
        w.set_raw(x, GROUND, z, centre ? B::HOLYSTONE : B::AETHER_GRASS);
    });
    constexpr int Z = RETURN_PORTAL_Z, Y = RETURN_PORTAL_Y;
    fill_box(w, {63, 66, Z, Z}, Y, Y, B::GLOWSTONE);
    fill_box(w, {63, 66, Z, Z}, Y + 4, Y + 4, B::GLOWSTONE);
    // The posts fill only the three rows between the top and bottom bars, which already include
    // the corners. That leaves an opening two wide and three high for the portal blocks.
    fill_box(w, {63, 63, Z, Z}, Y + 1, Y + 3, B::GLOWSTONE);
    fill_box(w, {66, 66, Z, Z}, Y + 1, Y + 3, B::GLOWSTONE);
    fill_box(w, {64, 65, Z, Z}, Y + 1, Y + 3, B::AETHER_PORTAL);
}

void build_pond_path_and_bridges(WorldData& w) {
    fill_box(w, {69, 71, 63, 65}, GROUND, GROUND, B::WATER);
    w.set_raw(70, GROUND + 1, 64, B::HOLYSTONE);
    w.set_raw(70, GROUND + 2, 64, B::GLOWSTONE);  // a lamp on the pond
    fill_box(w, {63, 65, 72, 75}, GROUND, GROUND, B::HOLYSTONE);
    for (int z = 72; z <= 75; ++z)
        for (int x : {62, 66}) w.set_raw(x, GROUND + 1, z, z % 2 == 0 ? B::GOLD : B::HOLYSTONE);
    fill_box(w, {75, 78, 59, 61}, GROUND, GROUND, B::AERCLOUD);  // toward the east island
    fill_box(w, {51, 53, 59, 61}, GROUND, GROUND, B::AERCLOUD);  // toward the west island
}

void build_temple(WorldData& w) {
    constexpr Rect FLOOR{58, 70, 78, 90};
    for_columns(FLOOR, [&](int x, int z) {
        w.set_raw(x, GROUND, z, (x + z) % 2 == 0 ? B::GOLD_BRICK : B::HOLYSTONE);
        // The roof is a closed ring with diagonal stripes inside it: one cell in three along each
        // row is filled and the others stay open to the sky.
        if (FLOOR.on_ring(x, z) || (x + z) % 3 == 0) w.set_raw(x, 29, z, B::GOLD_BRICK);
    });
    for (int x : {58, 62, 66, 70})
        for (int z : {78, 84, 90}) {
            // With these two left out, the remaining ten pillars all stand under the roof's ring,
            // so each gold cap at 28 meets a roof block at 29.
            if (z == 84 && (x == 62 || x == 66)) continue;  // the hall's middle stays open
            fill_pillar(w, x, z, 23, 27, B::HOLYSTONE);
            w.set_raw(x, 28, z, B::GOLD);
        }
    // 64 + 84 = 148 leaves 1 when divided by 3, so the lamp fills a gap between the roof stripes.
    w.set_raw(64, 29, 84, B::GLOWSTONE);
    // The temple's chests hold a reward text and no index.
    w.chests.push_back(chest_at(
        62, 23, 86, -1,
        "☁️ 天境黄金神殿宝箱！获得了『天使光环星星』与彩虹羽毛！"));
    w.chests.push_back(chest_at(66, 23, 86, -1, "✨ 天境圣殿大宝藏！获得了『云端钻石王冠』！"));
}

// A flower on top of the column's highest block, when that is aether grass high enough.
void plant_flower(WorldData& w, int x, int z) {
    // Scans down from the sky and judges only the first block that is not air. A column covered by
    // leaves or cloud gets no flower, which is why flowers are planted after everything else.
    for (int y = WorldData::H - 1; y >= 0; --y) {
        int id = w.get_block(x, y, z);
        if (id == B::AIR) continue;
        if (id == B::AETHER_GRASS && y >= FLOWER_MIN_HEIGHT)
            w.set_raw(x, y + 1, z, (x + z) % 2 == 0 ? B::FLOWER_B : B::FLOWER_Y);
        return;
    }
}

}  // namespace

void build_sky_island(WorldData& w, int cx, int cz, int radius, int top, int depth) {
    // At least 1, so a radius of 0 does not divide by zero below.
    double r = std::max(1, radius);
    for (int dz = -radius; dz <= radius; ++dz)
        for (int dx = -radius; dx <= radius; ++dx) {
            double d = distance(dx, dz, 0, 0);
            if (d > radius + 0.35) continue;
            int x = cx + dx, z = cz + dz;
            if (!WorldData::in_bounds(x, 0, z)) continue;
            // The underside is a bowl, deepest in the middle. On the central island (depth 8, top
            // 22) k is 8 at the centre, giving bottom 14, and round(1.2) = 1 at distance 12,
            // giving bottom 21, both before the LOWEST_ISLAND limit.
            int k = round_half_away(depth * (1.0 - 0.85 * (d / r) * (d / r)));
            int bottom = std::max(LOWEST_ISLAND, top - k);
            fill_pillar(w, x, z, bottom, top - 2, B::HOLYSTONE);
            // Where k comes out as 0 the bottom equals the top, and the column is a single grass
            // block with no dirt under it.
            if (top - 1 >= bottom) w.set_raw(x, top - 1, z, B::AETHER_DIRT);
            w.set_raw(x, top, z, B::AETHER_GRASS);
        }
}

void build_cloud_patch(WorldData& w, int cx, int cy, int cz, int rx, int rz) {
    // The divisors are squared radii, kept at 1 or more for flat patches. The 1.15 limit rounds
    // the ellipse outward: with rx 5 and rz 3, the cell (5, 1) scores 1 + 0.11 and still gets
    // cloud.
    double ax = std::max(1, rx * rx), az = std::max(1, rz * rz);
    for (int dz = -rz; dz <= rz; ++dz)
        for (int dx = -rx; dx <= rx; ++dx)
            if (dx * dx / ax + dz * dz / az <= 1.15)
                set_if_air(w, cx + dx, cy, cz + dz, B::AERCLOUD);
}

void build_sky_tree(WorldData& w, int x, int y, int z, bool golden) {
    // The trunk goes in first; its top log shares the lowest leaf layer, and the leaves skip it
    // because it is not air.
    fill_pillar(w, x, z, y, y + 3, B::SKYROOT_LOG);
    int leaves = golden ? B::GOLDEN_OAK_LEAVES : B::SKYROOT_LEAVES;
    for (int layer = 3; layer <= 5; ++layer) {
        int reach = layer < 5 ? 2 : 1;
        for (int dz = -reach; dz <= reach; ++dz)
            for (int dx = -reach; dx <= reach; ++dx) {
                // The two lower layers are full 5 by 5 squares; the top one loses its corners and
                // becomes a plus.
                bool corner = layer == 5 && std::abs(dx) == 1 && std::abs(dz) == 1;
                if (!corner) set_if_air(w, x + dx, y + layer, z + dz, leaves);
            }
    }
}

void generate(WorldData& w, int seed) {
    w.clear();
    w.seed_val = seed;
    for (const Island& i : ISLANDS) build_sky_island(w, i.cx, i.cz, i.radius, i.top, i.depth);
    for (const Cloud& c : CLOUDS) build_cloud_patch(w, c.cx, c.cy, c.cz, c.rx, c.rz);
    build_portal_platform(w);
    build_pond_path_and_bridges(w);
    build_temple(w);
    for (const Tree& t : TREES) build_sky_tree(w, t.x, t.y, t.z, t.golden);
    for (Column c : FLOWERS) plant_flower(w, c.x, c.z);
    // Runs once every block is placed, so that the surface reflects the finished terrain, trees
    // and flowers.
    w.rebuild_surface();
    w.mark_all_dirty();
}

// Adds to a world that already has its terrain: it clears nothing and, unlike generate, does not
// itself call rebuild_surface or mark_all_dirty.
void build_ruined_portal(WorldData& overworld) {
    constexpr int CX = 46, CZ = 34, GROUND_Y = 15;
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 4; ++dx) {
            if (dx * dx + dz * dz > 11) continue;
            // For negative odd sums the remainder is -1, still not 0, so the checker pattern runs
            // evenly across the centre.
            int top = (dx + dz) % 2 == 0 ? B::HOLYSTONE : B::AETHER_GRASS;
            if (dx == -2 && dz == -2) top = B::GOLD;
            overworld.fill_col(CX + dx, CZ + dz, GROUND_Y, top, B::HOLYSTONE);
        }
    // The broken frame: its top right corner and the cell under it are missing.
    fill_box(overworld, {45, 48, CZ, CZ}, 16, 16, B::GLOWSTONE);
    fill_box(overworld, {45, 47, CZ, CZ}, 20, 20, B::GLOWSTONE);
    fill_pillar(overworld, 45, CZ, 17, 19, B::GLOWSTONE);
    fill_pillar(overworld, 48, CZ, 17, 18, B::GLOWSTONE);
}

}  // namespace aether
