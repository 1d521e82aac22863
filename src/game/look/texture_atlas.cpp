/*
 * Paints the block texture atlas in code, one 16 × 16 tile at a time. The build step at the end
 * starts from a fresh image and, for each tile index, makes a painter tied to that tile and hands
 * it to the recipe at the same index in the table. Recipes work from the back forwards, usually a
 * base colour, then random dots, then shapes or edge shading, so the order of their calls is part
 * of the picture. Only when the painting is done are the texture and its smaller levels made from
 * the image.
 */
#include "game/look/texture_atlas.h"

// Sections:
//   The painter         colours and the tile painter every recipe draws with
//   Tile recipes        one painting per tile, by tile index
//   Building the atlas  every tile painted, then the texture and its mip levels

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

#include "engine/mip_levels.h"
#include "engine/rng.h"

// ---------------------------------------------------------------------------------------------
// The painter

namespace {

// Recipes also write 16, 15 and 14 as plain numbers, so their shapes are tied to this size and do
// not scale with it.
constexpr int T = TextureAtlas::TILE;

constexpr Color hex(std::uint32_t rgb) {
    return Color::hex(rgb);
}
// Channels and alpha run from 0 to 1 here, while hex takes one packed number. Recipes use this
// form where they need to set the alpha, as for glass, water and portals.
constexpr Color rgba(float r, float g, float b, float a) {
    return Color(r, g, b, a);
}
constexpr Color white(float a) {
    return Color(1, 1, 1, a);
}
constexpr Color black(float a) {
    return Color(0, 0, 0, a);
}

// One rectangle in tile pixels, top-left corner first, then width and height. It lets a recipe
// list several shapes of one colour in a single rects call.
struct Box {
    int x, y, w, h;
};

// Draws one tile. Positions are relative to the tile's top-left pixel and everything is clipped
// to the tile, so a recipe can never smudge its neighbours. Each tile gets its own seeded
// generator, so a tile looks the same whatever the other recipes draw.
class TilePainter {
  public:
    // The index gives both the place and the seed. Tile 17 starts at pixel (16, 16), in the second
    // column of the second row, and is seeded with 10007 + 17 × 997 = 26956. Moving a recipe to
    // another index therefore changes its random details too. The image is held by reference and
    // must outlive the painter.
    TilePainter(Image& image, int tile)
        : _image(image),
          _ox(TextureAtlas::tile_x(tile)),
          _oy(TextureAtlas::tile_y(tile)),
          _rng(10007 + static_cast<std::uint64_t>(tile) * 997) {}

    // Gives 0 to modulus - 1 and uses up one number from the tile's generator. The modulus must be
    // above zero, since a remainder by zero is undefined.
    int random(int modulus) { return static_cast<int>(_rng.randi() % modulus); }

    // A recipe that skips this, such as the flowers or the tall grass, leaves the pixels around
    // its shapes clear.
    void fill(Color c) { rect(0, 0, T, T, c); }

    // Cuts the rectangle to the tile before moving it to atlas coordinates. A brick at x = -3 with
    // width 6 becomes x0 = 0 and x1 = 3, so its right half is drawn. A rectangle wholly outside,
    // or with no width or height, ends with x1 <= x0 or y1 <= y0 and draws nothing.
    void rect(int x, int y, int w, int h, Color c) {
        int x0 = std::max(0, x), y0 = std::max(0, y);
        int x1 = std::min(T, x + w), y1 = std::min(T, y + h);
        if (x1 > x0 && y1 > y0) _image.fill_rect(_ox + x0, _oy + y0, x1 - x0, y1 - y0, c);
    }

    // Boxes are drawn in list order and may overlap where strokes meet, as in the glyphs and
    // frames below.
    void rects(std::initializer_list<Box> boxes, Color c) {
        for (const Box& b : boxes) rect(b.x, b.y, b.w, b.h, c);
    }

    // Goes through rect to get its clipping, so a position outside the tile is dropped.
    void pixel(int x, int y, Color c) { rect(x, y, 1, 1, c); }

    // Scatters n dots, each with a random colour from the list and a random place. Dots may land
    // on one another, so n is an upper limit: 115 dots cover roughly 36 percent of the 256 pixels.
    // The list must not be empty, because its size is the divisor that picks the colour.
    void speckle(int n, std::initializer_list<Color> colors) {
        const Color* palette = colors.begin();
        const auto k = static_cast<std::uint32_t>(colors.size());
        for (int i = 0; i < n; ++i) {
            // The three numbers are drawn into named variables because the order in which call
            // arguments are evaluated is not fixed in C++. Drawing them inside the call could swap
            // colour, x and y between compilers and change the tiles.
            std::uint32_t r1 = _rng.randi(), r2 = _rng.randi(), r3 = _rng.randi();
            pixel(static_cast<int>(r2 % T), static_cast<int>(r3 % T), palette[r1 % k]);
        }
    }

    // Light on the top and left edges, dark on the bottom and right, composited in this order
    // for each i, so the corners pick up two layers.
    void bevel(Color light, Color dark) {
        // At i = 0 the top-left pixel gets light twice, and at i = 15 the bottom-right gets dark
        // twice. The other two corners get dark at i = 0 and light at i = 15, so light lies on top
        // there. With white at alpha 0.14, the doubled corner comes to about 0.26.
        for (int i = 0; i < T; ++i) {
            blend(i, 0, light);
            blend(0, i, light);
            blend(i, T - 1, dark);
            blend(T - 1, i, dark);
        }
    }

