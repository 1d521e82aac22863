// The overworld generator: natural terrain from two noise fields, then the hand-built home
// district written over it, then trees and flowers. Everything depends on the seed only, because
// a save holds just the edits made over freshly generated terrain.

// Sections:
//   Builders           the generator's constants, ground and gates
//   Terrain            natural columns from the height and patch fields, a row at a time
//   Flora              trees, cacti and flowers on the free natural ground
//   The home district  the generator's order, then each place built by hand

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <type_traits>

#include "engine/noise.h"
#include "engine/rng.h"
#include "game/world/aether.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "game/world/build_kit.h"
#include "game/world/fun_structures.h"
#include "game/world/nether.h"
#include "game/world/stronghold.h"
#include "game/world/world.h"

// ---------------------------------------------------------------------------------------------
// Builders

namespace {

using B = Blocks;
using namespace build_kit;

constexpr float HEIGHT_FREQUENCY = 0.026f;
constexpr float PATCH_FREQUENCY = 0.085f;
constexpr int PATCH_SEED_XOR = 30489;
constexpr int FLORA_SEED_XOR = 17057;
// Flora is tried on the even columns of this range on both axes.
constexpr int FLORA_FIRST = 6, FLORA_LAST = 120;
// The flat level of everything built by hand (paths, camp, spawn square, desert road).
constexpr int GROUND = 14;
constexpr int MIN_TERRAIN = 8, MAX_TERRAIN = 26;
constexpr int DESERT_MIN = 14, DESERT_MAX = 18;

// Ground at level b over a rectangle: the top block (one id, or chosen per column by
// top(x, z)) on three layers of sub and stone below.
template <typename Top>
void ground_rect(WorldData& w, const Rect& r, int b, Top top, int sub) {
    for_columns(r, [&](int x, int z) {
        if constexpr (std::is_invocable_v<Top, int, int>) {
            w.fill_col(x, z, b, top(x, z), sub);
        } else {
            w.fill_col(x, z, b, top, sub);
        }
    });
}

// A gate: two pillars from b + 1 up, a red lintel at b + 5 across them and a brick course at
// b + 6 with a gold brick in the middle. `along_x` says which axis the gate spans.
void build_gate(WorldData& w, bool along_x, int fixed, int first, int last, int pillar_a,
                int pillar_b, int pillar_id, int b) {
    auto put = [&](int along, int y, int id) {
        if (along_x) {
            w.set_raw(along, y, fixed, id);
        } else {
            w.set_raw(fixed, y, along, id);
        }
    };
    for (int y = b + 1; y <= b + 5; ++y) {
        put(pillar_a, y, pillar_id);
        put(pillar_b, y, pillar_id);
    }
    int middle = (first + last) / 2;
    for (int a = first; a <= last; ++a) {
        put(a, b + 5, B::WOOL_RED);
        put(a, b + 6, a == middle ? B::GOLD_BRICK : B::BRICK);
    }
}

// ---------------------------------------------------------------------------------------------
// Terrain

// One column of natural terrain: the top block at h, the four cells under it (nearest first)
// and stone below them. Heights never drop under 8, so the bottom cell is always stone.
struct TerrainColumn {
    int h = 0;
    int top = B::STONE;
    std::array<int, 4> below{B::STONE, B::STONE, B::STONE, B::STONE};
};

// Natural tops below the beach line are sand and from the snow line up snow, whatever the patch
// field says; only the heights between read it.
constexpr int BEACH_LINE = 11, SNOW_LINE = 21;

int natural_top(int h, float p) {
    if (h <= BEACH_LINE) return B::SAND;
    if (h >= SNOW_LINE) return B::SNOW_BLOCK;
    if (h >= 18) return p > 0.2f ? B::COBBLESTONE : B::STONE;
    if (p > 0.44f) return B::DIRT_PATH;
    if (p < -0.52f) return h >= 16 ? B::COBBLESTONE : B::DIRT;
    return B::GRASS;
}

int natural_under(int h) {
    if (h >= 18) return B::STONE;
    if (h <= BEACH_LINE) return B::SAND;
    return B::DIRT;
}

// Sand along the desert's rim, blending into paths and grass.
int border_top(float p) {
    if (p > 0.1f) return B::SAND;
    if (p > -0.25f) return B::DIRT_PATH;
    return B::GRASS;
}

// The band around the desert, for columns outside it.
bool is_desert_border(int x, int z) {
    return x >= 82 && z >= 60 && z <= 113;
}

// Where the height field is sampled for a column: the desert's dunes are a finer pattern.
float height_sample(int v, bool desert) {
    return desert ? 1.4f * v : static_cast<float>(v);
}

// The height of a column from the height field's value n there.
int terrain_height(int x, int z, float n) {
    if (WorldData::is_desert(x, z))
        return std::clamp(round_half_away(14.5 + 2.0 * n), DESERT_MIN, DESERT_MAX);
    int h = round_half_away(13.6 + 4.8 * n);
    // Northern hills; the gap keeps the camp's valley low.
    if (z < 18 && (x < 68 || x > 88)) {
        int ridge = round_half_away((18 - z) * 0.55 + std::fabs(n) * 5.0);
        h = std::max(h, 15 + ridge);
    }
    return std::clamp(h, MIN_TERRAIN, MAX_TERRAIN);
}

bool top_reads_patch(int x, int z, int h) {
    if (WorldData::is_desert(x, z)) return false;
    return is_desert_border(x, z) || (h > BEACH_LINE && h < SNOW_LINE);
}

// p is the patch field's value, read only where top_reads_patch says so.
TerrainColumn terrain_column(int x, int z, int h, float p) {
    TerrainColumn c;
    c.h = h;
    if (WorldData::is_desert(x, z)) {
        c.top = B::SAND;
        c.below = {B::SAND, B::SANDSTONE, B::SANDSTONE, B::SANDSTONE};
        return c;
    }
    c.top = is_desert_border(x, z) ? border_top(p) : natural_top(h, p);
    int under = natural_under(h);
    c.below = {under, under, B::STONE, B::STONE};
    return c;
}

using Row = std::array<float, WorldData::W>;

// The heights of the row of columns at z; the noise is sampled a whole row at a time.
std::array<int, WorldData::W> row_heights(const Noise& height, int z) {
    Row xs, zs, n;
    for (int x = 0; x < WorldData::W; ++x) {
        bool desert = WorldData::is_desert(x, z);
        xs[x] = height_sample(x, desert);
        zs[x] = height_sample(z, desert);
    }
    height.get_many(xs, zs, n);
    std::array<int, WorldData::W> h;
    for (int x = 0; x < WorldData::W; ++x) h[x] = terrain_height(x, z, n[x]);
    return h;
}

// The patch field along the row at z, sampled only for the columns whose top reads it (the
// others are left 0).
Row row_patch(const Noise& patch, int z, const std::array<int, WorldData::W>& heights) {
    Row xs, zs, p;
    std::array<int, WorldData::W> column;
    std::size_t count = 0;
    for (int x = 0; x < WorldData::W; ++x) {
        if (!top_reads_patch(x, z, heights[x])) continue;
        xs[count] = static_cast<float>(x);
        zs[count] = static_cast<float>(z);
        column[count++] = x;
    }
    patch.get_many(std::span(xs).first(count), std::span(zs).first(count),
                   std::span(p).first(count));
    Row row{};
    for (std::size_t i = 0; i < count; ++i) row[column[i]] = p[i];
    return row;
}

// The cell at height y of a natural column: stone deep down, the layers under the top, the top,
// then sea water up to the sea level and air above.
int terrain_cell(const TerrainColumn& c, int y) {
    if (y > c.h) return y <= WorldData::SEA ? B::WATER : B::AIR;
    if (y == c.h) return c.top;
    auto depth = static_cast<std::size_t>(c.h - 1 - y);
    return depth < c.below.size() ? c.below[depth] : B::STONE;
}

// A row of natural terrain, written a layer at a time so that the writes run along x, which is
// the grid's innermost axis. Nothing natural reaches above the highest terrain.
void write_terrain_row(WorldData& w, int z, const std::array<TerrainColumn, WorldData::W>& row) {
    for (int y = 0; y <= std::max(MAX_TERRAIN, WorldData::SEA); ++y) {
        std::uint8_t* layer = &w.blocks[WorldData::idx(0, y, z)];
        for (int x = 0; x < WorldData::W; ++x)
            layer[x] = static_cast<std::uint8_t>(terrain_cell(row[x], y));
    }
}

// ---------------------------------------------------------------------------------------------
// Flora

// Where nothing may be planted: the built areas and the spots the other realms' entrances and
// the mystery box need.
constexpr Rect FLORA_RESERVED[] = {
    {32, 64, 62, 92},   // school
    {66, 97, 18, 56},   // camp, plaza and the east block
    {40, 56, 40, 56},   // spawn: |x − 48| < 9 and |z − 48| < 9
    {8, 34, 32, 110},   // town
    {64, 82, 88, 110},  // kindergarten
    {28, 40, 36, 48},   // pond: within 6 of (34, 42)
    {31, 37, 32, 38},   // the mystery box
    {54, 63, 30, 38},   // the ruined nether portal
};
// The altar and its approach stay clear of cacti.
constexpr Rect ALTAR_SQUARE = {99, 109, 66, 76};

bool flora_reserved(int x, int z) {
    return std::any_of(std::begin(FLORA_RESERVED), std::end(FLORA_RESERVED),
                       [&](const Rect& r) { return r.contains(x, z); });
}

void plant_cactus(WorldData& w, Rng& rng, int x, int z, int g) {
    if (rng.randf() >= 0.032 || w.get_block(x, g, z) != B::SAND) return;
    int tall = 2 + static_cast<int>(rng.randi() % 2u);
    fill_pillar(w, x, z, g + 1, g + tall, B::CACTUS);
}

void leaves_if_air(WorldData& w, int x, int y, int z, int leaves) {
    if (w.get_block(x, y, z) == B::AIR) w.set_raw(x, y, z, leaves);
}

void plant_tree(WorldData& w, Rng& rng, int x, int z, int g) {
    double q = rng.randf();
    int trunk = q < 0.34 ? B::BIRCH_LOG : B::LOG;
    int leaves = q < 0.34 ? B::BIRCH_LEAVES : q < 0.64 ? B::CHERRY_LEAVES : B::LEAVES;
    fill_pillar(w, x, z, g + 1, g + 4, trunk);
    for (int y = g + 3; y <= g + 6; ++y) {
        int radius = y == g + 6 ? 1 : 2;
        for (int dz = -radius; dz <= radius; ++dz)
            for (int dx = -radius; dx <= radius; ++dx) {
                bool corner = std::abs(dx) == 2 && std::abs(dz) == 2;
                if (corner && y == g + 5) continue;
                leaves_if_air(w, x + dx, y, z + dz, leaves);
            }
    }
}

int flower_for(double r) {
    if (r < 0.065) return B::FLOWER_R;
    if (r < 0.088) return B::FLOWER_Y;
    if (r < 0.108) return B::FLOWER_B;
    return B::TALLGRASS;
}

void plant_green(WorldData& w, Rng& rng, int x, int z, int g) {
    double r = rng.randf();
    int ground = w.get_block(x, g, z);
    if (r < 0.042) {
        // The kind is drawn only for a tree that can stand, which keeps the sequence stable.
        if (ground == B::GRASS || ground == B::DIRT) plant_tree(w, rng, x, z, g);
    } else if (r < 0.13 && ground == B::GRASS) {
        w.set_raw(x, g + 1, z, flower_for(r));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The home district

void WorldData::generate(int s) {
    seed_val = s;
    clear();
    _generate_terrain(s);
    _generate_spawn_square();
    _generate_pond();
    _generate_school();
    _generate_plaza();
    _generate_camp();
    _generate_town();
    _generate_village_paths();
    _generate_desert_road();
    _build_other_structures();
    _generate_flora(s);
    rebuild_surface();
    mark_all_dirty();
}

void WorldData::_generate_terrain(int s) {
    Noise height(s, HEIGHT_FREQUENCY);
    Noise patch(s ^ PATCH_SEED_XOR, PATCH_FREQUENCY);
    for (int z = 0; z < W; ++z) {
        std::array<int, W> heights = row_heights(height, z);
        Row p = row_patch(patch, z, heights);
        std::array<TerrainColumn, W> row;
        for (int x = 0; x < W; ++x) row[x] = terrain_column(x, z, heights[x], p[x]);
        write_terrain_row(*this, z, row);
    }
}

void WorldData::_generate_spawn_square() {
    for_columns({SPAWN_X - 10, SPAWN_X + 10, SPAWN_Z - 10, SPAWN_Z + 10}, [&](int x, int z) {
        double d = distance(x, z, SPAWN_X, SPAWN_Z);
        if (d <= 3.6) {
            bool centre = std::abs(x - SPAWN_X) <= 1 && std::abs(z - SPAWN_Z) <= 1;
            int top = centre ? B::SANDSTONE_CARVED : (x + z) % 2 == 0 ? B::PLANKS : B::COBBLESTONE;
            fill_col(x, z, GROUND, top, B::STONE);
        } else if (d <= 5.2) {
            fill_col(x, z, GROUND, B::DIRT_PATH, B::DIRT);
        } else if (d <= 10.0) {
            int top = (7 * x + 13 * z) % 11 == 0 ? B::DIRT_PATH : B::GRASS;
            fill_col(x, z, GROUND, top, B::DIRT);
        }
    });
    constexpr Column FLOWER_POSTS[] = {{44, 44}, {52, 44}, {44, 52}, {52, 52}};
    for (auto [x, z] : FLOWER_POSTS) {
        set_raw(x, GROUND + 1, z, B::BRICK);
        set_raw(x, GROUND + 2, z, (x + z) % 4 == 0 ? B::FLOWER_R : B::FLOWER_B);
    }
    for (int x : {45, 51}) {
        set_raw(x, GROUND + 1, 51, B::COBBLESTONE);
        set_raw(x, GROUND + 2, 51, B::LOG);
        torches.push_back({x, GROUND + 3, 51, true});
    }
}

void WorldData::_generate_pond() {
    for_columns({pond_cx - 6, pond_cx + 6, pond_cz - 6, pond_cz + 6}, [&](int x, int z) {
        double d = distance(x, z, pond_cx, pond_cz);
        if (d < 4.0) {
            fill_col(x, z, 11, B::SAND, B::SAND);
            set_raw(x, 12, z, B::WATER);
            set_raw(x, 13, z, B::WATER);
        } else if (d < 5.8) {
            fill_col(x, z, GROUND, d < 5.0 ? B::SAND : B::DIRT_PATH, B::SAND);
        }
    });
}

void WorldData::_generate_school() {
    const int b = school_base;
    // Grounds with the sports field: a red running track around sand, a white centre line.
    const Rect field = {36, 60, 65, 73};
    auto grounds_top = [&](int x, int z) {
        if (!field.contains(x, z)) return B::GRASS;
        if (x <= 37 || x >= 59 || z == field.z1 || z == field.z2) return B::WOOL_RED;
        return x == 48 ? B::WOOL_WHITE : B::SAND;
    };
    ground_rect(*this, {SCHOOL_X1, SCHOOL_X2, SCHOOL_Z1, SCHOOL_Z2}, b, grounds_top, B::DIRT);
    for (int x = SCHOOL_X1; x <= SCHOOL_X2; ++x) {
        if (x >= 46 && x <= 50) continue;
        set_raw(x, b + 1, SCHOOL_Z1, B::BRICK);
        set_raw(x, b + 2, SCHOOL_Z1, B::WOOL_WHITE);
    }
    build_gate(*this, true, SCHOOL_Z1, 45, 51, 45, 51, B::BRICK, b);

    // The building: planks floor on a stone rim, striped walls with windows, a flat roof.
    const Rect building = {38, 58, 74, 86};
    for_columns(building, [&](int x, int z) {
        bool wall = building.on_ring(x, z);
        set_raw(x, b, z, wall ? B::STONE : B::PLANKS);
        if (!wall) return;
        bool window_column = (x - 38) % 4 == 2 || (z - 74) % 4 == 2;
        for (int y = b + 1; y <= b + 6; ++y) {
            int id = B::WOOL_WHITE;
            if (z == 74 && x >= 47 && x <= 49 && y <= b + 3) {
                id = B::AIR;  // the main doorway
            } else if (window_column && (y == b + 2 || y == b + 3 || y == b + 5)) {
                id = B::GLASS;
            } else if (y == b + 1) {
                id = B::BRICK;
            } else if (y == b + 4) {
                id = B::TERRACOTTA_ORANGE;
            }
            set_raw(x, y, z, id);
        }
    });
    fill_box(*this, building, b + 7, b + 7, B::BRICK);
    const Rect eaves = {37, 59, 73, 87};
    for_columns(eaves, [&](int x, int z) {
        if (eaves.on_ring(x, z)) set_raw(x, b + 7, z, B::TERRACOTTA_ORANGE);
    });

    // Clock tower over the doorway, and the flagpole on the sports field.
    fill_box(*this, {47, 49, 74, 76}, b + 8, b + 11, B::WOOL_WHITE);
    set_raw(48, b + 10, 74, B::GOLD);
    fill_box(*this, {46, 50, 73, 77}, b + 12, b + 12, B::WOOL_RED);
    fill_pillar(*this, 48, 69, b + 1, b + 7, B::WOOL_WHITE);
    fill_box(*this, {49, 50, 69, 69}, b + 6, b + 7, B::WOOL_RED);
}

void WorldData::_generate_plaza() {
    const int b = plaza_base;
    auto paving = [](int x, int z) { return (x + z) % 4 == 0 ? B::SANDSTONE : B::COBBLESTONE; };
    ground_rect(*this, {PLAZA_X1, PLAZA_X2, PLAZA_Z1, PLAZA_Z2}, b, paving, B::STONE);
    build_gate(*this, false, PLAZA_X1, 45, 51, 46, 50, B::LOG, b);

    fill_box(*this, {70, 81, 37, 44}, b - 1, b - 1, B::SAND);
    fill_box(*this, {70, 81, 37, 44}, b, b, B::WATER);
    fill_box(*this, {70, 83, 45, 45}, b, b, B::SAND);

    constexpr Column PAVILION_POSTS[] = {{83, 38}, {86, 38}, {83, 41}, {86, 41}};
    for (auto [x, z] : PAVILION_POSTS) fill_pillar(*this, x, z, b + 1, b + 3, B::LOG);
    fill_box(*this, {82, 87, 37, 42}, b + 4, b + 4, B::WOOL_RED);

    fill_pillar(*this, 74, 49, b + 1, b + 4, B::LOG);
    fill_pillar(*this, 82, 49, b + 1, b + 4, B::LOG);
    fill_box(*this, {74, 82, 49, 49}, b + 4, b + 4, B::PLANKS);

    constexpr int STALL_COLOURS[] = {B::WOOL_YELLOW, B::WOOL_BLUE, B::WOOL_RED, B::WOOL_WHITE};
    for (int x = 72; x <= 78; ++x) {
        set_raw(x, b + 1, 53, STALL_COLOURS[(x - 72) % 4]);
        set_raw(x, b + 2, 53, B::WOOL_WHITE);
    }
}

void WorldData::_generate_camp() {
    auto camp_top = [](int x, int z) { return (x + z) % 3 == 0 ? B::DIRT_PATH : B::DIRT; };
    ground_rect(*this, {CAMP_X1, CAMP_X2, CAMP_Z1, CAMP_Z2}, GROUND, camp_top, B::DIRT);
    // The tent is open on its z = 25 side.
    for_columns({74, 77, 22, 25}, [&](int x, int z) {
        if (x == 74 || x == 77 || z == 22) {
            set_raw(x, GROUND + 1, z, B::WOOL_RED);
            set_raw(x, GROUND + 2, z, B::WOOL_WHITE);
        }
        set_raw(x, GROUND + 3, z, B::WOOL_RED);
    });
    torches.push_back({79, GROUND + 1, 27, true});
}

void WorldData::_build_apartment(int x1, int z1, int w, int d, int floors, int b, int wall,
                                 int roof) {
    const Rect footprint = {x1, x1 + w - 1, z1, z1 + d - 1};
    const int top = b + 3 * floors;
    for_columns(footprint, [&](int x, int z) {
        fill_col(x, z, b, B::PLANKS, B::STONE);
        set_raw(x, top + 1, z, roof);
        if (!footprint.on_ring(x, z)) return;
        bool corner =
            (x == footprint.x1 || x == footprint.x2) && (z == footprint.z1 || z == footprint.z2);
        for (int y = b + 1; y <= top; ++y) {
            bool window = !corner && (y - b) % 3 == 2;
            set_raw(x, y, z, window ? B::GLASS : wall);
        }
    });
}

void WorldData::_generate_town() {
    const int b = town_base;
    // Streets: stone with a cobbled centre line.
    auto street = [](bool centre) { return centre ? B::COBBLESTONE : B::STONE; };
    ground_rect(
        *this, {30, 32, 30, 91}, b, [&](int x, int) { return street(x == 31); }, B::STONE);
    ground_rect(
        *this, {8, 32, 48, 50}, b, [&](int, int z) { return street(z == 49); }, B::STONE);
    ground_rect(
        *this, {8, 81, 89, 91}, b, [&](int, int z) { return street(z == 90); }, B::STONE);

    // The home: garden, a walk to the door, the house, and the built-in torch and bed.
    auto garden = [](int x, int z) {
        return x >= 12 && x <= 14 && z <= 94 ? B::DIRT_PATH : B::GRASS;
    };
    ground_rect(*this, {8, 24, 92, 108}, b, garden, B::DIRT);
    const Rect house = {10, 16, 94, 99};
    for_columns(house, [&](int x, int z) {
        set_raw(x, b, z, B::PLANKS);
        if (!house.on_ring(x, z)) return;
        for (int y = b + 1; y <= b + 4; ++y) {
            int id = B::WOOL_WHITE;
            if (x == 13 && z == 94 && y <= b + 2) {
                id = B::AIR;  // the front door
            } else if (y == b + 2 && (x == 12 || x == 14 || z == 96)) {
                id = B::GLASS;
            }
            set_raw(x, y, z, id);
        }
    });
    fill_box(*this, house, b + 5, b + 5, B::WOOL_RED);
    fill_box(*this, {11, 15, 95, 98}, b + 6, b + 6, B::BRICK);
    torches.push_back({15, b + 2, 95, true});
    beds.push_back({11, b + 1, 97, true});

    _build_apartment(10, 102, 6, 5, 2, b, B::WOOL_WHITE, B::TERRACOTTA_ORANGE);
    _build_apartment(11, 54, 6, 5, 3, b, B::WOOL_WHITE, B::BRICK);
    _build_apartment(11, 68, 6, 5, 3, b, B::SANDSTONE, B::TERRACOTTA_BLUE);

    // Small square with a tricolour monument.
    const Rect paved = {12, 18, 36, 42};
    auto square_top = [&](int x, int z) {
        return paved.contains(x, z) ? B::TERRACOTTA_ORANGE : B::DIRT_PATH;
    };
    ground_rect(*this, {10, 20, 34, 44}, b, square_top, B::DIRT);
    fill_pillar(*this, 15, 35, b + 1, b + 3, B::COBBLESTONE);
    set_raw(14, b + 4, 35, B::WOOL_WHITE);
    set_raw(15, b + 4, 35, B::WOOL_RED);
    set_raw(16, b + 4, 35, B::WOOL_WHITE);

    // Shop with its counter.
    ground_rect(*this, {22, 28, 54, 59}, b, B::PLANKS, B::STONE);
    fill_box(*this, {22, 28, 54, 56}, b + 1, b + 1, B::WOOL_RED);

    _build_apartment(22, 63, 6, 5, 2, b, B::WOOL_WHITE, B::WOOL_BLUE);
    _build_apartment(22, 72, 6, 5, 2, b, B::WOOL_WHITE, B::BRICK);
    // The clinic's red cross beside its east wall.
    fill_pillar(*this, 28, 74, b + 3, b + 5, B::WOOL_RED);
    set_raw(28, b + 4, 73, B::WOOL_RED);
    set_raw(28, b + 4, 75, B::WOOL_RED);

    // Market: four posts under a striped roof.
    const Rect market = {22, 28, 81, 86};
    ground_rect(*this, market, b, B::COBBLESTONE, B::STONE);
    constexpr Column MARKET_POSTS[] = {{22, 81}, {28, 81}, {22, 86}, {28, 86}};
    for (auto [x, z] : MARKET_POSTS) fill_pillar(*this, x, z, b + 1, b + 3, B::LOG);
    for_columns(market, [&](int x, int z) {
        set_raw(x, b + 4, z, x % 2 == 0 ? B::WOOL_RED : B::WOOL_YELLOW);
    });

    _build_apartment(90, 38, 6, 6, 3, b, B::TERRACOTTA_BLUE, B::STONE);

    // Kindergarten: a sandpit before a rainbow-striped building.
    auto yard = [](int x, int z) { return z <= 95 && x >= 69 && x <= 77 ? B::SAND : B::GRASS; };
    ground_rect(*this, {66, 80, 92, 108}, b, yard, B::DIRT);
    constexpr int RAINBOW[] = {B::WOOL_YELLOW, B::WOOL_BLUE, B::WOOL_RED, B::WOOL_WHITE};
    const Rect kindergarten = {68, 78, 96, 105};
    for_columns(kindergarten, [&](int x, int z) {
        set_raw(x, b, z, B::PLANKS);
        if (!kindergarten.on_ring(x, z)) return;
        for (int y = b + 1; y <= b + 4; ++y) {
            bool doorway = x == 73 && z == 96 && y <= b + 2;
            set_raw(x, y, z, doorway ? B::AIR : RAINBOW[(x + y) % 4]);
        }
    });
    fill_box(*this, kindergarten, b + 5, b + 5, B::WOOL_YELLOW);
}

void WorldData::_generate_village_paths() {
    // Single top cells: the paths follow whatever lies around them.
    for (int z = 52; z <= 63; ++z)
        for (int x = 46; x <= 51; ++x)
            set_raw(x, GROUND, z, x == 46 || x == 51 ? B::COBBLESTONE : B::DIRT_PATH);
    for (int x = 52; x <= 67; ++x)
        for (int z = 46; z <= 50; ++z)
            set_raw(x, GROUND, z, z == 46 || z == 50 ? B::COBBLESTONE : B::DIRT_PATH);
    for (int x = 31; x <= 44; ++x)
        for (int z = 47; z <= 49; ++z)
            set_raw(x, GROUND, z, z == 47 ? B::COBBLESTONE : B::DIRT_PATH);
}

void WorldData::_generate_desert_road() {
    constexpr int STEPS = 44;
    auto centre = [](int k) {
        double t = static_cast<double>(k) / STEPS;
        return Column{round_half_away(84 + 20 * t), round_half_away(54 + 18 * t)};
    };
    // All the sandstone first, then the carved centre line, so a later step's shoulder does not
    // wipe out the line the earlier steps laid.
    for (int k = 0; k <= STEPS; ++k) {
        auto [rx, rz] = centre(k);
        ground_rect(*this, {rx - 1, rx + 1, rz - 1, rz + 1}, GROUND, B::SANDSTONE, B::SANDSTONE);
    }
    for (int k = 0; k <= STEPS; ++k) {
        auto [rx, rz] = centre(k);
        fill_col(rx, rz, GROUND, B::SANDSTONE_CARVED, B::SANDSTONE);
    }

    // The jukebox altar where the discs summon the temple at night.
    auto pad_top = [](int x, int z) {
        bool inner = std::abs(x - 104) <= 1 && std::abs(z - 72) <= 1;
        return inner ? B::SANDSTONE_CARVED : B::SANDSTONE;
    };
    ground_rect(*this, {102, 106, 71, 73}, GROUND, pad_top, B::SANDSTONE);
    set_raw(104, GROUND + 1, 72, B::JUKEBOX);
    torches.push_back({102, GROUND + 1, 72, true});
    torches.push_back({106, GROUND + 1, 72, true});
}

void WorldData::_build_other_structures() {
    // The other realms and attractions each leave a structure in the overworld, written raw in
    // this order.
    nether::build_ruined_portal(*this);
    aether::build_ruined_portal(*this);
    ancient_city::build_overworld_entrance(*this);
    stronghold::build(*this);
    fun_structures::build(*this);
}

void WorldData::_generate_flora(int s) {
    // Planting reads the ground as built and the maps are not updated while it plants. Only the
    // visited columns are read, so only they are brought up to date here; the final rebuild
    // covers the rest.
    for (int z = FLORA_FIRST; z <= FLORA_LAST; z += 2)
        for (int x = FLORA_FIRST; x <= FLORA_LAST; x += 2) update_surface_col(x, z);
    Rng rng(static_cast<std::uint32_t>(s ^ FLORA_SEED_XOR));
    for (int z = FLORA_FIRST; z <= FLORA_LAST; z += 2) {
        for (int x = FLORA_FIRST; x <= FLORA_LAST; x += 2) {
            int g = get_surface_y(x, z) - 1;
            if (is_desert(x, z)) {
                if (!is_temple_zone(x, z) && !ALTAR_SQUARE.contains(x, z))
                    plant_cactus(*this, rng, x, z, g);
            } else if (!flora_reserved(x, z)) {
                plant_green(*this, rng, x, z, g);
            }
        }
    }
}
