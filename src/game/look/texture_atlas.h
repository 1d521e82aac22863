#pragma once
// game/look/: how the world looks. The painted texture atlas and the bag's item icons (this
// file), the chunk mesher that turns a grid into meshes and the coarse stand-ins for far columns,
// and the models built from boxes. Reads the world; never changes it.

#include <unordered_map>

#include "engine/image.h"
#include "engine/texture.h"

// Every block texture of the game, painted pixel by pixel into one 256 × 256 image at start-up,
// and the bag's item icons drawn from it on demand.
class TextureAtlas {
  public:
    static constexpr int COLS = 16;           // tiles per row
    static constexpr int TILE = 16;           // tile edge in pixels
    static constexpr int SIZE = COLS * TILE;  // image edge in pixels
    static constexpr int PAINTED_TILES = 78;  // tiles 0–77 have a recipe; the rest stay clear
    static constexpr int ICON_SIZE = 64;
    // Smaller levels of the texture down to one pixel per tile (16 → 8 → 4 → 2 → 1), so distant
    // blocks do not shimmer and no level mixes two tiles.
    static constexpr int MIP_LEVELS = 4;

    Image image;
    TextureRef texture;
    std::unordered_map<int, TextureRef> icon_cache;  // id → icon; entries are never removed

    // Clears the image, paints tiles 0–77 in order and makes `texture` from the result, with
    // its smaller levels.
    void build();

    // The icon of a block or held item, drawn once and then served from the cache. `build` must
    // have run first, since block icons sample the image.
    TextureRef get_item_icon(int id);

    // Top-left pixel of tile `t` in the image.
    static int tile_x(int t) { return (t % COLS) * TILE; }
    static int tile_y(int t) { return (t / COLS) * TILE; }

  private:
    Image _draw_block_icon(int id) const;
    static Image _draw_prop_icon(int id);
};