    // The bevel comes last so that the dots do not break up its edges. The terracotta tiles use
    // this same pattern with their own colours.
    void wool(Color base, Color dark, Color light) {
        fill(base);
        speckle(90, {dark, light});
        bevel(white(0.14f), black(0.16f));
    }

    // Four courses of 6 × 3 bricks; odd courses are offset by half a brick and cut at both edges.
    void bricks(Color even, Color odd, std::optional<Color> highlight) {
        // Bricks repeat every 8 pixels, 6 of brick and 2 of mortar. Even courses leave columns 0,
        // 7, 8 and 15 bare, so two tiles side by side form a full 2-pixel joint at their border.
        // Odd courses start 4 pixels off: the piece at 13 to 15 and the piece at 0 to 2 of the
        // next tile join into one 6-pixel brick.
        static constexpr int EVEN_STARTS[] = {1, 9};
        static constexpr int ODD_STARTS[] = {-3, 5, 13};
        for (int course = 0; course < 4; ++course) {
            // Courses start at rows 1, 5, 9 and 13 and are 3 high, leaving rows 0, 4, 8 and 12 as
            // mortar. The mortar is whatever was there before, so the caller fills the tile with
            // its colour first.
            int y = course * 4 + 1;
            bool is_even = course % 2 == 0;
            // The two lists differ in length, 2 and 3, so a span gives the loop one type for both.
            // The arrays are static, so the view stays valid.
            std::span<const int> starts =
                is_even ? std::span<const int>(EVEN_STARTS) : std::span<const int>(ODD_STARTS);
            for (int x : starts) {
                rect(x, y, 6, 3, is_even ? even : odd);
                // Drawn after the brick, over its top row, and clipped in the same way. Without a
                // highlight the brick stays one flat colour.
                if (highlight) rect(x, y, 6, 1, *highlight);
            }
        }
    }

    // A ragged band hanging from the top edge: each column min_h + (random mod spread) tall,
    // optionally with a one-pixel edge under it (grass sides, snow side).
    void fringe(int min_h, int spread, Color even, Color odd, std::optional<Color> edge) {
        for (int x = 0; x < T; ++x) {
            // Heights run from min_h to min_h + spread - 1, so the grass side's (2, 2) gives 2 or
            // 3 pixels. One number is drawn per column, from left to right, whatever the colours
            // or the edge.
            int h = min_h + random(spread);
            rect(x, 0, 1, h, x % 2 == 0 ? even : odd);
            // The band fills rows 0 to h - 1, so row h is the first one below it.
            if (edge) pixel(x, h, *edge);
        }
    }

  private:
    // Unlike rect, this does not clip: x and y must already lie in 0 to 15, or the pixel would
    // fall in another tile. The bevel, its caller, keeps to that range.
    void blend(int x, int y, Color c) { _image.blend_pixel(_ox + x, _oy + y, c); }

