/*
 * Writes a whole temple into the world grid cell by cell and fills the world's torch and chest
 * lists to match. The helpers share only the world, the centre column and the floor height BASE:
 * pyramid and towers rise above it, the chamber lies below. Where their areas overlap the later
 * write wins, so openings and decorations must follow the solid parts they replace.
 */
#include <cstdlib>

#include "game/places/temple24.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

// Building the temple, raw, in one fixed order: the ground, the hollow stepped pyramid, the
// patterned floor, the towers, the door with its lintel, the rune "24", the chamber below with
// its stairs, trap, switch and cobwebs, then the torches and chests.

namespace {

using B = Blocks;
constexpr int CX = Temple24::CX, CZ = Temple24::CZ, BASE = Temple24::BASE_Y;

void build_pyramid(WorldData& w) {
    // Each layer is one higher and one cell narrower on every side: layer 0 is a ring of radius 8
    // at y 15, layer 7 a ring of radius 1 at y 22, and layer 8 the single cap at y 23.
    for (int layer = 0; layer <= 8; ++layer) {
        int y = BASE + 1 + layer, r = 8 - layer;
        if (layer == 8) {
            w.set_raw(CX, y, CZ, B::GOLD_BRICK);
            continue;
        }
        for (int z = CZ - r; z <= CZ + r; ++z)
            for (int x = CX - r; x <= CX + r; ++x) {
                int dx = std::abs(x - CX), dz = std::abs(z - CZ);
                if (dx != r && dz != r) {
                    w.set_raw(x, y, z, B::AIR);  // hollow inside
                    continue;
                }
                int id = B::SANDSTONE;
                // The radius is 6 here, so an offset of 2 marks two cells on each side, eight in
                // all.
                if (layer == 2 && (dx == 2 || dz == 2)) id = B::TERRACOTTA_ORANGE;
                if (layer == 4) id = B::SANDSTONE_CARVED;
                if (layer == 6) id = B::TERRACOTTA_ORANGE;
                w.set_raw(x, y, z, id);
            }
    }
}

// Rings of a diamond around the centre.
void build_floor(WorldData& w) {
    for (int z = CZ - 7; z <= CZ + 7; ++z)
        for (int x = CX - 7; x <= CX + 7; ++x) {
            // Steps along x plus steps along z. The 3 by 3 way down, cut later, takes only cells
            // with d up to 2, so the coloured rings begin just outside it.
            int d = std::abs(x - CX) + std::abs(z - CZ);
            int id = B::SANDSTONE;
            if (d == 3 || d == 5) id = B::TERRACOTTA_ORANGE;
            if (d == 4) id = B::TERRACOTTA_BLUE;
            w.set_raw(x, BASE, z, id);
        }
}

// Must run after the pyramid: the towers overlap its front corners, and its walls and hollow would
// otherwise cut into them.
void build_tower(WorldData& w, int tx, int tz) {
    for (int y = BASE + 1; y <= BASE + 10; ++y)
        for (int z = tz - 2; z <= tz + 2; ++z)
            for (int x = tx - 2; x <= tx + 2; ++x) {
                bool ring = std::abs(x - tx) == 2 || std::abs(z - tz) == 2;
                if (y == BASE + 10) {
                    // Battlements: every second rim cell, corners included, since the first
                    // tower's corner gives 95 + 77 = 172, an even sum.
                    if (ring && (x + z) % 2 == 0) w.set_raw(x, y, z, B::SANDSTONE_CARVED);
                } else if (y == BASE + 9) {
                    w.set_raw(x, y, z, B::SANDSTONE);
                } else if (ring) {
                    bool window = x == tx && z == tz - 2 && y >= BASE + 3 && y <= BASE + 6;
                    w.set_raw(x, y, z, window ? B::TERRACOTTA_ORANGE : B::SANDSTONE);
                } else {
                    w.set_raw(x, y, z, B::AIR);
                }
            }
    w.torches.push_back({tx, BASE + 10, tz, false});
}

void build_door(WorldData& w) {
    // Two cells deep because the front leans back: the lowest layer's face is at z 78, the next
    // one's at z 79.
    for (int z = Temple24::DOOR_Z; z <= Temple24::DOOR_Z + 1; ++z)
        for (int y = BASE + 1; y <= BASE + 3; ++y)
            for (int x = CX - 1; x <= CX + 1; ++x) w.set_raw(x, y, z, B::AIR);
    for (int x = CX - 2; x <= CX + 2; ++x) w.set_raw(x, BASE + 4, Temple24::DOOR_Z, B::GOLD_BRICK);
    w.torches.push_back({CX - 3, BASE + 2, Temple24::DOOR_Z - 1, false});
    w.torches.push_back({CX + 3, BASE + 2, Temple24::DOOR_Z - 1, false});
}

// The number 24 over the door, in glowing runes.
void build_rune_number(WorldData& w) {
    constexpr int DIGITS[][2] = {{-3, 4}, {-2, 4}, {-1, 4}, {-1, 3}, {-3, 2}, {-2, 2}, {-1, 2},
                                 {-3, 1}, {-3, 0}, {-2, 0}, {-1, 0}, {1, 4},  {3, 4},  {1, 3},
                                 {3, 3},  {1, 2},  {2, 2},  {3, 2},  {3, 1},  {3, 0}};
    for (const auto& d : DIGITS) w.set_raw(CX + d[0], BASE + 5 + d[1], CZ - 6, B::TEMPLE_RUNE);
}

void build_chamber(WorldData& w) {
    constexpr int X1 = CX - 5, X2 = CX + 5, Z1 = CZ - 5, Z2 = CZ + 5;
    for (int y = 5; y <= 13; ++y)
        for (int z = Z1; z <= Z2; ++z)
            for (int x = X1; x <= X2; ++x) {
                bool ring = x == X1 || x == X2 || z == Z1 || z == Z2;
                int id = B::AIR;
                if (y == 5) {
                    id = B::STONE;
                } else if (y == 6) {
                    id = B::SANDSTONE;
                } else if (y == 7) {
                    id = ring ? B::SANDSTONE_CARVED : B::SANDSTONE;
                } else if (ring) {
                    id = y == 9 && (x == CX || z == CZ) ? B::TEMPLE_RUNE : B::SANDSTONE_CARVED;
                }
                w.set_raw(x, y, z, id);
            }
    for (int z = CZ - 1; z <= CZ + 1; ++z)
        for (int x = CX - 1; x <= CX + 1; ++x) w.set_raw(x, BASE, z, B::AIR);  // the way down
    // The stairs climb from y 8 to the temple floor at y 14. Clearing two cells above each step
    // gives headroom and, over the steps at y 12 and 13, cuts through the floor, so the floor must
    // already be laid.
    constexpr int STEPS[][3] = {{106, 8, 84},  {107, 8, 85},  {107, 9, 86},
                                {107, 10, 87}, {107, 11, 88}, {106, 12, 89},
                                {105, 13, 89}, {104, 14, 89}, {103, 14, 89}};
    for (const auto& s : STEPS) {
        w.set_raw(s[0], s[1], s[2], B::SANDSTONE);
        w.set_raw(s[0], s[1] + 1, s[2], B::AIR);
        w.set_raw(s[0], s[1] + 2, s[2], B::AIR);
    }
}

void build_trap(WorldData& w, bool exploded, bool defused) {
    // A spent trap leaves the chamber's plain floor. A defused one keeps its TNT, hidden at y 6
    // under the floor layer at y 7, but gets no plate.
    if (exploded) return;
    for (int z = CZ - 1; z <= CZ + 1; ++z)
        for (int x = CX - 1; x <= CX + 1; ++x) w.set_raw(x, Temple24::CHAMBER_Y - 1, z, B::TNT);
    if (!defused)
        w.set_raw(Temple24::PLATE_X, Temple24::PLATE_Y, Temple24::PLATE_Z, B::PRESSURE_PLATE);
}

void build_chamber_dressing(WorldData& w) {
    w.set_raw(Temple24::SWITCH_X, Temple24::SWITCH_Y, Temple24::SWITCH_Z, B::TEMPLE_RUNE);
    w.set_raw(Temple24::JUKEBOX_X, Temple24::JUKEBOX_Y, Temple24::JUKEBOX_Z, B::JUKEBOX);
    constexpr int WEBS[][3] = {{100, 11, 82}, {108, 11, 82}, {100, 11, 90},
                               {108, 11, 90}, {103, 17, 79}, {105, 17, 79}};
    // Four webs hang in the chamber's corners, right above the lights; the two at y 17 are in the
    // doorway, so placing them before build_door would lose them.
    for (const auto& c : WEBS) w.set_raw(c[0], c[1], c[2], B::COBWEB);
    constexpr int LIGHTS[][3] = {{100, 10, 82}, {108, 10, 82}, {100, 10, 90}, {108, 10, 90}};
    for (const auto& t : LIGHTS) w.torches.push_back({t[0], t[1], t[2], false});
}

}  // namespace

void Temple24::_build(WorldData& w) {
    _clear_zone(w);
    build_pyramid(w);
    build_floor(w);
    build_tower(w, CX - 7, CZ - 7);
    build_tower(w, CX + 7, CZ - 7);
    build_door(w);
    build_rune_number(w);
    build_chamber(w);
    build_trap(w, exploded, defused);
    build_chamber_dressing(w);
    // The list is rebuilt from nothing, so building again adds no duplicates, and chests_opened
    // keeps a chest opened on an earlier night open.
    w.chests.clear();
    for (int i = 0; i < static_cast<int>(CHEST_POS.size()); ++i) {
        ChestRecord c;
        c.x = CHEST_POS[i][0];
        c.y = CHEST_POS[i][1];
        c.z = CHEST_POS[i][2];
        c.index = i;
        c.opened = chests_opened[i];
        w.chests.push_back(c);
    }
}
