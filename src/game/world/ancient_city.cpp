/*
 * Builds the cavern realm and its overworld entrance block by block through the build_kit helpers.
 * `generate` empties the world, lays a noise-shaped cave one column at a time, then stamps
 * structures over it at fixed coordinates, so the seed shapes the cave and not the city plan.
 * Later builders overwrite what earlier ones laid, which makes their order matter; the sculk sites
 * go last because they read the finished floor. The overworld entrance and the filling of the
 * monument's mouth are separate calls on a world that already exists.
 */
#include "game/world/ancient_city.h"

#include <algorithm>
#include <cstdlib>

#include "engine/noise.h"
#include "game/world/blocks.h"
#include "game/world/build_kit.h"

namespace ancient_city {

namespace {

using B = Blocks;
using namespace build_kit;

constexpr int NOISE_SEED_XOR = 41415;
constexpr float NOISE_FREQUENCY = 0.042f;
// The outer floor ends at 23 and the ceiling starts at 33 or higher, so a column keeps at least
// nine open layers.
constexpr int MIN_OUTER_FLOOR = 12, MAX_OUTER_FLOOR = 23;
constexpr int MIN_CEILING = 33, MAX_CEILING = 40, CEILING_TOP = 44;
constexpr float FLOOR_SCULK = 0.14f, CEILING_SCULK = 0.22f;
constexpr Rect CITY{32, 96, 36, 96};
constexpr int Y = FLOOR;  // the floor height every street and room is paved at

void floor_row(WorldData& w, const Rect& r, int id) {
    fill_box(w, r, Y, Y, id);
}

// One noise value drives both surfaces, so floor and ceiling rise together. For v = 0.5 the outer
// floor is 18.5, rounded to 19, and the ceiling 37.5, rounded to 38; for v = -1 the floor's 11 is
// raised to 12. City columns keep floor 14 whatever v is.
void write_column(WorldData& w, int x, int z, float v) {
    bool city = CITY.contains(x, z);
    int f = city ? Y : std::clamp(round_half_away(16 + 5.0 * v), MIN_OUTER_FLOOR, MAX_OUTER_FLOOR);
    w.set_raw(x, 0, z, B::DEEPSLATE);
    fill_pillar(w, x, z, 1, f, B::DEEPSLATE);
    if (city && v > FLOOR_SCULK) w.set_raw(x, f, z, B::SCULK);
    int c = std::clamp(round_half_away(36 + 3.0 * v), MIN_CEILING, MAX_CEILING);
    fill_pillar(w, x, z, c, CEILING_TOP, B::DEEPSLATE);
    if (v > CEILING_SCULK) w.set_raw(x, c, z, B::SCULK);
    // Scatters lanterns without a random source: (32, 62) gives 736 + 2294 = 3030 = 30 × 101, a
    // hit. The city is narrower than 101 cells, so a row of constant z gets at most one.
    if (city && (23 * x + 37 * z) % 101 == 0) w.set_raw(x, c - 1, z, B::SOUL_LANTERN);
}

void generate_cave(WorldData& w, int seed) {
    Noise noise(seed ^ NOISE_SEED_XOR, NOISE_FREQUENCY);
    for (int z = 0; z < WorldData::W; ++z) {
        NoiseRow v = noise_row(noise, z);
        for (int x = 0; x < WorldData::W; ++x) write_column(w, x, z, v[x]);
    }
}

// An upright frame in the plane z: reinforced deepslate along its bottom and top rows, brick
// sides, and the lit sheet of `fill` between them, three wide and three high.
void build_portal(WorldData& w, int x1, int y, int z, int fill) {
    fill_box(w, {x1, x1 + 4, z, z}, y, y, B::REINFORCED_DEEPSLATE);
    fill_box(w, {x1, x1 + 4, z, z}, y + 4, y + 4, B::REINFORCED_DEEPSLATE);
    fill_pillar(w, x1, z, y + 1, y + 3, B::DEEPSLATE_BRICKS);
    fill_pillar(w, x1 + 4, z, y + 1, y + 3, B::DEEPSLATE_BRICKS);
    fill_box(w, {x1 + 1, x1 + 3, z, z}, y + 1, y + 3, fill);
}

// The post starts on the city floor, not at a height passed in, so `top` must be above Y + 1 for
// any brick to show under the lantern.
void lamp_post(WorldData& w, int x, int z, int top) {
    fill_pillar(w, x, z, Y + 1, top - 1, B::DEEPSLATE_BRICKS);
    w.set_raw(x, top, z, B::SOUL_LANTERN);
}

ChestRecord ancient_chest(int x, int z, int idx, const char* reward) {
    ChestRecord c = chest_at(x, Y + 1, z, -1, reward);
    c.ancient_idx = idx;
    return c;
}

void build_arrival(WorldData& w) {
    for_columns({60, 68, 41, 48}, [&](int x, int z) {
        bool wool = x >= 62 && x <= 66 && z >= 43;
        w.set_raw(x, Y, z, wool ? B::WOOL_BLUE : B::DEEPSLATE_BRICKS);
    });
    build_portal(w, RETURN_X - 2, RETURN_Y, RETURN_Z, B::ANCIENT_PORTAL);
    w.set_raw(61, Y + 1, 45, B::SOUL_LANTERN);
    w.set_raw(67, Y + 1, 45, B::SOUL_LANTERN);
}

void build_avenue(WorldData& w) {
    for (int z = 48; z <= 84; ++z) {
        floor_row(w, {62, 66, z, z}, B::WOOL_BLUE);
        if (z % 4 == 0) w.set_raw(64, Y, z, B::WOOL_WHITE);  // the dashed centre line
        w.set_raw(61, Y, z, B::DEEPSLATE_BRICKS);
        w.set_raw(67, Y, z, B::DEEPSLATE_BRICKS);
        // Posts fall on z 48, 54, 60, 72, 78 and 84. The pair at z 66 is skipped because x 60 and
        // 68 lie inside the monument's open mouth.
        if (z % 6 != 0 || z == MONUMENT_Z) continue;
        lamp_post(w, 60, z, 19);
        lamp_post(w, 68, z, 19);
    }
}

// The inner pillars at x 58 and 70 and the lintel at height 25 bound the opening that
// `fill_monument_portal` fills; moving them means changing its ranges too.
void build_monument(WorldData& w) {
    constexpr int Z = MONUMENT_Z;
    for_columns({55, 73, 64, 68}, [&](int x, int z) {
        if (x < 62 || x > 66) w.set_raw(x, Y, z, B::DEEPSLATE_BRICKS);
    });
    for (int x : {57, 58, 70, 71}) fill_pillar(w, x, Z, 15, 25, B::REINFORCED_DEEPSLATE);
    fill_box(w, {57, 71, Z, Z}, 25, 25, B::REINFORCED_DEEPSLATE);
    fill_box(w, {57, 71, Z, Z}, 26, 26, B::DEEPSLATE_BRICKS);
    fill_box(w, {56, 56, 65, 67}, 15, 22, B::DEEPSLATE_BRICKS);
    fill_box(w, {72, 72, 65, 67}, 15, 22, B::DEEPSLATE_BRICKS);
    fill_box(w, {59, 69, Z, Z}, 27, 27, B::DEEPSLATE_BRICKS);
    w.set_raw(60, 27, Z, B::SOUL_LANTERN);
    w.set_raw(68, 27, Z, B::SOUL_LANTERN);
    for (int x : {55, 73}) {  // the ears
        fill_pillar(w, x, Z, 24, 26, B::DEEPSLATE_BRICKS);
        fill_pillar(w, x, Z, 27, 28, B::SCULK);
    }
    // The columns x 54 and 74 are also the door walls of the two side rooms. The rooms are built
    // afterwards and put those walls back; in the opposite order this air would cut them open at
    // heights 15..18.
    for (int x : {54, 55, 73, 74}) {  // wool moats beside it
        fill_box(w, {x, x, 63, 70}, Y, Y, B::WOOL_BLUE);
        fill_box(w, {x, x, 63, 70}, Y + 1, Y + 4, B::AIR);
    }
}

// A walkway from the monument square to a room's doorway: wool down its middle two rows.
void build_walkway(WorldData& w, int x1, int x2) {
    for_columns({x1, x2, 60, 63}, [&](int x, int z) {
        w.set_raw(x, Y, z, z == 61 || z == 62 ? B::WOOL_BLUE : B::DEEPSLATE_BRICKS);
    });
}

// A walled room on z 56..68 with a wool strip on z 62 and a doorway at z 60..63 in the wall
// at `door_x`.
void build_room(WorldData& w, const Rect& room, int strip_x1, int strip_x2, int door_x,
                int wall_top) {
    for_columns(room, [&](int x, int z) {
        bool strip = z == 62 && x >= strip_x1 && x <= strip_x2;
        w.set_raw(x, Y, z, strip ? B::WOOL_BLUE : B::DEEPSLATE_BRICKS);
        bool doorway = x == door_x && z >= 60 && z <= 63;
        // The doorway is a gap over the wall's full height, with no lintel.
        if (room.on_ring(x, z) && !doorway)
            fill_pillar(w, x, z, Y + 1, wall_top, B::DEEPSLATE_BRICKS);
    });
}

void build_ice_cellar(WorldData& w) {
    build_walkway(w, 54, 60);
    build_room(w, {42, 54, 56, 68}, 45, 54, 54, 19);
    for (Column c : {Column{45, 59}, Column{51, 59}, Column{45, 65}, Column{51, 65}})
        fill_pillar(w, c.x, c.z, Y + 1, Y + 2, B::SNOW_BLOCK);
    w.set_raw(48, 19, 62, B::SOUL_LANTERN);
    w.chests.push_back(
        ancient_chest(46, 62, 0, "💎 打开西冰窖远古宝箱！获得『回响碎片』×2，感受深暗共鸣！"));
}

void build_soul_tower(WorldData& w) {
    build_walkway(w, 68, 74);
    build_room(w, {74, 86, 56, 68}, 74, 83, 74, 20);
    for (Column c : {Column{78, 59}, Column{82, 59}, Column{78, 65}, Column{82, 65}})
        lamp_post(w, c.x, c.z, 23);
    w.chests.push_back(ancient_chest(
        82, 62, 1, "👟 打开东塔远古宝箱！获得『迅捷潜行魔靴』——现在悄悄潜行也能健步如飞！"));
}

// Repaves the avenue's last stretch from z 77 on, replacing its white dashes there, while the lamp
// posts at z 78 and 84 stay standing inside the hall.
void build_secret_hall(WorldData& w) {
    for_columns({58, 70, 77, 89}, [&](int x, int z) {
        bool off_avenue = x < 62 || x > 66;
        int id = B::DEEPSLATE_BRICKS;
        if (off_avenue && (x + z) % 3 == 0)
            id = B::SCULK;
        else if (x >= 63 && x <= 65 && z <= 85)
            id = B::WOOL_BLUE;
        w.set_raw(x, Y, z, id);
    });
    fill_box(w, {58, 58, 77, 89}, Y + 1, 20, B::DEEPSLATE_BRICKS);
    fill_box(w, {70, 70, 77, 89}, Y + 1, 20, B::DEEPSLATE_BRICKS);
    fill_box(w, {58, 70, 89, 89}, Y + 1, 20, B::DEEPSLATE_BRICKS);  // open toward the avenue
    w.set_raw(60, 18, 86, B::SOUL_LANTERN);
    w.set_raw(68, 18, 86, B::SOUL_LANTERN);
    w.chests.push_back(
        ancient_chest(61, 86, 2, "💿 打开远古秘室左箱！获得珍稀『5号神秘残片唱片』与回响碎片！"));
    w.chests.push_back(ancient_chest(
        67, 86, 3, "🍎 打开远古秘室右箱！获得『附魔金苹果 & 深暗之星』，生命值瞬间回满！"));
}

void build_sculk_sites(WorldData& w) {
    for (SculkSite s : SCULK_SITES) {
        for_columns({s.x - 1, s.x + 1, s.z - 1, s.z + 1}, [&](int x, int z) {
            // Tests the floor as already paved, so street wool survives; paving done after this
            // would erase the sculk patches.
            if (!B::is_wool(w.get_block(x, Y, z))) w.set_raw(x, Y, z, B::SCULK);
        });
        glm::ivec3 sensor = sensor_cell(s), shrieker = shrieker_cell(s);
        w.set_raw(sensor.x, sensor.y, sensor.z, B::SCULK_SENSOR);
        w.set_raw(shrieker.x, shrieker.y, shrieker.z, B::SCULK_SHRIEKER);
    }
}

}  // namespace

void generate(WorldData& w, int seed) {
    w.clear();
    w.seed_val = seed;
    generate_cave(w, seed);
    build_arrival(w);
    build_avenue(w);
    build_monument(w);
    build_ice_cellar(w);
    build_soul_tower(w);
    build_secret_hall(w);
    build_sculk_sites(w);
    // The builders write raw, so the surface data is rebuilt and the world marked dirty once,
    // after the last of them.
    w.rebuild_surface();
    w.mark_all_dirty();
}

void build_overworld_entrance(WorldData& overworld) {
    constexpr int GROUND = ENTRANCE_Y - 1;
    for (int dz = -3; dz <= 4; ++dz)
        for (int dx = -4; dx <= 4; ++dx) {
            if (dx * dx + dz * dz > 16) continue;
            // Comparing the remainder with 0 keeps the checkerboard right for negative sums, where
            // C++ yields -1 and not 1.
            int top = (dx + dz) % 2 == 0 ? B::DEEPSLATE_BRICKS : B::SCULK;
            // Three wide at dz 2 and 3, but a single cell at dz 4, since 1 + 16 exceeds the disc's
            // limit of 16.
            if (dz >= 2 && std::abs(dx) <= 1) top = B::WOOL_BLUE;  // the path to the portal
            overworld.fill_col(ENTRANCE_X + dx, ENTRANCE_Z + dz, GROUND, top, B::DEEPSLATE);
        }
    build_portal(overworld, ENTRANCE_X - 2, ENTRANCE_Y, ENTRANCE_Z, B::ANCIENT_PORTAL);
    // `lamp_post` counts from the city floor; this works here because GROUND is 14 as well, giving
    // one brick at 15 and the lantern at 16.
    lamp_post(overworld, 35, ENTRANCE_Z + 1, ENTRANCE_Y + 1);
    lamp_post(overworld, 41, ENTRANCE_Z + 1, ENTRANCE_Y + 1);
}

void fill_monument_portal(WorldData& w, bool recorded) {
    for (int y = 15; y <= 24; ++y)
        for (int x = 59; x <= 69; ++x) w.set_block(x, y, MONUMENT_Z, B::REALM_PORTAL, recorded);
}

}  // namespace ancient_city
