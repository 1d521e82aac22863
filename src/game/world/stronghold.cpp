/*
 * Lays the platform, frame ring and lit posts into the overworld, and turns a complete ring of
 * frames into an end portal. One ring walker serves both building and checking, so the shape
 * placed is the shape recognised. Building writes raw and leaves surface maps and chunk flags to
 * the generator's final rebuild, while lighting goes through set_block, which updates them at
 * once.
 */
#include "game/world/stronghold.h"

#include <cstdlib>

#include "game/world/blocks.h"
#include "game/world/build_kit.h"
#include "game/world/world.h"

namespace stronghold {

namespace {

using B = Blocks;
using namespace build_kit;

constexpr int PLATFORM_HALF = 4, POST_OFFSET = 3;
constexpr float GLOW_LIFT = 0.8f;

// The frames of a ring around (x, z): three along each side of the 3 × 3 inside.
template <typename Fn>
void for_frame_cells(int x, int z, Fn fn) {
    for (int i = -1; i <= 1; ++i) {
        fn(x + i, z - 2);
        fn(x + i, z + 2);
        fn(x - 2, z + i);
        fn(x + 2, z + i);
    }
}

// Offsets run negative, so an odd sum can leave −1 as well as 1: (−4, 3) gives −1 and cobblestone.
int platform_top(int dx, int dz) {
    if (std::abs(dx) == PLATFORM_HALF && std::abs(dz) == PLATFORM_HALF) return B::PURPUR;
    return (dx + dz) % 2 == 0 ? B::END_BRICK : B::COBBLESTONE;
}

}  // namespace

void build(WorldData& overworld) {
    // fill_col rewrites whole columns, air above the top included, so the floor must come before
    // the ring and posts.
    for (int dz = -PLATFORM_HALF; dz <= PLATFORM_HALF; ++dz)
        for (int dx = -PLATFORM_HALF; dx <= PLATFORM_HALF; ++dx)
            overworld.fill_col(X + dx, Z + dz, GROUND, platform_top(dx, dz), B::STONE);
    for_frame_cells(X, Z, [&](int x, int z) { overworld.set_raw(x, Y, z, B::END_PORTAL_FRAME); });
    for (int sx : {-POST_OFFSET, POST_OFFSET})
        for (int sz : {-POST_OFFSET, POST_OFFSET}) {
            fill_pillar(overworld, X + sx, Z + sz, Y, Y + 1, B::PURPUR);
            overworld.set_raw(X + sx, Y + 2, Z + sz, B::GLOWSTONE);
        }
}

bool is_valid_ring(const WorldData& w, int x, int y, int z) {
    bool frames = true;
    for_frame_cells(x, z, [&](int fx, int fz) {
        frames = frames && w.get_block(fx, y, fz) == B::END_PORTAL_FRAME;
    });
    if (!frames) return false;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (B::is_solid(w.get_block(x + dx, y, z + dz))) return false;
    return true;
}

PortalLit try_ignite_end_portal(WorldData& w, glm::ivec3 aimed) {
    // A frame lies at most 2 from its centre on each axis, so a scan from any frame covers that
    // centre: (18, 15, 21) reaches (20, 15, 22).
    int y = aimed.y;
    for (int z = aimed.z - 2; z <= aimed.z + 2; ++z)
        for (int x = aimed.x - 2; x <= aimed.x + 2; ++x) {
            if (!is_valid_ring(w, x, y, z)) continue;
            PortalLit lit;
            lit.ok = true;
            lit.center = glm::vec3(x + 0.5f, y + GLOW_LIFT, z + 0.5f);
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Cells already holding the portal are passed over, so new_cells counts only
                    // those changed here.
                    if (w.get_block(x + dx, y, z + dz) == B::END_PORTAL) continue;
                    w.set_block(x + dx, y, z + dz, B::END_PORTAL);
                    ++lit.new_cells;
                }
            return lit;
        }
    return PortalLit{};
}

}  // namespace stronghold
