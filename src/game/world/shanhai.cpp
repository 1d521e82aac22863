#include "game/world/shanhai.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/world/blocks.h"
#include "game/world/build_kit.h"

namespace shanhai {

namespace {

using B = Blocks;
using namespace build_kit;

constexpr int SEA_BED = 9;      // sand over the stone
constexpr int WATER_FROM = 10;  // everything the islands raise starts here too
constexpr int BEACH_Y = SEA_Y + 1;
constexpr int ISLAND_TOP = 15;  // the spawn island, the plaza and the far island
constexpr int PENGLAI_TOP = 16;

constexpr int KUNLUN_X = 64, KUNLUN_Z = 78;
constexpr double KUNLUN_REACH = 17.5, KUNLUN_FLAT = 6.8;
constexpr int KUNLUN_FOOT = 14, KUNLUN_RISE = 18, KUNLUN_MAX_RISE = 15;
constexpr int SUMMIT = 29;  // the flat summit and the palace floor
constexpr int SNOW_LINE = 28, ROCK_LINE = 23, DIRT_BELOW = 24;

constexpr int BUZHOU_X = 32, BUZHOU_Z = 74;
constexpr double BUZHOU_REACH = 12.5;
constexpr int BUZHOU_RISE = 14, NETHERRACK_FROM = 16;

constexpr Rect PLAZA{60, 68, 44, 52};
constexpr Rect PALACE{59, 69, 75, 85};
constexpr int PALACE_ROOF = 37;
constexpr Rect STAIR_LANDING{63, 65, 75, 75};

struct Peak {
    int cx, top_y, cz, radius;
};
constexpr Peak PEAKS[] = {{46, 26, 56, 4}, {84, 27, 52, 4}, {86, 28, 92, 5}, {44, 29, 94, 4}};

constexpr Column PENGLAI_TREES[] = {{90, 64}, {102, 64}, {91, 73}, {101, 72}, {96, 61}};

bool checker_even(int x, int z) {
    return (x + z) % 2 == 0;
}

// A lamp post: one `post` block at y with a soul lantern on it.
void lantern(WorldData& w, int x, int y, int z, int post) {
    w.set_raw(x, y, z, post);
    w.set_raw(x, y + 1, z, B::SOUL_LANTERN);
}

void build_sea(WorldData& w) {
    // The two outermost columns on every side stay empty, down to the bottom.
    for_columns({2, WorldData::W - 3, 2, WorldData::W - 3}, [&](int x, int z) {
        w.set_raw(x, 0, z, B::DEEPSLATE);
        fill_pillar(w, x, z, 1, SEA_BED - 1, B::STONE);
        w.set_raw(x, SEA_BED, z, B::SAND);
        fill_pillar(w, x, z, WATER_FROM, SEA_Y, B::WATER);
    });
}

void build_spawn_island(WorldData& w) {
    build_island(w, 64, 48, 11, ISLAND_TOP, B::GRASS, B::DIRT);
    for_columns(PLAZA, [&](int x, int z) {
        w.set_raw(x, ISLAND_TOP, z, checker_even(x, z) ? B::HOLYSTONE : B::GOLD_BRICK);
    });
    // The return gate, lit from the start.
    constexpr int Z = RETURN_PORTAL_Z, Y = RETURN_PORTAL_Y;
    fill_box(w, {61, 67, Z, Z}, Y, Y, B::REINFORCED_DEEPSLATE);
    fill_box(w, {61, 67, Z, Z}, Y + 6, Y + 6, B::REINFORCED_DEEPSLATE);
    fill_box(w, {61, 61, Z, Z}, Y + 1, Y + 5, B::REINFORCED_DEEPSLATE);
    fill_box(w, {67, 67, Z, Z}, Y + 1, Y + 5, B::REINFORCED_DEEPSLATE);
    fill_box(w, {62, 66, Z, Z}, Y + 1, Y + 5, B::REALM_PORTAL);
    fill_box(w, {62, 66, Z, Z}, Y + 7, Y + 7, B::GOLD_BRICK);
    for (int x : {61, 67}) w.set_raw(x, Y + 7, Z, B::GOLD);
    for (int x : {60, 68}) lantern(w, x, ISLAND_TOP + 1, 47, B::HOLYSTONE);
    for (int x : {56, 72}) plant_peach_tree(w, x, ISLAND_TOP + 1, 48);
}

// The jade road leaves the island towards the mountain; past the shore it runs on over the sea,
// and the mountain, built next, rises over its far end.
void build_jade_road(WorldData& w) {
    fill_box(w, {63, 65, 56, 63}, ISLAND_TOP, ISLAND_TOP, B::HOLYSTONE);
    for (int z = 56; z <= 63; ++z)
        for (int x : {62, 66})
            w.set_raw(x, ISLAND_TOP + 1, z, z % 2 == 0 ? B::GOLD_BRICK : B::SOUL_LANTERN);
}

int kunlun_height(int x, int z, double d) {
    if (d <= KUNLUN_FLAT) return SUMMIT;
    double ridge = 1.4 * std::sin(0.34 * x) + 1.4 * std::cos(0.31 * z);
    int rise = round_half_away((1.0 - d / KUNLUN_REACH) * KUNLUN_RISE + ridge);
    return KUNLUN_FOOT + std::clamp(rise, 0, KUNLUN_MAX_RISE);
}

int kunlun_top_block(int h, double d) {
    if (h >= SNOW_LINE) return d > KUNLUN_FLAT ? B::SNOW_BLOCK : B::HOLYSTONE;
    if (h >= ROCK_LINE) return B::STONE;
    if (h <= KUNLUN_FOOT) return B::SAND;
    return B::GRASS;
}

void build_kunlun(WorldData& w) {
    constexpr int R = 18;  // every column within the reach, and a little more
    for_columns({KUNLUN_X - R, KUNLUN_X + R, KUNLUN_Z - R, KUNLUN_Z + R}, [&](int x, int z) {
        double d = distance(x, z, KUNLUN_X, KUNLUN_Z);
        if (d > KUNLUN_REACH) return;
        int h = kunlun_height(x, z, d);
        int under = h < DIRT_BELOW ? B::DIRT : B::STONE;
        fill_pillar(w, x, z, WATER_FROM, h - 3, B::STONE);
        fill_pillar(w, x, z, h - 2, h - 1, under);
        w.set_raw(x, h, z, kunlun_top_block(h, d));
    });
}

// Fourteen white-jade steps cut into the slope, lit every third step, up to the summit.
void build_stair(WorldData& w) {
    for (int s = 0; s <= 13; ++s) {
        int z = 63 + s, tread = 16 + s;
        fill_box(w, {63, 65, z, z}, 14, tread, B::HOLYSTONE);
        fill_box(w, {63, 65, z, z}, tread + 1, tread + 4, B::AIR);
        if (s % 3 == 0)
            for (int x : {62, 66}) w.set_raw(x, tread + 1, z, B::GLOWSTONE);
    }
}

void build_palace(WorldData& w) {
    for_columns(PALACE, [&](int x, int z) {
        // The stair's last step but one comes up through the floor's front row: floored over,
        // it would stand two cells above the step below it, too high to climb.
        int floor = STAIR_LANDING.contains(x, z) ? B::AIR
                    : checker_even(x, z)         ? B::HOLYSTONE
                                                 : B::GOLD_BRICK;
        w.set_raw(x, SUMMIT, z, floor);
        fill_pillar(w, x, z, SUMMIT + 1, PALACE_ROOF, B::AIR);
    });
    for (int x : {59, 62, 66, 69})
        for (int z : {75, 80, 85}) {
            if (z == 80 && (x == 62 || x == 66)) continue;  // the hall's middle stays open
            fill_pillar(w, x, z, SUMMIT + 1, SUMMIT + 4, B::BRICK);
            w.set_raw(x, SUMMIT + 5, z, B::GOLD);
        }
    constexpr Rect EAVES{58, 70, 74, 86};
    for_columns(EAVES, [&](int x, int z) {
        w.set_raw(x, 35, z, EAVES.on_ring(x, z) ? B::TERRACOTTA_ORANGE : B::GOLD_BRICK);
    });
    fill_box(w, {60, 68, 76, 84}, 36, 36, B::GOLD_BRICK);
    fill_box(w, {62, 66, 78, 82}, 37, 37, B::GOLD);
    w.set_raw(64, SUMMIT + 1, 80, B::GOLD_BRICK);
    fill_pillar(w, 64, 80, SUMMIT + 2, SUMMIT + 3, B::GLOWSTONE);
    w.chests.push_back(chest_at(61, SUMMIT + 1, 80, -1, PALACE_LEFT_REWARD));
    w.chests.push_back(chest_at(67, SUMMIT + 1, 80, -1, PALACE_RIGHT_REWARD));
}

void build_penglai(WorldData& w) {
    build_island(w, 96, 68, 11, PENGLAI_TOP, B::AETHER_GRASS, B::DIRT);
    fill_box(w, {80, 86, 67, 69}, PENGLAI_TOP, PENGLAI_TOP, B::AERCLOUD);  // the cloud bridge
    fill_box(w, {94, 98, 66, 70}, PENGLAI_TOP, PENGLAI_TOP, B::WATER);
    w.set_raw(96, PENGLAI_TOP + 1, 68, B::GLOWSTONE);
    for (Column t : PENGLAI_TREES) plant_peach_tree(w, t.x, PENGLAI_TOP + 1, t.z);
    w.chests.push_back(chest_at(96, PENGLAI_TOP + 1, 74, -1, PENGLAI_REWARD));
}

int buzhou_height(double d) {
    return KUNLUN_FOOT + round_half_away((1.0 - d / BUZHOU_REACH) * BUZHOU_RISE);
}

void build_buzhou(WorldData& w) {
    constexpr int R = 13;
    for_columns({BUZHOU_X - R, BUZHOU_X + R, BUZHOU_Z - R, BUZHOU_Z + R}, [&](int x, int z) {
        double d = distance(x, z, BUZHOU_X, BUZHOU_Z);
        if (d > BUZHOU_REACH) return;
        int h = buzhou_height(d);
        fill_pillar(w, x, z, WATER_FROM, std::min(h, NETHERRACK_FROM - 1), B::STONE);
        fill_pillar(w, x, z, NETHERRACK_FROM, h, B::NETHERRACK);
        if ((7 * x + 13 * z) % 11 == 0) w.set_raw(x, h, z, B::NETHER_GOLD_ORE);
    });
    fill_box(w, {30, 34, 72, 76}, 25, 25, B::LAVA);  // the crater
    fill_box(w, {30, 34, 72, 76}, 26, 29, B::AIR);
    fill_box(w, {42, 49, 73, 75}, 15, 15, B::DEEPSLATE_BRICKS);  // towards the Kunlun mountain
    // The treasure stands on the mountain's flank, where a child can see and reach it: the
    // cell a little way in under the slope would bury it in the rock.
    constexpr int CHEST_X = 38, CHEST_Z = 74;
    int flank = buzhou_height(distance(CHEST_X, CHEST_Z, BUZHOU_X, BUZHOU_Z)) + 1;
    w.chests.push_back(chest_at(CHEST_X, flank, CHEST_Z, -1, BUZHOU_REWARD));
}

// The far island past the mountain's foot, where the whale is watched.
void build_whale_island(WorldData& w) {
    build_island(w, 64, 104, 7, ISLAND_TOP, B::HOLYSTONE, B::STONE);
    fill_box(w, {63, 65, 94, 98}, ISLAND_TOP, ISLAND_TOP, B::HOLYSTONE);
    for (int x : {60, 68}) lantern(w, x, ISLAND_TOP + 1, 107, B::GOLD_BRICK);
}

void set_if_air(WorldData& w, int x, int y, int z, int id) {
    if (WorldData::in_bounds(x, y, z) && w.get_block(x, y, z) == B::AIR) w.set_raw(x, y, z, id);
}

}  // namespace

void build_island(WorldData& w, int cx, int cz, int radius, int top, int top_id, int under_id) {
    for (int dz = -radius - 1; dz <= radius + 1; ++dz)
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
            double d = distance(dx, dz, 0, 0);
            if (d > radius + 0.5) continue;
            bool beach = d > radius - 0.5;
            int h = d <= radius - 2 ? top : (beach ? BEACH_Y : top - 1);
            int x = cx + dx, z = cz + dz;
            fill_pillar(w, x, z, WATER_FROM, h - 3, B::STONE);
            fill_pillar(w, x, z, h - 2, h - 1, under_id);
            w.set_raw(x, h, z, beach ? B::SAND : top_id);
        }
}