    Image& _image;
    int _ox, _oy;
    // Shared by all the random steps of one recipe. Adding a dot or a random call shifts the
    // numbers that later steps of the same tile receive, but leaves other tiles unchanged.
    Rng _rng;
};

using Recipe = void (*)(TilePainter&);

// ---------------------------------------------------------------------------------------------
// Tile recipes

// Tile recipes, by tile index. Steps run in the order written; speckles and fringes draw from the
// tile's generator in that order.
const std::array<Recipe, TextureAtlas::PAINTED_TILES> RECIPES = {
    // 0 grass top
    [](TilePainter& p) {
        p.fill(hex(0x77b255));
        p.speckle(115, {hex(0x86bf62), hex(0x689f48), hex(0x93c96e), hex(0x6fa84e), hex(0x84b558)});
        p.bevel(white(0.08f), black(0.1f));
    },
    // 1 grass side
    [](TilePainter& p) {
        p.fill(hex(0x8f6143));
        p.speckle(95, {hex(0x7c5135), hex(0xa27351), hex(0x6d452b), hex(0xb0805c)});
        // Hangs the turf over the dotted dirt, so it has to follow the speckle. Its two greens
        // also appear in the grass top, which makes the side and the top match at the block's
        // edge.
        p.fringe(2, 2, hex(0x77b255), hex(0x689f48), hex(0x55873a));
    },
    // 2 dirt
    [](TilePainter& p) {
        p.fill(hex(0x8f6143));
        p.speckle(120, {hex(0x7c5135), hex(0xa27351), hex(0x6d452b), hex(0xb28460)});
    },
    // 3 stone
    [](TilePainter& p) {
        p.fill(hex(0x8d939c));
        p.speckle(90, {hex(0x7a808a), hex(0xa3a9b3), hex(0x838992), hex(0xb4bac2)});
        p.rects({{3, 5, 5, 1}, {7, 5, 1, 4}, {9, 11, 5, 1}}, hex(0x6c727c));
        // The light line sits in row 4, right above the dark crack in row 5, so the crack looks
        // cut into the stone.
        p.rect(3, 4, 4, 1, hex(0xc2c7ce));
        p.bevel(white(0.16f), black(0.18f));
    },
    // 4 sand
    [](TilePainter& p) {
        p.fill(hex(0xdec98e));
        p.speckle(115, {hex(0xcfb778), hex(0xe7d59e), hex(0xd6bf82), hex(0xecdcab)});
    },
    // 5 log side: bark stripes on every even column
    [](TilePainter& p) {
        p.fill(hex(0x7a5534));
        // Columns 0, 4, 8 and 12 are dark and 2, 6, 10 and 14 are light, while the odd columns
        // keep the base colour. The dots that follow roughen the stripes.
        for (int x = 0; x < T; x += 2) p.rect(x, 0, 1, T, hex(x % 4 == 0 ? 0x654428 : 0x8e6743));
        p.speckle(26, {hex(0x563921), hex(0x9c744e)});
    },
    // 6 log end: growth rings
    [](TilePainter& p) {
        p.fill(hex(0x7a5534));
        // Each square covers the middle of the one before, so they must go from large to small.
        // The sizes 14, 10, 6 and 2 leave rings 2 pixels wide inside a 1-pixel rim.
        p.rect(1, 1, 14, 14, hex(0xc29563));
        p.rect(3, 3, 10, 10, hex(0xa6794b));
        p.rect(5, 5, 6, 6, hex(0xcfa370));
        p.rect(7, 7, 2, 2, hex(0x6e4b2b));
    },
    // 7 planks
    [](TilePainter& p) {
        p.fill(hex(0xc58f52));
        p.speckle(55, {hex(0xb78246), hex(0xd29d60)});
        p.rects({{0, 4, 16, 1}, {0, 9, 16, 1}, {0, 14, 16, 1}}, hex(0x8d5d2e));
        // Each joint spans just one board, rows 0 to 3, 5 to 8 and 10 to 13, at a different column
        // so that the board ends are staggered.
        p.rects({{5, 0, 1, 4}, {11, 5, 1, 4}, {3, 10, 1, 4}}, hex(0x8d5d2e));
        // Lights the top row of the second board. It is drawn after the joints and so covers the
        // top pixel of the one at column 11.
        p.rect(0, 5, 16, 1, hex(0xdcaa70));
    },
    // 8 leaves
    [](TilePainter& p) {
        p.fill(hex(0x3a8834));
        p.speckle(110, {hex(0x4ca545), hex(0x2b6c27), hex(0x65bc57), hex(0x357c30)});
        p.rects({{2, 6, 2, 2}, {11, 3, 2, 2}}, hex(0x235920));
    },
    // 9 brick
    [](TilePainter& p) {
        p.fill(hex(0xdccab2));
        p.bricks(hex(0xb3533e), hex(0xa64937), hex(0xce6a54));
    },
    // 10 glass: a faint pane with a bright frame and a glint
    [](TilePainter& p) {
        // The pane covers columns and rows 1 to 14 and the frame the outermost ones, so the two do
        // not share a pixel.
        p.rect(1, 1, 14, 14, rgba(0.58f, 0.86f, 1.0f, 0.24f));
        p.rects({{0, 0, 16, 1}, {0, 15, 16, 1}, {0, 0, 1, 16}, {15, 0, 1, 16}},
                rgba(0.92f, 0.98f, 1.0f, 0.95f));
        p.rects({{3, 3, 2, 1}, {2, 4, 1, 3}}, white(0.7f));
    },
    // 11 water
    [](TilePainter& p) {
        p.fill(rgba(0.22f, 0.62f, 0.88f, 0.78f));
        p.speckle(55, {rgba(0.3f, 0.69f, 0.93f, 0.78f), rgba(0.18f, 0.55f, 0.82f, 0.78f)});
        p.rects({{1, 4, 7, 1}, {9, 10, 6, 1}}, rgba(0.52f, 0.84f, 0.98f, 0.88f));
    },
    // 12 red flower
    [](TilePainter& p) {
        // The stem runs from row 8 to row 15, the tile's last, so the flower stands on the ground.
        // There is no fill, so all around it stays clear.
        p.rect(7, 8, 2, 8, hex(0x3e9134));
        p.rect(5, 3, 6, 5, hex(0xe0485d));
        p.rect(7, 5, 2, 2, hex(0xffe066));
    },
    // 13 yellow flower
    [](TilePainter& p) {
        p.rect(7, 7, 2, 9, hex(0x3e9134));
        p.rect(5, 3, 6, 5, hex(0xf6c63b));
        p.rect(7, 4, 2, 2, hex(0xfff0a0));
    },
    // 14 tall grass: nine blades of random place and height
    [](TilePainter& p) {
        for (int blade = 0; blade < 9; ++blade) {
            // Columns run from 1 to 14 and heights from 5 to 13, measured up from the bottom edge.
            // Blades may share a column, where the taller one hides the shorter, so fewer than
            // nine may show.
            int x = 1 + p.random(14);
            int h = 5 + p.random(9);
            p.rect(x, T - h, 1, h, hex(0x5cae3c));
        }
    },
    // 15 red wool
    [](TilePainter& p) { p.wool(hex(0xc94f4f), hex(0xb24040), hex(0xde6666)); },
    // 16 yellow wool
    [](TilePainter& p) { p.wool(hex(0xf2c94c), hex(0xdcad32), hex(0xffdf78)); },
    // 17 blue wool
    [](TilePainter& p) { p.wool(hex(0x5b8fd9), hex(0x477ac4), hex(0x76a9ee)); },
    // 18 white wool
    [](TilePainter& p) { p.wool(hex(0xd8d2c5), hex(0xc5beb0), hex(0xe3ddd1)); },
    // 19 gold block
    [](TilePainter& p) {
        p.fill(hex(0xf6c844));
        p.bevel(hex(0xfff6b8), hex(0xa87308));
        p.rect(2, 2, 5, 2, hex(0xfff2a6));
        p.rect(9, 9, 4, 4, hex(0xe3ae22));
        p.rect(3, 3, 2, 1, hex(0xffffff));
    },
    // 20 sandstone top and bottom
    [](TilePainter& p) {
        p.fill(hex(0xe4cd8e));
        p.speckle(85, {hex(0xd7bc7a), hex(0xefdaa0), hex(0xcdb06c)});
        p.bevel(rgba(1.0f, 0.97f, 0.86f, 0.22f), rgba(0.55f, 0.43f, 0.21f, 0.22f));
    },
    // 21 sandstone side
    [](TilePainter& p) {
        p.fill(hex(0xdfc47e));
        p.rect(0, 0, 16, 4, hex(0xead59a));
        p.rects({{0, 4, 16, 1}, {0, 11, 16, 1}}, hex(0xc8a95e));
        // The dots come last here so that they also break up the straight bands at rows 4 and 11.
        p.speckle(65, {hex(0xd3b66e), hex(0xebd69b)});
    },
    // 22 carved sandstone side
    [](TilePainter& p) {
        p.fill(hex(0xd9bc72));
        p.rects({{1, 1, 14, 1}, {1, 14, 14, 1}, {1, 1, 1, 14}, {14, 1, 1, 14}}, hex(0xb59247));
        p.rects({{7, 3, 2, 10}, {3, 7, 10, 2}}, hex(0x9c7a33));
        p.rect(6, 6, 4, 4, hex(0xf3de9f));
        p.rect(7, 7, 2, 2, hex(0xd67238));
    },
    // 23 orange terracotta
    [](TilePainter& p) { p.wool(hex(0xd66e35), hex(0xc55f29), hex(0xe37e45)); },
    // 24 blue terracotta
    [](TilePainter& p) { p.wool(hex(0x398aa6), hex(0x2d7994), hex(0x4b9db9)); },
    // 25 temple rune brick: the glyph "24"
    [](TilePainter& p) {
        p.fill(hex(0x3b2c24));
        p.rect(1, 1, 14, 14, hex(0x574033));
        p.rect(2, 2, 12, 12, hex(0x2b1f19));
        // Both digits fill rows 4 to 10 and are 4 pixels wide, at columns 3 to 6 and 9 to 12,
        // which keeps them inside the dark panel of columns 2 to 13.
        p.rects({{3, 4, 4, 1}, {6, 5, 1, 2}, {3, 7, 4, 1}, {3, 8, 1, 2}, {3, 10, 4, 1}},
                hex(0xffb74d));
        p.rects({{9, 4, 1, 4}, {12, 4, 1, 7}, {9, 7, 4, 1}}, hex(0xffb74d));
    },
    // 26 TNT side: striped red with the letters on a white band
    [](TilePainter& p) {
        p.fill(hex(0xd93b32));
        for (int x = 0; x < T; x += 4) {
            p.rect(x, 0, 1, 16, hex(0xb72c24));
            p.rect(x + 2, 0, 1, 16, hex(0xec5148));
        }
        // Covers rows 5 to 10 over the stripes, so it must follow them. The letters take rows 6 to
        // 9, leaving one white row above and below.
        p.rect(0, 5, 16, 6, hex(0xf5f2ea));
        p.rects({{1, 6, 3, 1}, {2, 7, 1, 3}}, hex(0x1f1f1f));
        p.rects({{6, 6, 1, 4}, {7, 7, 1, 1}, {8, 8, 1, 1}, {9, 6, 1, 4}}, hex(0x1f1f1f));
        p.rects({{11, 6, 3, 1}, {12, 7, 1, 3}}, hex(0x1f1f1f));
    },
    // 27 TNT top and bottom: sixteen fuses
    [](TilePainter& p) {
        p.fill(hex(0x9c2922));
        // Squares of 3 pixels start at 1, 5, 9 and 13, leaving dark lines at 0, 4, 8 and 12. The
        // last square ends at pixel 15, and the next tile's line at 0 continues the grid.
        for (int x = 1; x < T; x += 4) {
            for (int y = 1; y < T; y += 4) {
                p.rect(x, y, 3, 3, hex(0xd93b32));
                p.rect(x + 1, y + 1, 1, 1, hex(0x262626));
            }
        }
        p.rect(7, 7, 2, 2, hex(0xffd54f));
    },
    // 28 temple gold brick
    [](TilePainter& p) {
        p.fill(hex(0xe5b429));
        p.rects({{1, 1, 6, 6}, {9, 1, 6, 6}, {1, 9, 6, 6}, {9, 9, 6, 6}}, hex(0xffe57f));
        p.rects({{0, 7, 16, 2}, {7, 0, 2, 16}}, hex(0xb5800c));
    },
    // 29 pressure plate
    [](TilePainter& p) {
        p.fill(hex(0x4e342e));
        p.rect(2, 2, 12, 12, hex(0xe53935));
        p.rect(6, 6, 4, 4, hex(0xffd54f));
    },
    // 30 cobweb: both diagonals, a cross and two cross threads
    [](TilePainter& p) {
        const Color thread = rgba(0.93f, 0.95f, 0.96f, 0.85f);
        for (int i = 0; i < T; ++i) {
            p.pixel(i, i, thread);
            // The tile's width is even, so i and 15 - i are never equal and the two diagonals do
            // not share a pixel.
            p.pixel(T - 1 - i, i, thread);
        }
        p.rects({{0, 7, 16, 1}, {7, 0, 1, 16}}, thread);
        // The threads end at columns 3 and 12 in rows 3 and 12, which is exactly where they meet
        // the diagonals.
        p.rects({{3, 3, 10, 1}, {3, 12, 10, 1}}, rgba(0.85f, 0.9f, 0.93f, 0.7f));
    },
    // 31 jukebox top
    [](TilePainter& p) {
        p.fill(hex(0x6d4c41));
        p.rect(2, 2, 12, 12, hex(0x4e342e));
        p.rect(4, 7, 8, 2, hex(0x111111));
        p.rect(7, 4, 2, 1, hex(0xffd54f));
    },
    // 32 jukebox side and bottom
    [](TilePainter& p) {
        p.fill(hex(0x6d4c41));
        p.rect(3, 3, 10, 10, hex(0x3e2723));
        p.rects({{4, 5, 8, 1}, {4, 8, 8, 1}, {4, 11, 8, 1}}, hex(0xffb74d));
    },
    // 33 village path
    [](TilePainter& p) {
        p.fill(hex(0xc79c52));
        p.speckle(115, {hex(0xb58940), hex(0xd6ae67), hex(0xa67b35), hex(0xdfba78)});
        p.bevel(rgba(1.0f, 0.96f, 0.85f, 0.1f), black(0.12f));
    },
    // 34 cobblestone: staggered rows of stones, each with a lit top edge
    [](TilePainter& p) {
        p.fill(hex(0x686d73));
        for (int ry = 0; ry < T; ry += 4) {
            for (int rx = 0; rx <= 10; rx += 5) {
                // Rows at 4 and 12 are shifted by 2: their stones start at 2, 7 and 12 instead of
                // 0, 5 and 10. The last one ends at column 15, still inside the tile.
                int left = (ry % 8 == 4 ? rx + 2 : rx) % 14;
                // ry is a multiple of 4, so the parity depends on rx alone: the stones at 0 and 10
                // get the lighter grey and the one at 5 the darker.
                p.rect(left, ry, 4, 3, hex((rx + ry) % 2 == 0 ? 0x969ca3 : 0x838990));
                p.rect(left, ry, 3, 1, hex(0xb0b6bd));
            }
        }
        p.speckle(35, {hex(0x55595e), hex(0xa8aeb5)});
    },
    // 35 snow top
    [](TilePainter& p) {
        p.fill(hex(0xd6e2ef));
        p.speckle(85, {hex(0xe2ecf7), hex(0xc5d4e6), hex(0xdde8f4)});
        p.bevel(white(0.06f), rgba(0.35f, 0.45f, 0.58f, 0.12f));
    },
    // 36 snow side
    [](TilePainter& p) {
        p.fill(hex(0x858b94));
        p.speckle(70, {hex(0x727880), hex(0x9aa0a8)});
        // Both colours are the same, so the band, 4 to 6 pixels deep, shows no stripes, and it has
        // no edge line. The colour is the base of the snow top.
        p.fringe(4, 3, hex(0xd6e2ef), hex(0xd6e2ef), std::nullopt);
    },
    // 37 birch log side
    [](TilePainter& p) {
        p.fill(hex(0xd6d1c6));
        p.speckle(55, {hex(0xc6c0b4), hex(0xe0dbd0)});
        p.rects({{2, 3, 4, 1}, {10, 6, 4, 2}, {4, 10, 5, 1}, {11, 13, 3, 2}, {1, 14, 3, 1}},
                hex(0x2f2f2f));
    },
    // 38 cherry leaves
    [](TilePainter& p) {
        p.fill(hex(0xf49ac1));
        p.speckle(120, {hex(0xf8bbd0), hex(0xec6fa5), hex(0xfde4ef), hex(0xe05790)});
    },
    // 39 golden birch leaves
    [](TilePainter& p) {
        p.fill(hex(0xaec94b));
        p.speckle(115, {hex(0xc6de62), hex(0x8fa936), hex(0xd8ec7a), hex(0x7c962b)});
    },
    // 40 cactus: ribs with spines
    [](TilePainter& p) {
        p.fill(hex(0x2e7d32));
        for (int x = 1; x < T; x += 4) {
            p.rect(x, 0, 2, 16, hex(0x439847));
            // The spines stand in the column right of each 2-pixel rib: 3, 7, 11 and 15. The last
            // is the tile's final column, so none is clipped.
            p.rects({{x + 2, 2, 1, 2}, {x + 2, 10, 1, 2}}, hex(0xdce775));
        }
    },
    // 41 cornflower
    [](TilePainter& p) {
        p.rect(7, 8, 2, 8, hex(0x3e9134));
        p.rect(4, 2, 8, 6, hex(0x2979ff));
        p.rect(6, 4, 4, 3, hex(0x82b1ff));
    },
    // 42 obsidian
    [](TilePainter& p) {
        p.fill(hex(0x140e24));
        p.speckle(125, {hex(0x251942), hex(0x0b0714), hex(0x382360), hex(0x1b1230)});
        p.rect(2, 3, 4, 2, hex(0x452b75));
        p.rect(9, 10, 4, 2, hex(0x3b2366));
        p.bevel(rgba(0.55f, 0.38f, 0.85f, 0.18f), black(0.32f));
    },
    // 43 nether portal
    [](TilePainter& p) {
        p.fill(rgba(0.58f, 0.14f, 0.86f, 0.76f));
        p.speckle(95, {rgba(0.76f, 0.32f, 0.98f, 0.82f), rgba(0.42f, 0.08f, 0.68f, 0.74f),
                       rgba(0.92f, 0.65f, 1.0f, 0.88f)});
        p.rect(4, 4, 8, 8, rgba(0.72f, 0.25f, 0.95f, 0.8f));
        p.rect(6, 6, 4, 4, rgba(0.95f, 0.75f, 1.0f, 0.92f));
    },
    // 44 netherrack
    [](TilePainter& p) {
        p.fill(hex(0x6e2626));
        p.speckle(130, {hex(0x863434), hex(0x521919), hex(0x994038), hex(0x5d2020)});
    },
    // 45 glowstone
    [](TilePainter& p) {
        p.fill(hex(0xb87c14));
        p.speckle(135, {hex(0xffd54f), hex(0xfff59d), hex(0xe69c24), hex(0x8c5808)});
        p.rects({{3, 3, 3, 3}, {9, 8, 4, 3}}, hex(0xfff9c4));
    },
    // 46 soul sand: a faint face
    [](TilePainter& p) {
        p.fill(hex(0x4e3b31));
        p.speckle(110, {hex(0x3d2d25), hex(0x634c40), hex(0x33251e)});
        p.rects({{3, 4, 3, 3}, {10, 4, 3, 3}, {6, 9, 4, 4}}, hex(0x2b1e18));
    },
    // 47 nether brick
    [](TilePainter& p) {
        p.fill(hex(0x221017));
        p.bricks(hex(0x3d1f2a), hex(0x341923), hex(0x4d2936));
    },
    // 48 lava
    [](TilePainter& p) {
        p.fill(hex(0xe64a19));
        p.speckle(125, {hex(0xff7043), hex(0xffca28), hex(0xd84315), hex(0xffee58)});
        p.rect(2, 5, 6, 2, hex(0xffab00));
        p.rect(8, 11, 6, 2, hex(0xffd740));
    },
    // 49 nether gold ore
    [](TilePainter& p) {
        p.fill(hex(0x6e2626));
        p.speckle(95, {hex(0x863434), hex(0x521919)});
        p.rects({{3, 3, 3, 2}, {10, 4, 3, 2}, {6, 9, 4, 2}, {2, 12, 3, 2}, {11, 11, 3, 3}},
                hex(0xffd54f));
    },
    // 50 aether portal
    [](TilePainter& p) {
        p.fill(rgba(0.24f, 0.78f, 0.98f, 0.78f));
        p.speckle(115, {rgba(0.55f, 0.92f, 1.0f, 0.85f), rgba(0.14f, 0.62f, 0.92f, 0.8f),
                        rgba(0.85f, 0.98f, 1.0f, 0.88f)});
        p.rect(2, 3, 12, 2, rgba(0.82f, 0.97f, 1.0f, 0.88f));
        p.rect(3, 10, 10, 2, rgba(0.68f, 0.94f, 1.0f, 0.86f));
    },
    // 51 aether grass top
    [](TilePainter& p) {
        p.fill(hex(0x56cbbd));
        p.speckle(115, {hex(0x6fdacb), hex(0x45b7aa), hex(0x82e4d6), hex(0x52c4b4)});
        p.bevel(white(0.1f), black(0.08f));
    },
    // 52 aether grass side
    [](TilePainter& p) {
        p.fill(hex(0x96919e));
        p.speckle(90, {hex(0x85808e), hex(0xa8a3b0), hex(0x787380)});
        p.fringe(2, 2, hex(0x56cbbd), hex(0x45b7aa), hex(0x3a9e93));
    },
    // 53 aether dirt
    [](TilePainter& p) {
        p.fill(hex(0x96919e));
        p.speckle(105, {hex(0x85808e), hex(0xa8a3b0), hex(0x787380)});
    },
    // 54 holystone
    [](TilePainter& p) {
        p.fill(hex(0xbcc6cc));
        p.speckle(110, {hex(0xcfd8dc), hex(0xa7b3ba), hex(0x9aa6ad), hex(0xd6dfe3)});
        p.bevel(white(0.12f), black(0.12f));
    },
    // 55 aercloud
    [](TilePainter& p) {
        p.fill(hex(0xcfe2ec));
        p.speckle(95, {hex(0xdcecf5), hex(0xbdd4e2), hex(0xe2f0f7)});
        p.bevel(white(0.14f), rgba(0.55f, 0.68f, 0.78f, 0.16f));
    },
    // 56 skyroot log
    [](TilePainter& p) {
        p.fill(hex(0x8c735b));
        for (int x = 0; x < T; x += 3) p.rect(x, 0, 1, 16, hex(0x735c46));
        p.speckle(65, {hex(0xa1886f), hex(0x6e5742)});
    },
    // 57 skyroot leaves
    [](TilePainter& p) {
        p.fill(hex(0x40b8c9));
        p.speckle(130, {hex(0x5ed0de), hex(0x309dad), hex(0x7de2ed), hex(0x278998)});
    },
    // 58 golden oak leaves
    [](TilePainter& p) {
        p.fill(hex(0xe8b93c));
        p.speckle(130, {hex(0xffd54f), hex(0xd4a024), hex(0xffe57f), hex(0xc28e18)});
    },
    // 59 deepslate: layered lines
    [](TilePainter& p) {
        p.fill(hex(0x3a3e46));
        // Lines at rows 0, 4, 8 and 12 keep their spacing across stacked blocks. The dots come
        // afterwards and break them up.
        for (int y = 0; y < T; y += 4) p.rect(0, y, 16, 1, hex(0x2b2e35));
        p.speckle(110, {hex(0x474c56), hex(0x2e3138), hex(0x515762)});
    },
    // 60 deepslate bricks
    [](TilePainter& p) {
        p.fill(hex(0x24272d));
        p.bricks(hex(0x484e59), hex(0x3e444e), hex(0x575e6b));
    },
    // 61 reinforced deepslate
    [](TilePainter& p) {
        p.fill(hex(0x373d45));
        p.rect(0, 0, 16, 2, hex(0x7d8784));
        p.rect(0, 14, 16, 2, hex(0x616b68));
        // The side bars run the full height and are drawn after the top and bottom ones, so the
        // four corners take the colours of the sides.
        p.rect(0, 0, 2, 16, hex(0x717b78));
        p.rect(14, 0, 2, 16, hex(0x596260));
        p.rect(4, 4, 8, 8, hex(0x262e36));
        p.rect(6, 6, 4, 4, hex(0x175a66));
    },
    // 62 sculk: dark with glowing spots
    [](TilePainter& p) {
        p.fill(hex(0x0a1c24));
        p.speckle(110, {hex(0x0f2e3a), hex(0x07151c), hex(0x164a59)});
        p.rects({{2, 3, 2, 2}, {11, 2, 2, 2}, {7, 8, 3, 2}, {3, 12, 2, 2}, {12, 11, 2, 2}},
                hex(0x26e0e8));
    },
    // 63 sculk sensor top and side
    [](TilePainter& p) {
        p.fill(hex(0x0d2c36));
        p.speckle(80, {hex(0x144957), hex(0x081d24)});
        p.rect(1, 1, 14, 2, hex(0x26e8f0));
        p.rects({{2, 4, 3, 5}, {11, 4, 3, 5}}, hex(0x33f3ff));
        p.rect(6, 6, 4, 4, hex(0x99fbff));
    },
    // 64 sculk shrieker top and side
    [](TilePainter& p) {
        p.fill(hex(0x0a2029));
        p.rects({{0, 0, 4, 4}, {12, 0, 4, 4}}, hex(0xd6d1b8));
        p.rects({{0, 12, 4, 4}, {12, 12, 4, 4}}, hex(0xbfb99e));
        p.rect(4, 4, 8, 8, hex(0x178c9c));
        p.rect(6, 6, 4, 4, hex(0x80faff));
    },
    // 65 soul lantern
    [](TilePainter& p) {
        p.fill(hex(0x262b33));
        p.rect(3, 2, 10, 12, hex(0x196a7a));
        p.rect(4, 4, 8, 8, hex(0x3ee8ff));
        p.rect(6, 5, 4, 5, hex(0xccfaff));
        p.rects({{2, 2, 12, 2}, {2, 12, 12, 2}}, hex(0x3c434f));
    },
    // 66 ancient portal
    [](TilePainter& p) {
        p.fill(rgba(0.05f, 0.45f, 0.56f, 0.78f));
        p.speckle(115, {rgba(0.15f, 0.85f, 0.95f, 0.86f), rgba(0.03f, 0.25f, 0.34f, 0.82f),
                        rgba(0.55f, 0.98f, 1.0f, 0.9f)});
        p.rect(3, 4, 10, 2, rgba(0.45f, 0.96f, 1.0f, 0.88f));
        p.rect(2, 10, 12, 2, rgba(0.25f, 0.88f, 0.98f, 0.86f));
    },
    // 67 end stone
    [](TilePainter& p) {
        p.fill(hex(0xcfc997));
        p.speckle(125, {hex(0xbfb782), hex(0xdad5a6), hex(0xaba36e), hex(0xc5bf8d)});
    },
    // 68 end portal frame top and side
    [](TilePainter& p) {
        p.fill(hex(0xcfc997));
        p.rect(0, 0, 16, 4, hex(0x3a7a6e));
        // Starts at row 2, over the lower half of the green band, so the band is 4 rows deep only
        // at the two columns on either side.
        p.rect(2, 2, 12, 12, hex(0x499486));
        p.rect(5, 5, 6, 6, hex(0x1f403a));
        p.rect(6, 6, 4, 4, hex(0x26e8b8));
    },
    // 69 end portal: a starry void
    [](TilePainter& p) {
        p.fill(rgba(0.05f, 0.04f, 0.14f, 0.92f));
        p.speckle(110, {rgba(0.12f, 0.18f, 0.36f, 0.94f), rgba(0.04f, 0.03f, 0.1f, 0.94f),
                        rgba(0.22f, 0.56f, 0.72f, 0.96f)});
        p.rects({{2, 3, 2, 2},
                 {11, 2, 2, 2},
                 {6, 8, 2, 2},
                 {13, 11, 2, 2},
                 {3, 13, 2, 2},
                 {9, 6, 2, 2}},
                rgba(0.75f, 0.95f, 1.0f, 0.98f));
    },
    // 70 end stone bricks
    [](TilePainter& p) {
        p.fill(hex(0x9e9664));
        // No highlight is passed, so these bricks are flat and differ only by course.
        p.bricks(hex(0xd4ce9a), hex(0xc7c08b), std::nullopt);
    },
    // 71 purpur
    [](TilePainter& p) {
        p.fill(hex(0x80568c));
        p.rects({{1, 1, 6, 6}, {9, 9, 6, 6}}, hex(0xab7fb8));
        p.rects({{9, 1, 6, 6}, {1, 9, 6, 6}}, hex(0xa175ad));
    },
    // 72 copper block
    [](TilePainter& p) {
        p.fill(hex(0x4e8e7e));
        p.speckle(70, {hex(0x5ca693), hex(0x3f786a), hex(0xc46d3b)});
        p.rect(0, 0, 16, 2, hex(0xb8683a));
        p.rect(0, 14, 16, 2, hex(0x8c4d28));
        p.rect(3, 4, 10, 8, hex(0x5ca693));
        p.rect(7, 7, 2, 2, hex(0xd47e44));
    },
    // 73 trial vault top and side
    [](TilePainter& p) {
        p.fill(hex(0x35474f));
        p.rect(1, 1, 14, 14, hex(0x49636e));
        p.rect(3, 3, 10, 10, hex(0x243138));
        p.rect(4, 4, 8, 8, hex(0xff9100));
        p.rect(6, 5, 4, 4, hex(0xffe57f));
        p.rect(7, 9, 2, 3, hex(0x1a2226));
    },
    // 74 lucky block: a white question mark
    [](TilePainter& p) {
        p.fill(hex(0xe09f1f));
        p.rect(1, 1, 14, 14, hex(0xffca28));
        p.rect(2, 2, 12, 12, hex(0xffd54f));
        // The hook runs down to row 10 and the dot fills rows 12 and 13. The bare row 11 between
        // them is what makes it read as a question mark.
        p.rects({{5, 3, 6, 2}, {9, 5, 2, 3}, {7, 7, 3, 2}, {7, 9, 2, 2}, {7, 12, 2, 2}},
                hex(0xffffff));
    },
    // 75 coaster rail: sleepers, two rails and a red centre line
    [](TilePainter& p) {
        p.fill(hex(0x6b4a2f));
        // Sleepers are 2 rows high with gaps of 2. The gap after the last one is row 15 plus row 0
        // of the next tile, so the spacing holds along a line of track.
        for (int y = 1; y < T; y += 4) p.rect(1, y, 14, 2, hex(0x4e342e));
        // Drawn over the sleepers and through all 16 rows, so the rails are unbroken within a tile
        // and meet those of the next.
        p.rects({{2, 0, 2, 16}, {12, 0, 2, 16}}, hex(0xffd54f));
        p.rect(7, 0, 2, 16, hex(0xff3d00));
    },
    // 76 dragon egg
    [](TilePainter& p) {
        p.fill(hex(0x180b24));
        p.speckle(105, {hex(0x2b1240), hex(0x4a1b6e), hex(0xaa00ff), hex(0x12081c)});
        p.rect(5, 4, 6, 8, hex(0x3a1559));
        p.rect(6, 6, 4, 4, hex(0xd500f9));
    },
    // 77 realm portal
    [](TilePainter& p) {
        p.fill(rgba(0.18f, 0.56f, 0.88f, 0.84f));
        p.speckle(125, {rgba(0.28f, 0.86f, 1.0f, 0.86f), rgba(0.76f, 0.25f, 0.96f, 0.84f),
                        rgba(1.0f, 0.92f, 0.55f, 0.92f)});
        p.rect(2, 3, 12, 2, rgba(0.45f, 0.94f, 1.0f, 0.88f));
        p.rect(3, 7, 10, 2, rgba(1.0f, 0.92f, 0.55f, 0.9f));
        p.rect(2, 11, 12, 2, rgba(0.84f, 0.35f, 1.0f, 0.88f));
    },
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building the atlas

void TextureAtlas::build() {
    // A new image replaces the old one, so a repeated build starts clear and paints the same
    // pixels again. Clear ground matters to recipes that do not fill their tile.
    image = Image(SIZE, SIZE);
    for (int t = 0; t < PAINTED_TILES; ++t) {
        // A new painter for each tile restarts the generator from that tile's seed, so the order
        // of this loop does not affect the picture.
        TilePainter painter(image, t);
        // The position in the table is the tile index, so a recipe inserted in the middle
        // renumbers all those after it. The table and PAINTED_TILES must grow together: an entry
        // without a recipe would be a null pointer, and this call would be undefined.
        RECIPES[t](painter);
    }
    texture = std::make_shared<Texture>(image, true);
    // Four halvings take 256 to 128, 64, 32 and 16 pixels, where each tile is a single pixel. One
    // more would mix neighbouring tiles. The levels come from the finished image, so this has to
    // follow the painting.
    texture->mip_levels = half_size_levels(image, MIP_LEVELS);
}
