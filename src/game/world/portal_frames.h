#pragma once
#include <array>
#include <optional>

#include <glm/vec3.hpp>

class WorldData;

// One kind of portal: the block its frame is built from, the sheet that fills it, and how large
// its inside may be. Corners are never looked at, so a frame without them works the same.
struct PortalFrameKind {
    int frame = 0, fill = 0;
    int longest_scan = 5;  // up or down from the seed
    int min_height = 3, max_height = 5;
    int side_scan = 5;  // each way along the width
    int min_width = 2, max_width = 4;
};

// What lighting a frame did. `center` is the mean of the filled cells' centres, where the
// portal's glow goes; `new_cells` counts the cells that were not yet portal, so relighting a lit
// portal reports 0 and adds no second glow.
struct PortalLit {
    bool ok = false;
    glm::vec3 center{0.0f};
    int new_cells = 0;
};

// The inside of a frame that holds: `corner` is its lowest cell at the low end of the width,
// from which it runs `width` cells along `step` and `height` cells up.
struct PortalInside {
    glm::ivec3 corner{0};
    glm::ivec3 step{1, 0, 0};
    int width = 0, height = 0;
    glm::ivec3 at(int along, int up) const { return corner + step * along + glm::ivec3(0, up, 0); }
};

// The shared rule of every portal: an upright rectangle of one frame block, standing in a plane
// of constant z (axis 0, width along x) or of constant x (axis 1, width along z), whose
// non-solid inside is filled with the portal's sheet. Works on whichever realm's grid it is
// given, so portals can be built anywhere.
class PortalFrames {
  public:
    static const PortalFrameKind NETHER;  // obsidian, lit with flint and steel
    static const PortalFrameKind AETHER;  // glowstone, lit with a water bucket
    static const PortalFrameKind REALM;   // reinforced deepslate, up to 11 × 10 inside

    // The kind whose frame or sheet `id` is, or null.
    static const PortalFrameKind* kind_of_block(int id);

    // Tries the cell, then the cells above, below, +x, −x, +z and −z of it; solid candidates
    // are skipped, so aiming at a frame block tries its inside neighbour. Each candidate tries
    // axis 0, then axis 1; the first frame that holds is filled (recorded edits).
    static PortalLit try_ignite(WorldData& w, const PortalFrameKind& kind, glm::ivec3 cell);
    // One plane test from a non-solid seed; a failed test changes nothing.
    static PortalLit check_and_fill_plane(WorldData& w, const PortalFrameKind& kind,
                                          glm::ivec3 seed, int axis);
    // The same test without the fill: the frame's inside, or nothing when no frame holds.
    static std::optional<PortalInside> find_inside(const WorldData& w, const PortalFrameKind& kind,
                                                   glm::ivec3 seed, int axis);
    // Whether try_ignite at `cell` would light a frame with some of its inside not yet lit;
    // changes nothing.
    static bool unlit_frame_at(const WorldData& w, const PortalFrameKind& kind, glm::ivec3 cell);
    // Removes the whole sheet touching `cell` (the cell itself or a face neighbour), following
    // face contact in all three directions, as recorded edits. Returns the cells removed.
    static int break_around(WorldData& w, const PortalFrameKind& kind, glm::ivec3 cell);
};