void plant_peach_tree(WorldData& w, int x, int base_y, int z) {
    fill_pillar(w, x, z, base_y, base_y + 3, B::BIRCH_LOG);
    for (int layer = 3; layer <= 5; ++layer) {
        int reach = layer < 5 ? 2 : 1;
        for (int dz = -reach; dz <= reach; ++dz)
            for (int dx = -reach; dx <= reach; ++dx) {
                bool corner = layer == 4 && std::abs(dx) == 2 && std::abs(dz) == 2;
                if (!corner) set_if_air(w, x + dx, base_y + layer, z + dz, B::CHERRY_LEAVES);
            }
    }
}

void build_floating_peak(WorldData& w, int cx, int top_y, int cz, int radius) {
    for (int dy = -5; dy <= 0; ++dy) {
        int rr = std::max(1, radius + static_cast<int>(std::floor(0.6 * dy)));
        int id = dy == 0 ? B::GRASS : (dy == -5 ? B::AERCLOUD : B::STONE);
        for (int dz = -rr; dz <= rr; ++dz)
            for (int dx = -rr; dx <= rr; ++dx)
                if (dx * dx + dz * dz <= rr * rr) w.set_raw(cx + dx, top_y + dy, cz + dz, id);
    }
    plant_peach_tree(w, cx, top_y + 1, cz);
}

void generate(WorldData& w, int seed) {
    w.clear();
    w.seed_val = seed;
    build_sea(w);
    build_spawn_island(w);
    build_jade_road(w);
    build_kunlun(w);
    build_stair(w);
    fill_box(w, {71, 71, 78, 79}, 14, 28, B::WATER);  // the waterfall off the summit
    build_palace(w);
    build_penglai(w);
    build_buzhou(w);
    build_whale_island(w);
    for (const Peak& p : PEAKS) build_floating_peak(w, p.cx, p.top_y, p.cz, p.radius);
    w.rebuild_surface();
    w.mark_all_dirty();
}

}  // namespace shanhai
