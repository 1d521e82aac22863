#pragma once
// The model of what the child holds, hung from the camera in the first-person view. A block is a
// small cube wearing its own atlas tiles; everything else (tools, discs, buckets, the staff, and
// the blocks that are not cubes: plants, plates, panes) is its picture given depth, each filled
// cell of the 16 × 16 picture a little column, so it reads as the thing in the bag.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/image.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

class HeldItemModel {
  public:
    static constexpr float BLOCK_EDGE = 0.15f;    // a held block's edge, in camera units
    static constexpr float PICTURE_EDGE = 0.22f;  // a held picture's width and height
    static constexpr int PICTURE_CELLS = 16;      // cells along a picture's edge
    static constexpr glm::vec3 PICTURE_LIFT{0.0f, 0.05f, 0.0f};
    static constexpr float PICTURE_TURN = 0.3f;  // radians about the vertical
    // Held things stay readable in the dark, as the creatures do.
    static constexpr float LIGHT_FLOOR = 0.5f;

    // Where the held thing rests in camera space on a screen `screen` wide and high (in the HUD's
    // layout units): left of the buttons' column on the right and above the row along the
    // bottom, whatever the screen's shape, at a size that follows the screen's height.
    static glm::vec3 rest_position(glm::vec2 screen);

    // Replaces what hangs under `root` by the model of `id`; nothing for air or an unknown id.
    static void build(Node& root, int id, TextureAtlas& atlas);

    // A cube of `edge` centred on the origin, each face showing its tile of the atlas: the top,
    // the bottom and the four sides, multiplied by the block's glow.
    static MeshData block_cube(const BlockDef& def, float edge);
    // The picture of PICTURE_CELLS × PICTURE_CELLS cells, `cell_pixels` square each, whose top
    // left is at `origin` in `texture` (`texture_size` pixels square), as a slab one cell thick
    // standing in the xy plane, `edge` wide and high, facing +z. Every face of a cell's column
    // shows that cell's colour; cells less than half opaque are left out.
    static MeshData picture_slab(const Image& texture, glm::ivec2 origin, int cell_pixels,
                                 float edge);
};
