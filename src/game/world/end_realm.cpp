/*
 * Writes the island and its buildings raw into an emptied grid, and later opens the fountain and
 * moves the egg. The island goes first because the altar, the portal and the vault replace parts
 * of its top layer with their own floors; the surface is rebuilt once all of them stand. The
 * fountain fills the ring that the altar leaves between its central column and its obsidian rim,
 * and the egg sits on top of that column.
 */
#include "game/world/end_realm.h"

#include <algorithm>

#include "engine/rng.h"
#include "game/world/blocks.h"
#include "game/world/build_kit.h"
#include "game/world/world.h"

namespace end_realm {

namespace {

using B = Blocks;
using namespace build_kit;

// REACH decides which columns belong to the island; RADIUS only scales the thinning, so between
// the two the depth still rounds to 1.
constexpr double ISLAND_REACH = 23.4, ISLAND_RADIUS = 23.0;
constexpr int ISLAND_FLOOR = 10;
constexpr int PILLAR_FOOT = 19, PILLAR_TOP = 26;
constexpr int CENTRE_COLUMN_TOP = 22;
constexpr int EGG_TRIES = 24, EGG_HOP = 4;
constexpr int EGG_LOWEST = 11, EGG_HIGHEST = 43;

// The island thins from 9 layers at the centre to 2 at the rim.
int island_bottom(double d) {
    double ratio = d / ISLAND_RADIUS;
    // At the centre 7.5 rounds to 8, so the bottom is 10; at d = 11.5 it is 7.5 × 0.7875 ≈ 5.9, so
    // 6 and a bottom of 12.
    int depth = round_half_away(7.5 * (1.0 - 0.85 * ratio * ratio));
    return std::max(ISLAND_FLOOR, ISLAND_TOP - depth);
}

void build_island(WorldData& w) {
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            double d = distance(x, z, ISLAND_X, ISLAND_Z);
            if (d <= ISLAND_REACH) fill_pillar(w, x, z, island_bottom(d), ISLAND_TOP, B::END_STONE);
        }
}

void build_pillars(WorldData& w) {
    // Each listed cell is the one above its tower: the blocks end at 26, the crystal floats at 27.
    for (glm::ivec3 top : PILLARS)
        fill_box(w, {top.x - 1, top.x + 1, top.z - 1, top.z + 1}, PILLAR_FOOT, PILLAR_TOP,
                 B::OBSIDIAN);
}

void build_altar(WorldData& w) {
    constexpr Rect ALTAR{ISLAND_X - 2, ISLAND_X + 2, ISLAND_Z - 2, ISLAND_Z + 2};
    fill_box(w, ALTAR, ISLAND_TOP, ISLAND_TOP, B::END_BRICK);
    for_columns(ALTAR, [&](int x, int z) {
        // The rim is the 16 cells of the square's edge without its 4 corners, so 12 blocks.
        bool corner = (x == ALTAR.x1 || x == ALTAR.x2) && (z == ALTAR.z1 || z == ALTAR.z2);
        if (ALTAR.on_ring(x, z) && !corner) w.set_raw(x, ISLAND_TOP + 1, z, B::OBSIDIAN);
    });
    fill_pillar(w, ISLAND_X, ISLAND_Z, ISLAND_TOP + 1, CENTRE_COLUMN_TOP, B::OBSIDIAN);
}

void build_return_portal(WorldData& w) {
    // The row z = 88 lies 24 from the centre, past the island's reach, so this floor is all that
    // carries the frame there.
    fill_box(w, {61, 67, 82, 88}, ISLAND_TOP, ISLAND_TOP, B::END_BRICK);
    constexpr int Y = ISLAND_TOP + 1;
    fill_box(w, {62, 66, 84, 84}, Y, Y, B::END_PORTAL_FRAME);
    fill_box(w, {62, 66, 88, 88}, Y, Y, B::END_PORTAL_FRAME);
    fill_box(w, {62, 62, 85, 87}, Y, Y, B::END_PORTAL_FRAME);
    fill_box(w, {66, 66, 85, 87}, Y, Y, B::END_PORTAL_FRAME);
    fill_box(w, {63, 65, 85, 87}, Y, Y, B::END_PORTAL);
}

void build_city_vault(WorldData& w) {
    constexpr Rect VAULT{61, 67, 44, 48};
    fill_box(w, VAULT, ISLAND_TOP, ISLAND_TOP, B::PURPUR);
    for (int x : {VAULT.x1, VAULT.x2})
        for (int z : {VAULT.z1, VAULT.z2}) {
            fill_pillar(w, x, z, ISLAND_TOP + 1, ISLAND_TOP + 5, B::PURPUR);
            w.set_raw(x, ISLAND_TOP + 6, z, B::GLOWSTONE);
        }
    ChestRecord chest = chest_at(64, ISLAND_TOP + 1, 46, -1, END_CHEST_REWARD);
    chest.end_chest = true;
    w.chests.push_back(chest);
}

}  // namespace

void generate(WorldData& w, int seed) {
    w.clear();
    w.seed_val = seed;
    build_island(w);
    build_pillars(w);
    build_altar(w);
    build_return_portal(w);
    build_city_vault(w);
    w.rebuild_surface();
    w.mark_all_dirty();
}

void open_victory_fountain(WorldData& w, bool record) {
    auto put = [&](int x, int y, int z, int id) {
        if (record)
            w.set_block(x, y, z, id);
        else
            w.set_raw(x, y, z, id);
    };
    // The middle cell is skipped because the column that holds up the egg runs through it.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dz != 0)
                put(ISLAND_X + dx, ISLAND_TOP + 1, ISLAND_Z + dz, B::END_PORTAL);
    put(EGG_CELL.x, EGG_CELL.y, EGG_CELL.z, B::DRAGON_EGG);
}

glm::ivec3 teleport_dragon_egg(WorldData& w, glm::ivec3 egg, Rng& rng) {
    for (int i = 0; i < EGG_TRIES; ++i) {
        int x = egg.x + rng.randi_range(-EGG_HOP, EGG_HOP);
        int z = egg.z + rng.randi_range(-EGG_HOP, EGG_HOP);
        // Height 0 makes this a test of the column alone, and it must pass before the surface
        // height is looked up. A rejected column still uses up a try.
        if ((x == egg.x && z == egg.z) || !WorldData::in_bounds(x, 0, z)) continue;
        int y = w.get_surface_y(x, z);
        if (y < EGG_LOWEST || y > EGG_HIGHEST || w.get_block(x, y, z) != B::AIR) continue;
        // Nothing is written until a cell has passed every test, so running out of tries leaves
        // the grid untouched.
        w.set_block(egg.x, egg.y, egg.z, B::AIR);
        w.set_block(x, y, z, B::DRAGON_EGG);
        return {x, y, z};
    }
    return egg;
}

}  // namespace end_realm
