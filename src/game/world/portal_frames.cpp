/*
 * Finds, fills and removes portal sheets, reading the grid afresh on each call and keeping no
 * record of lit portals. try_ignite turns a cell into candidate seeds and tests each in two planes
 * through check_and_fill_plane, which writes once find_inside has accepted the whole frame.
 * unlit_frame_at makes the same search without writing, so the two must keep the same candidates
 * and order. break_around ignores frames and simply floods through touching sheet cells.
 */
#include "game/world/portal_frames.h"

#include <optional>
#include <vector>

#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

using B = Blocks;

// Feeds the flood in break_around, where the order does not change which cells go; in CANDIDATES
// it decides which frame is lit.
constexpr glm::ivec3 NEIGHBOURS[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                      {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
// The lighting tries the aimed cell first, then these, in this order.
constexpr glm::ivec3 CANDIDATES[7] = {{0, 0, 0},  {0, 1, 0}, {0, -1, 0}, {1, 0, 0},
                                      {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
// The vertical scans stop here: the frame's bottom row is never below height 0, its top row
// never above the world's last layer.
constexpr int LOWEST_INSIDE = 1;
constexpr int HIGHEST_INSIDE = WorldData::H - 2;

// A cell of the seed's plane: `along` steps along the width, y is the height.
struct Plane {
    const WorldData& w;
    glm::ivec3 seed;
    glm::ivec3 step;
    // Here y is a height in the world, not an offset, unlike the second argument of
    // PortalInside::at.
    glm::ivec3 at(int along, int y) const {
        return glm::ivec3(seed.x + step.x * along, y, seed.z + step.z * along);
    }
    int block(int along, int y) const {
        glm::ivec3 c = at(along, y);
        return w.get_block(c.x, c.y, c.z);
    }
    // Needed by the side scans; the vertical ones stay in the seed's column and have their own
    // limits.
    bool inside_world(int along, int y) const {
        glm::ivec3 c = at(along, y);
        return WorldData::in_bounds(c.x, c.y, c.z);
    }
};

// Scans from the seed along the bottom inside row for the side frame block; returns the last
// inside offset, or `failed` when the side is not the frame or lies outside the world.
int scan_side(const Plane& p, const PortalFrameKind& kind, int b, int dir, bool& failed) {
    int m = 0;
    // Multiplying by dir turns the offset into a step count, so one test serves both directions.
    while (m * dir < kind.side_scan) {
        int next = m + dir;
        if (!p.inside_world(next, b)) {
            failed = true;
            return m;
        }
        int id = p.block(next, b);
        if (B::is_solid(id)) {
            failed = id != kind.frame;
            return m;
        }
        m = next;
    }
    // Running out of steps does not set `failed`, but leaves a width of at least side_scan + 1.
    // For NETHER that is 6 against a limit of 4, for REALM 13 against 11, so find_inside rejects
    // it by width. A new kind needs side_scan no smaller than max_width.
    return m;
}

// Whether any cell of the inside holds something other than `id`.
bool holds_other_than(const WorldData& w, const PortalInside& inside, int id) {
    for (int y = 0; y < inside.height; ++y)
        for (int a = 0; a < inside.width; ++a) {
            glm::ivec3 c = inside.at(a, y);
            if (w.get_block(c.x, c.y, c.z) != id) return true;
        }
    return false;
}

}  // namespace

// After the two blocks come the vertical scan limit, the height range, the side scan limit and the
// width range: here heights 3 to 5 and widths 2 to 4.
const PortalFrameKind PortalFrames::NETHER{B::OBSIDIAN, B::NETHER_PORTAL, 5, 3, 5, 5, 2, 4};
const PortalFrameKind PortalFrames::AETHER{B::GLOWSTONE, B::AETHER_PORTAL, 5, 3, 5, 5, 2, 4};
const PortalFrameKind PortalFrames::REALM{
    B::REINFORCED_DEEPSLATE, B::REALM_PORTAL, 10, 3, 10, 12, 2, 11};

const PortalFrameKind* PortalFrames::kind_of_block(int id) {
    for (const PortalFrameKind* kind : {&NETHER, &AETHER, &REALM})
        if (id == kind->frame || id == kind->fill) return kind;
    return nullptr;
}

PortalLit PortalFrames::try_ignite(WorldData& w, const PortalFrameKind& kind, glm::ivec3 cell) {
    for (glm::ivec3 offset : CANDIDATES) {
        glm::ivec3 c = cell + offset;
        if (!WorldData::in_bounds(c.x, c.y, c.z) || B::is_solid(w.get_block(c.x, c.y, c.z)))
            continue;
        for (int axis : {0, 1}) {
            PortalLit lit = check_and_fill_plane(w, kind, c, axis);
            if (lit.ok) return lit;
        }
    }
    return {};
}

// Measures the opening from the seed, then checks its whole border and inside. In the completed
// ruined portal, seed (58, 16, 34) on axis 0 gives b 16, t 18, m 0 and n 1: an inside 2 wide and 3
// high.
std::optional<PortalInside> PortalFrames::find_inside(const WorldData& w,
                                                      const PortalFrameKind& kind, glm::ivec3 s,
                                                      int axis) {
    Plane p{w, s, axis == 0 ? glm::ivec3(1, 0, 0) : glm::ivec3(0, 0, 1)};
    auto solid = [&](int along, int y) { return B::is_solid(p.block(along, y)); };
    auto frame = [&](int along, int y) { return p.block(along, y) == kind.frame; };

    int b = s.y;
    while (b > LOWEST_INSIDE && !solid(0, b - 1)) {
        if (s.y - (b - 1) > kind.longest_scan) return std::nullopt;
        --b;
    }
    // The scan may have stopped at the height limit instead of a solid block, so the row below
    // still has to prove to be frame.
    if (!frame(0, b - 1)) return std::nullopt;
    int t = s.y;
    while (t < HIGHEST_INSIDE && !solid(0, t + 1)) {
        // Counted from the bottom row b, not from the seed, so this bounds the full height
        // wherever the seed lies.
        if ((t + 1) - b > kind.longest_scan) return std::nullopt;
        ++t;
    }
    if (!frame(0, t + 1)) return std::nullopt;
    int height = t - b + 1;
    if (height < kind.min_height || height > kind.max_height) return std::nullopt;

    bool failed = false;
    int m = scan_side(p, kind, b, -1, failed);
    // The second scan is skipped after a failure because it could meet frame on its side and set
    // `failed` back to false.
    int n = failed ? 0 : scan_side(p, kind, b, +1, failed);
    if (failed) return std::nullopt;
    int width = n - m + 1;
    if (width < kind.min_width || width > kind.max_width) return std::nullopt;

    // The scans saw just the seed's column and the bottom row, so a gap elsewhere in the border or
    // a solid block inside shows up here.
    for (int a = m; a <= n; ++a)
        if (!frame(a, b - 1) || !frame(a, t + 1)) return std::nullopt;
    for (int y = b; y <= t; ++y) {
        if (!frame(m - 1, y) || !frame(n + 1, y)) return std::nullopt;
        for (int a = m; a <= n; ++a)
            if (solid(a, y)) return std::nullopt;
    }
    return PortalInside{p.at(m, b), p.step, width, height};
}

PortalLit PortalFrames::check_and_fill_plane(WorldData& w, const PortalFrameKind& kind,
                                             glm::ivec3 s, int axis) {
    std::optional<PortalInside> inside = find_inside(w, kind, s, axis);
    if (!inside) return {};
    PortalLit lit{true};
    for (int y = 0; y < inside->height; ++y) {
        for (int a = 0; a < inside->width; ++a) {
            glm::ivec3 c = inside->at(a, y);
            // Counted before the write, which would otherwise make each cell look already lit.
            if (w.get_block(c.x, c.y, c.z) != kind.fill) ++lit.new_cells;
            w.set_block(c.x, c.y, c.z, kind.fill);
            lit.center += glm::vec3(c) + glm::vec3(0.5f);
        }
    }
    // The minimum sizes keep the divisor above zero. The nether's return portal, x 64 to 65 and y
    // 16 to 18 at z 60, gives (65, 17.5, 60.5).
    lit.center /= static_cast<float>(inside->width * inside->height);
    return lit;
}

bool PortalFrames::unlit_frame_at(const WorldData& w, const PortalFrameKind& kind,
                                  glm::ivec3 cell) {
    for (glm::ivec3 offset : CANDIDATES) {
        glm::ivec3 c = cell + offset;
        if (!WorldData::in_bounds(c.x, c.y, c.z) || B::is_solid(w.get_block(c.x, c.y, c.z)))
            continue;
        for (int axis : {0, 1}) {
            // A fully lit frame ends the search with false even if a later candidate has an unlit
            // one, because try_ignite would stop there too.
            std::optional<PortalInside> inside = find_inside(w, kind, c, axis);
            // The first frame found is the one lighting would fill.
            if (inside) return holds_other_than(w, *inside, kind.fill);
        }
    }
    return false;
}

int PortalFrames::break_around(WorldData& w, const PortalFrameKind& kind, glm::ivec3 cell) {
    auto holds_sheet = [&](glm::ivec3 c) {
        return WorldData::in_bounds(c.x, c.y, c.z) && w.get_block(c.x, c.y, c.z) == kind.fill;
    };
    std::vector<glm::ivec3> stack;
    // The cell need not hold sheet itself: it may be a frame block, or already emptied, with sheet
    // beside it.
    if (holds_sheet(cell)) stack.push_back(cell);
    for (glm::ivec3 d : NEIGHBOURS)
        if (holds_sheet(cell + d)) stack.push_back(cell + d);
    int removed = 0;
    while (!stack.empty()) {
        glm::ivec3 c = stack.back();
        stack.pop_back();
        // A cell can be pushed by several neighbours. Clearing it marks it as done, so later
        // copies are dropped here and it is counted once.
        if (!holds_sheet(c)) continue;
        w.set_block(c.x, c.y, c.z, B::AIR);
        ++removed;
        for (glm::ivec3 d : NEIGHBOURS)
            if (holds_sheet(c + d)) stack.push_back(c + d);
    }
    return removed;
}
