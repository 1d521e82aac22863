/*
 * Fills a grid with the nether in passes that overwrite one another, so their order in generate
 * matters. Two noise fields first shape a floor and a ceiling, column by column. The spawn
 * platform, the lit portal, the bridge and the fortress are then set into that terrain at one
 * shared floor height. build_ruined_portal stands apart: it writes to the overworld's grid, and
 * generate does not call it.
 */
#include "game/world/nether.h"

#include <algorithm>
#include <cstdlib>

#include <glm/vec2.hpp>

#include "engine/noise.h"
#include "game/world/blocks.h"
#include "game/world/build_kit.h"

namespace nether {

namespace {

using B = Blocks;
using namespace build_kit;

constexpr int FLOOR_SEED_XOR = 28276, CEILING_SEED_XOR = 39217;
constexpr float FLOOR_FREQUENCY = 0.032f, CEILING_FREQUENCY = 0.04f;
// The bridge clears up to 20 and the fortress up to 22, so a higher MAX_FLOOR could leave terrain
// standing inside them.
constexpr int MIN_FLOOR = 6, MAX_FLOOR = 20;
constexpr int MIN_CEILING = 33, MAX_CEILING = 41, CEILING_TOP = 44;
constexpr int LAVA_SEA = 10;
constexpr int PLATFORM = 14;  // the spawn platform's, the bridge's and the fortress's floor
constexpr Rect SOUL_SAND_VALLEY{32, 52, 48, 74};
constexpr Rect SPAWN_PLATFORM{61, 67, 57, 63};
constexpr Rect FORTRESS{54, 74, 76, 96};

int floor_height(int x, int z, float n) {
    // Levels a disc around the spawn, so that noise can neither bury the platform nor sink its
    // surroundings into the lava.
    if (distance(x, z, 64, 61) <= 9.5) return PLATFORM;
    // Noise 0 gives 12.2, rounded to 12 and two above the lava sea; noise -1 gives 6, a floor
    // under four cells of lava.
    return std::clamp(round_half_away(n * 6.2 + 12.2), MIN_FLOOR, MAX_FLOOR);
}

int floor_top(int x, int z, int f) {
    // From 11 up the floor stands clear of the lava; valley columns level with the sea or under it
    // keep netherrack or ore.
    if (SOUL_SAND_VALLEY.contains(x, z) && f >= 11) return B::SOUL_SAND;
    if ((13 * x + 29 * z + 7 * f) % 37 == 0) return B::NETHER_GOLD_ORE;
    return B::NETHERRACK;
}

void write_column(WorldData& w, int x, int z, float floor_n, float ceiling_n) {
    int f = floor_height(x, z, floor_n);
    w.set_raw(x, 0, z, B::STONE);
    fill_pillar(w, x, z, 1, f - 1, B::NETHERRACK);
    w.set_raw(x, f, z, floor_top(x, z, f));
    fill_pillar(w, x, z, f + 1, LAVA_SEA, B::LAVA);  // nothing when the floor is at the sea
    int c = std::clamp(round_half_away(ceiling_n * 3.5 + 37), MIN_CEILING, MAX_CEILING);
    fill_pillar(w, x, z, c, CEILING_TOP, B::NETHERRACK);
    // The pattern takes no seed, so clusters hang in the same columns in every nether and just
    // their height varies. The west cell lands in a column already written, so the columns still
    // to come do not touch it.
    if (x > 8 && x < 120 && z > 8 && z < 120 && (19 * x + 31 * z) % 67 == 0) {
        // A glowstone cluster hangs from the ceiling; the next column may cover its east cell.
        for (glm::ivec2 at : {glm::ivec2(x, c - 1), glm::ivec2(x, c - 2), glm::ivec2(x + 1, c - 1),
                              glm::ivec2(x - 1, c - 1)})
            w.set_raw(at.x, at.y, z, B::GLOWSTONE);
    }
}

void generate_caves(WorldData& w, int seed) {
    // The xor gives floor and ceiling different noise seeds from one world seed. Changing these
    // constants moves the terrain under edits that are replayed later.
    Noise floor(seed ^ FLOOR_SEED_XOR, FLOOR_FREQUENCY);
    Noise ceiling(seed ^ CEILING_SEED_XOR, CEILING_FREQUENCY);
    for (int z = 0; z < WorldData::W; ++z) {
        NoiseRow f = noise_row(floor, z), c = noise_row(ceiling, z);
        for (int x = 0; x < WorldData::W; ++x) write_column(w, x, z, f[x], c[x]);
    }
}

void build_spawn_platform(WorldData& w) {
    for_columns(SPAWN_PLATFORM, [&](int x, int z) {
        bool centre = std::abs(x - 64) <= 2 && std::abs(z - 60) <= 2;
        w.fill_col(x, z, PLATFORM, centre ? B::NETHER_BRICK : B::NETHERRACK, B::NETHERRACK);
    });
    fill_box(w, SPAWN_PLATFORM, 38, CEILING_TOP, B::NETHERRACK);  // a roof over the platform
}

// A frame 4 wide and 5 high around a 2 by 3 sheet, the smallest inside that PortalFrames::NETHER
// accepts. It rests on the platform's floor, so PLATFORM and RETURN_PORTAL_Y have to move
// together.
void build_return_portal(WorldData& w) {
    constexpr int Z = RETURN_PORTAL_Z, Y = RETURN_PORTAL_Y;
    fill_box(w, {63, 66, Z, Z}, Y, Y, B::OBSIDIAN);
    fill_box(w, {63, 66, Z, Z}, Y + 4, Y + 4, B::OBSIDIAN);
    fill_box(w, {63, 63, Z, Z}, Y + 1, Y + 3, B::OBSIDIAN);
    fill_box(w, {66, 66, Z, Z}, Y + 1, Y + 3, B::OBSIDIAN);
    fill_box(w, {64, 65, Z, Z}, Y + 1, Y + 3, B::NETHER_PORTAL);
}

// Runs from the platform's last row, z 63, into the fortress's front row, z 76. The fortress comes
// later and clears that row again, so the rails there give way to wall and the walkway to the
// gate.
void build_bridge(WorldData& w) {
    for (int z = 63; z <= 76; ++z) {
        fill_box(w, {63, 65, z, z}, PLATFORM, PLATFORM, B::NETHER_BRICK);
        fill_box(w, {63, 65, z, z}, PLATFORM + 1, 20, B::AIR);
        w.set_raw(62, PLATFORM + 1, z, B::NETHER_BRICK);
        w.set_raw(66, PLATFORM + 1, z, B::NETHER_BRICK);
        // Rows 65, 70 and 75 go on to get a pair of piers, with a torch above each rail.
        if (z % 5 != 0) continue;
        for (int x : {62, 66}) {
            fill_pillar(w, x, z, LAVA_SEA, PLATFORM, B::NETHER_BRICK);
            w.torches.push_back({x, PLATFORM + 2, z, true});
        }
    }
}

void build_fortress(WorldData& w) {
    const Rect& r = FORTRESS;
    for_columns(r, [&](int x, int z) {
        fill_pillar(w, x, z, 8, PLATFORM, B::NETHER_BRICK);
        fill_pillar(w, x, z, PLATFORM + 1, 22, B::AIR);
        // The gate spans the bridge's three walkway columns; returning early keeps the wall out of
        // them.
        bool gate = z == r.z1 && x >= 63 && x <= 65;
        if (!r.on_ring(x, z) || gate) return;
        fill_pillar(w, x, z, 15, 19, B::NETHER_BRICK);
        // At z 76, x 60 sums to 136 and gets a window and a battlement, while x 62 sums to 138 and
        // gets the battlement alone.
        if ((x + z) % 4 == 0) w.set_raw(x, 17, z, B::AIR);  // a window
        if ((x + z) % 2 == 0) w.set_raw(x, 20, z, B::NETHER_BRICK);
    });
    constexpr Rect POOL{62, 66, 84, 88};
    // Has to follow the loop above, whose clearing up to 22 would empty the pool.
    for_columns(POOL, [&](int x, int z) {
        bool gold_corner = z == POOL.z1 && (x == POOL.x1 || x == POOL.x2);
        int id = !POOL.on_ring(x, z) ? B::LAVA : gold_corner ? B::GOLD_BRICK : B::NETHER_BRICK;
        w.set_raw(x, 15, z, id);
    });
    for (Column c : {Column{58, 80}, Column{70, 80}, Column{58, 92}, Column{70, 92}})
        w.torches.push_back({c.x, 16, c.z, true});
    w.chests.push_back(chest_at(58, 15, 93, 100));
    w.chests.push_back(chest_at(70, 15, 93, 101));
}

}  // namespace

void generate(WorldData& w, int seed) {
    w.clear();
    w.seed_val = seed;
    generate_caves(w, seed);
    build_spawn_platform(w);
    build_return_portal(w);
    build_bridge(w);
    build_fortress(w);
    w.rebuild_surface();
    w.mark_all_dirty();
}

void build_ruined_portal(WorldData& overworld) {
    constexpr int CX = 58, CZ = 34, GROUND = 14;
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 4; ++dx) {
            if (dx * dx + dz * dz > 12) continue;
            int top = (dx + dz) % 2 == 0 ? B::NETHERRACK : B::COBBLESTONE;
            if (dx == -2 && dz == -2) top = B::GOLD;
            overworld.fill_col(CX + dx, CZ + dz, GROUND, top, B::STONE);
        }
    // The broken frame: its top right corner and the cell under it are missing.
    fill_box(overworld, {57, 60, CZ, CZ}, 15, 15, B::OBSIDIAN);
    // The corner at (60, 19) can stay empty, since find_inside tests no corners.
    fill_box(overworld, {57, 59, CZ, CZ}, 19, 19, B::OBSIDIAN);
    fill_pillar(overworld, 57, CZ, 16, 18, B::OBSIDIAN);
    fill_pillar(overworld, 60, CZ, 16, 17, B::OBSIDIAN);
}

}  // namespace nether
