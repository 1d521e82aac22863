#include "game/look/texture_atlas.h"

// Sections:
//   The painted tiles      fixed pixels of the recipes, bevels, fringes, what is see-through
//   Smaller levels         the mip levels, tile by tile
//   Item icons             the bag's pictures of blocks and items
//   Export for developers  the atlas, the icons and the home-screen icons written out

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/core/asset_export.h"
#include "game/world/blocks.h"

namespace {

constexpr float EPS = 1.0f / 255.0f + 1e-4f;

::testing::AssertionResult same_color(Color actual, Color expected, float eps = EPS) {
    if (std::abs(actual.r - expected.r) <= eps && std::abs(actual.g - expected.g) <= eps &&
        std::abs(actual.b - expected.b) <= eps && std::abs(actual.a - expected.a) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255 << ", "
           << actual.a * 255 << "), want (" << expected.r * 255 << ", " << expected.g * 255 << ", "
           << expected.b * 255 << ", " << expected.a * 255 << ")";
}

// Source-over compositing as the engine does it, 8-bit rounding included.
Color over(Color src, Color dst) {
    Image one(1, 1);
    one.set_pixel(0, 0, dst);
    one.blend_pixel(0, 0, src);
    return one.get_pixel(0, 0);
}

// ---------------------------------------------------------------------------------------------
// The painted tiles

class TextureAtlasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        atlas_ = new TextureAtlas();
        atlas_->build();
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }

    static Color tile_pixel(int tile, int x, int y) {
        return atlas_->image.get_pixel(TextureAtlas::tile_x(tile) + x,
                                       TextureAtlas::tile_y(tile) + y);
    }

    static TextureAtlas* atlas_;
};

TextureAtlas* TextureAtlasTest::atlas_ = nullptr;

TEST_F(TextureAtlasTest, ImageAndTextureShape) {
    EXPECT_EQ(atlas_->image.width(), TextureAtlas::SIZE);
    EXPECT_EQ(atlas_->image.height(), TextureAtlas::SIZE);
    ASSERT_NE(atlas_->texture, nullptr);
    EXPECT_TRUE(atlas_->texture->nearest);
    EXPECT_EQ(atlas_->texture->image, atlas_->image);
}

// Pixels that no speckle can reach: the recipe's later rects, or tiles without speckles.
struct PixelCase {
    int tile, x, y;
    Color expected;
};

TEST_F(TextureAtlasTest, FixedPixelsFollowTheRecipes) {
    const PixelCase cases[] = {
        {6, 0, 0, Color::hex(0x7a5534)},    // log end: bark rim
        {6, 1, 1, Color::hex(0xc29563)},    // outer ring
        {6, 7, 8, Color::hex(0x6e4b2b)},    // heart
        {7, 0, 5, Color::hex(0xdcaa70)},    // planks: lit row over the seam
        {7, 15, 14, Color::hex(0x8d5d2e)},  // planks: seam
        {9, 1, 1, Color::hex(0xce6a54)},    // brick: highlight of an even course
        {9, 1, 2, Color::hex(0xb3533e)},    // even brick
        {9, 7, 2, Color::hex(0xdccab2)},    // mortar between bricks
        {9, 0, 6, Color::hex(0xa64937)},    // odd course: clipped brick at the left edge
        {9, 3, 6, Color::hex(0xdccab2)},
        {9, 15, 14, Color::hex(0xa64937)},  // odd course: clipped brick at the right edge
        {10, 0, 8, Color(0.92f, 0.98f, 1.0f, 0.95f)},  // glass frame
        {10, 8, 8, Color(0.58f, 0.86f, 1.0f, 0.24f)},  // glass pane
        {10, 2, 5, Color(1, 1, 1, 0.7f)},              // glint
        {12, 0, 0, Color(0, 0, 0, 0)},                 // flower background
        {12, 7, 15, Color::hex(0x3e9134)},             // stem
        {12, 8, 6, Color::hex(0xffe066)},              // centre
        {19, 3, 3, Color::hex(0xffffff)},              // gold sparkle
        {19, 12, 12, Color::hex(0xe3ae22)},
        {22, 7, 7, Color::hex(0xd67238)},  // carved sandstone centre
        {25, 3, 4, Color::hex(0xffb74d)},  // rune "2": top stroke
        {25, 6, 6, Color::hex(0xffb74d)},
        {25, 3, 9, Color::hex(0xffb74d)},
        {25, 4, 5, Color::hex(0x2b1f19)},    // inside the "2"
        {25, 12, 10, Color::hex(0xffb74d)},  // rune "4": long stem
        {25, 10, 5, Color::hex(0x2b1f19)},   // inside the "4"
        {26, 0, 0, Color::hex(0xb72c24)},    // TNT stripes
        {26, 1, 0, Color::hex(0xd93b32)},
        {26, 2, 15, Color::hex(0xec5148)},
        {26, 0, 5, Color::hex(0xf5f2ea)},  // white band
        {26, 2, 9, Color::hex(0x1f1f1f)},  // T
        {26, 8, 8, Color::hex(0x1f1f1f)},  // N diagonal
        {26, 10, 6, Color::hex(0xf5f2ea)},
        {27, 2, 2, Color::hex(0x262626)},  // TNT top: a fuse
        {27, 1, 1, Color::hex(0xd93b32)},
        {27, 0, 0, Color::hex(0x9c2922)},
        {27, 8, 8, Color::hex(0xffd54f)},
        {30, 0, 0, Color(0.93f, 0.95f, 0.96f, 0.85f)},  // cobweb diagonal
        {30, 15, 0, Color(0.93f, 0.95f, 0.96f, 0.85f)},
        {30, 5, 3, Color(0.85f, 0.9f, 0.93f, 0.7f)},
        {30, 1, 0, Color(0, 0, 0, 0)},
        {61, 0, 0, Color::hex(0x717b78)},  // reinforced deepslate: later rects win
        {61, 15, 15, Color::hex(0x596260)},
        {61, 8, 8, Color::hex(0x175a66)},
        {69, 3, 4, Color(0.75f, 0.95f, 1.0f, 0.98f)},  // end portal star
        {71, 1, 1, Color::hex(0xab7fb8)},              // purpur panels
        {71, 9, 1, Color::hex(0xa175ad)},
        {71, 0, 0, Color::hex(0x80568c)},
        {74, 0, 0, Color::hex(0xe09f1f)},  // lucky block rims
        {74, 1, 1, Color::hex(0xffca28)},
        {74, 2, 2, Color::hex(0xffd54f)},
        {74, 10, 6, Color::hex(0xffffff)},  // question mark hook
        {74, 8, 13, Color::hex(0xffffff)},  // and its dot
        {74, 8, 11, Color::hex(0xffd54f)},  // gap above the dot
        {75, 7, 0, Color::hex(0xff3d00)},   // rail centre over the sleepers
        {75, 3, 1, Color::hex(0xffd54f)},
        {75, 1, 1, Color::hex(0x4e342e)},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(same_color(tile_pixel(c.tile, c.x, c.y), c.expected))
            << "tile " << c.tile << " pixel (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(TextureAtlasTest, GrassSideHasAGreenFringeOverDirt) {
    for (int x = 0; x < TextureAtlas::TILE; ++x) {
        Color top = Color::hex(x % 2 == 0 ? 0x77b255 : 0x689f48);
        EXPECT_TRUE(same_color(tile_pixel(1, x, 0), top)) << "column " << x;
        EXPECT_TRUE(same_color(tile_pixel(1, x, 1), top)) << "column " << x;
        // The dark edge sits at row 2 or 3, right under the fringe.
        const Color edge = Color::hex(0x55873a);
        bool short_blade = same_color(tile_pixel(1, x, 2), edge);
        bool long_blade =
            same_color(tile_pixel(1, x, 2), top) && same_color(tile_pixel(1, x, 3), edge);
        EXPECT_TRUE(short_blade || long_blade) << "column " << x;
    }
}

TEST_F(TextureAtlasTest, OpaqueBevelLightsTopLeftAndShadesBottomRight) {
    // Gold's bevel colours are opaque, so whichever layer lands last shows pure.
    const Color light = Color::hex(0xfff6b8), dark = Color::hex(0xa87308);
    const PixelCase cases[] = {
        {19, 0, 0, light},  {19, 15, 15, dark}, {19, 15, 0, light},
        {19, 0, 15, light}, {19, 8, 0, light},  {19, 0, 8, light},
        {19, 8, 15, dark},  {19, 15, 8, dark},  {19, 8, 8, Color::hex(0xf6c844)},
    };
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(same_color(tile_pixel(c.tile, c.x, c.y), c.expected))
            << "pixel (" << c.x << ", " << c.y << ")";
    }
}

// A translucent bevel shows how many layers a pixel got: the corner (0, 0) two light ones,
// (15, 15) two dark ones, the other two corners dark and then light. Speckles may have changed
// the colour underneath, so the layers are checked against every colour the wool can have.
TEST_F(TextureAtlasTest, TranslucentBevelLayersAtTheCorners) {
    struct WoolCase {
        int tile;
        std::vector<Color> palette;
    };
    const WoolCase wools[] = {
        {15, {Color::hex(0xc94f4f), Color::hex(0xb24040), Color::hex(0xde6666)}},
        {17, {Color::hex(0x5b8fd9), Color::hex(0x477ac4), Color::hex(0x76a9ee)}},
    };
    const Color light(1, 1, 1, 0.14f), dark(0, 0, 0, 0.16f);
    auto layered_from_palette = [](Color actual, const std::vector<Color>& palette, Color first,
                                   Color second) {
        for (Color base : palette) {
            if (same_color(actual, over(second, over(first, base)))) return true;
        }
        return false;
    };
    for (const WoolCase& w : wools) {
        SCOPED_TRACE("tile " + std::to_string(w.tile));
        EXPECT_TRUE(layered_from_palette(tile_pixel(w.tile, 0, 0), w.palette, light, light));
        EXPECT_TRUE(layered_from_palette(tile_pixel(w.tile, 15, 15), w.palette, dark, dark));
        EXPECT_TRUE(layered_from_palette(tile_pixel(w.tile, 15, 0), w.palette, dark, light));
        EXPECT_TRUE(layered_from_palette(tile_pixel(w.tile, 0, 15), w.palette, dark, light));
        EXPECT_FALSE(
            layered_from_palette(tile_pixel(w.tile, 0, 0), w.palette, Color(0, 0, 0, 0), light))
            << "the corner must get more than one layer";
    }
}

TEST_F(TextureAtlasTest, ClippedBricksNeverReachTheTileToTheLeft) {
    // Odd courses start a brick at x = −3: three columns of it show at the tile's left edge, and
    // none of it may spill into the tile before.
    struct BrickTile {
        int tile;
        Color mortar, odd, highlight;
    };
    const BrickTile bricks[] = {
        {9, Color::hex(0xdccab2), Color::hex(0xa64937), Color::hex(0xce6a54)},
        {47, Color::hex(0x221017), Color::hex(0x341923), Color::hex(0x4d2936)},
        {60, Color::hex(0x24272d), Color::hex(0x3e444e), Color::hex(0x575e6b)},
        {70, Color::hex(0x9e9664), Color::hex(0xc7c08b), Color::hex(0xc7c08b)},  // no highlight
    };
    for (const BrickTile& b : bricks) {
        SCOPED_TRACE("tile " + std::to_string(b.tile));
        for (int course_top : {4, 12}) {
            for (int y = course_top + 1; y <= course_top + 3; ++y) {
                Color own = y == course_top + 1 ? b.highlight : b.odd;
                for (int x = 0; x < 3; ++x) EXPECT_TRUE(same_color(tile_pixel(b.tile, x, y), own));
                EXPECT_TRUE(same_color(tile_pixel(b.tile, 3, y), b.mortar));
                for (int x = 13; x < 16; ++x) {
                    Color left = tile_pixel(b.tile - 1, x, y);
                    EXPECT_FALSE(same_color(left, b.odd, 0.0f) ||
                                 same_color(left, b.highlight, 0.0f))
                        << "tile " << b.tile - 1 << " pixel (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST_F(TextureAtlasTest, TilesFromSeventyEightOnAreTransparent) {
    for (int t = TextureAtlas::PAINTED_TILES; t < TextureAtlas::COLS * TextureAtlas::COLS; ++t) {
        for (int y = 0; y < TextureAtlas::TILE; ++y) {
            for (int x = 0; x < TextureAtlas::TILE; ++x) {
                ASSERT_EQ(tile_pixel(t, x, y), Color(0, 0, 0, 0)) << "tile " << t;
            }
        }
    }
}

TEST_F(TextureAtlasTest, OnlyGlassWaterPlantsCobwebAndPortalsAreTranslucent) {
    const std::set<int> translucent = {10, 11, 12, 13, 14, 30, 41, 43, 50, 66, 69, 77};
    for (int t = 0; t < TextureAtlas::PAINTED_TILES; ++t) {
        bool any_below_one = false;
        for (int y = 0; y < TextureAtlas::TILE; ++y) {
            for (int x = 0; x < TextureAtlas::TILE; ++x) {
                any_below_one = any_below_one || tile_pixel(t, x, y).a < 1.0f;
            }
        }
        EXPECT_EQ(any_below_one, translucent.count(t) == 1) << "tile " << t;
    }
}

// The pixels of tile `t` on a smaller level, where a tile is `edge` pixels wide.
std::vector<Color> level_tile(const Image& level, int t, int edge) {
    std::vector<Color> out;
    const int x0 = (t % TextureAtlas::COLS) * edge, y0 = (t / TextureAtlas::COLS) * edge;
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x) out.push_back(level.get_pixel(x0 + x, y0 + y));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Smaller levels

TEST_F(TextureAtlasTest, SmallerLevelsReachOnePixelPerTile) {
    const auto& levels = atlas_->texture->mip_levels;
    ASSERT_EQ(levels.size(), 4u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].width(), TextureAtlas::SIZE >> (i + 1));
        EXPECT_EQ(levels[i].height(), TextureAtlas::SIZE >> (i + 1));
    }
    EXPECT_TRUE(atlas_->texture->nearest) << "near pixels stay crisp";
}

// No level mixes two tiles: clear tiles stay clear beside painted ones (78 sits right of 77,
// the first clear row lies under tiles 64–77), and opaque tiles keep their full alpha at their
// edges beside clear ones.
TEST_F(TextureAtlasTest, SmallerLevelsNeverBleedBetweenTiles) {
    const auto& levels = atlas_->texture->mip_levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int edge = TextureAtlas::TILE >> (i + 1);
        SCOPED_TRACE("level " + std::to_string(i + 1));
        for (int t : {78, 79, 80, 93, 255})
            for (const Color& c : level_tile(levels[i], t, edge)) ASSERT_EQ(c.a, 0.0f) << t;
        for (int t : {9, 15, 19, 72, 74, 76})
            for (const Color& c : level_tile(levels[i], t, edge)) ASSERT_EQ(c.a, 1.0f) << t;
    }
}

// A tile seen from far off keeps its colour: clear pixels around a flower do not darken it, and
// the faint glass keeps its pale blue.
TEST_F(TextureAtlasTest, OnePixelPerTileKeepsTheTilesColour) {
    const Image& last = atlas_->texture->mip_levels.back();
    auto far_colour = [&](int t) {
        return last.get_pixel(t % TextureAtlas::COLS, t / TextureAtlas::COLS);
    };
    const Color red_wool = far_colour(15);
    EXPECT_GT(red_wool.r, 0.6f);
    EXPECT_LT(red_wool.g, 0.45f);
    const Color flower = far_colour(12);  // red petals, a green stem, clear around
    EXPECT_GT(std::max({flower.r, flower.g, flower.b}), 0.5f);
    EXPECT_GT(flower.a, 0.0f);
    EXPECT_LT(flower.a, 0.5f);
    const Color glass = far_colour(10);
    EXPECT_GT(glass.b, 0.9f);
    EXPECT_GT(glass.g, 0.85f);
}

TEST(TextureAtlasBuild, PaintingIsRepeatable) {
    TextureAtlas first, second;
    first.build();
    second.build();
    EXPECT_EQ(first.image, second.image);
    Image before = first.image;
    first.build();
    EXPECT_EQ(first.image, before);
}

// ---------------------------------------------------------------------------------------------
// Item icons

class ItemIconTest : public TextureAtlasTest {
  protected:
    static Color icon_pixel(int id, int x, int y) {
        return atlas_->get_item_icon(id)->image.get_pixel(x, y);
    }
    static bool fully_transparent(const Image& img) {
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.get_pixel(x, y).a > 0.0f) return false;
            }
        }
        return true;
    }
};

TEST_F(ItemIconTest, IconsAreCachedPerId) {
    TextureRef grass = atlas_->get_item_icon(Blocks::GRASS);
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->image.width(), TextureAtlas::ICON_SIZE);
    EXPECT_EQ(grass->image.height(), TextureAtlas::ICON_SIZE);
    EXPECT_TRUE(grass->nearest);
    EXPECT_EQ(atlas_->get_item_icon(Blocks::GRASS).get(), grass.get());
    EXPECT_NE(atlas_->get_item_icon(Blocks::DIRT).get(), grass.get());
    TextureRef door = atlas_->get_item_icon(Blocks::DOOR_ITEM);
    EXPECT_EQ(atlas_->get_item_icon(Blocks::DOOR_ITEM).get(), door.get());
}

TEST_F(ItemIconTest, GrassCubeShowsTopAndShadedSides) {
    const Color top_centre = tile_pixel(0, 8, 8);
    EXPECT_TRUE(same_color(icon_pixel(Blocks::GRASS, 32, 20), top_centre));
    // Just under the diamond's lower edges both faces show the side tile's top row: the fringe.
    const Color fringe = Color::hex(0x77b255);
    EXPECT_TRUE(same_color(icon_pixel(Blocks::GRASS, 14, 24), fringe.scaled_rgb(0.88f)));
    EXPECT_TRUE(same_color(icon_pixel(Blocks::GRASS, 50, 24), fringe.scaled_rgb(0.72f)));
    // Lower down they are dirt, shaded the same way.
    EXPECT_TRUE(
        same_color(icon_pixel(Blocks::GRASS, 14, 45), tile_pixel(1, 4, 13).scaled_rgb(0.88f)));
    EXPECT_TRUE(
        same_color(icon_pixel(Blocks::GRASS, 50, 45), tile_pixel(1, 12, 13).scaled_rgb(0.72f)));
    // Outside the cube nothing is drawn.
    for (auto [x, y] : {std::pair{0, 0}, {63, 63}, {32, 60}, {4, 20}, {60, 20}, {32, 6}}) {
        EXPECT_EQ(icon_pixel(Blocks::GRASS, x, y).a, 0.0f) << "(" << x << ", " << y << ")";
    }
}

TEST_F(ItemIconTest, GlassCubeIsFaintAndOutlined) {
    const Image& glass = atlas_->get_item_icon(Blocks::GLASS)->image;
    EXPECT_NEAR(glass.get_pixel(32, 20).a, 0.24f, EPS);  // the pane
    EXPECT_NEAR(glass.get_pixel(32, 9).a, 0.95f, EPS);   // the frame at the diamond's tip
    EXPECT_NEAR(glass.get_pixel(20, 40).a, 0.24f, EPS);  // the pane on the left face
    for (int y = 0; y < glass.height(); ++y) {
        for (int x = 0; x < glass.width(); ++x) {
            ASSERT_LE(glass.get_pixel(x, y).a, 0.95f + EPS) << "(" << x << ", " << y << ")";
        }
    }
}

TEST_F(ItemIconTest, PropPicturesReplacePixelsCellByCell) {
    struct PropCase {
        int id, x, y;
        Color expected;
    };
    const Color clear(0, 0, 0, 0);
    const PropCase cases[] = {
        {Blocks::DOOR_ITEM, 36, 32, Color::hex(0xffd54f)},  // knob, cell (9, 8)
        {Blocks::DOOR_ITEM, 43, 39, Color::hex(0xffd54f)},
        {Blocks::DOOR_ITEM, 44, 32, Color::hex(0x6d4c2d)},  // frame
        {Blocks::DOOR_ITEM, 40, 44, Color::hex(0xa67343)},  // panel
        {Blocks::DOOR_ITEM, 26, 14, Color::hex(0x80d8ff)},  // window
        {Blocks::DOOR_ITEM, 15, 30, clear},
        {Blocks::DISC_11_ITEM, 14, 14, Color::hex(0x212121)},
        {Blocks::DISC_11_ITEM, 40, 14, clear},  // the notch cuts through the disc
        {Blocks::DISC_11_ITEM, 51, 27, clear},
        {Blocks::DISC_11_ITEM, 30, 30, Color::hex(0x111111)},
        {Blocks::AXE_ITEM, 12, 59, Color::hex(0x8d6e63)},  // first handle square, cells (3, 13)
        {Blocks::AXE_ITEM, 16, 48, Color::hex(0x8d6e63)},  // second, one up and right
        {Blocks::AXE_ITEM, 12, 47, clear},
        {Blocks::AXE_ITEM, 47, 22, Color::hex(0xcfd8dc)},  // head over the last squares
        {Blocks::SWORD_ITEM, 25, 41, Color::hex(0x29b6f6)},
        {Blocks::HIM_STAFF_ITEM, 40, 4, Color::hex(0xffd54f)},
    };
    for (const PropCase& c : cases) {
        EXPECT_TRUE(same_color(icon_pixel(c.id, c.x, c.y), c.expected))
            << "id " << c.id << " pixel (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(ItemIconTest, EveryHeldItemHasAPicture) {
    for (int id = Blocks::FIRST_ITEM; id <= Blocks::LAST_ITEM; ++id) {
        EXPECT_FALSE(fully_transparent(atlas_->get_item_icon(id)->image)) << "id " << id;
    }
}

TEST_F(ItemIconTest, IdsWithoutAPictureAreTransparent) {
    for (int id : {Blocks::LAST_ITEM + 1, 150, Blocks::AIR, 80, -3}) {
        EXPECT_TRUE(fully_transparent(atlas_->get_item_icon(id)->image)) << "id " << id;
    }
}

// ---------------------------------------------------------------------------------------------
// Export for developers

TEST(AssetExport, WritesTheAtlasAndEveryIcon) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("atlas_export_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(export_atlas((dir / "missing" / "atlas.png").string()));
    ASSERT_TRUE(export_icons((dir / "icons").string()));
    ASSERT_TRUE(export_atlas((dir / "icons" / "atlas.png").string()));

    TextureAtlas atlas;
    atlas.build();
    EXPECT_EQ(Image::load_png((dir / "icons" / "atlas.png").string()), atlas.image);
    EXPECT_EQ(Image::load_png((dir / "icons" / "icon_001.png").string()),
              atlas.get_item_icon(Blocks::GRASS)->image);
    EXPECT_FALSE(Image::load_png((dir / "icons" / "icon_115.png").string()).empty());
    EXPECT_FALSE(Image::load_png((dir / "icons" / "icons_sheet.png").string()).empty());
    std::filesystem::remove_all(dir);
}

// A phone cuts a maskable icon to its own shape, keeping at least the circle of 40 % of the edge
// around the centre: the whole icon is opaque and the block lies inside that circle.
TEST(AssetExport, MaskableAppIconsKeepTheBlockInsideTheSafeCircle) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("app_icons_" + std::to_string(::getpid()));
    ASSERT_TRUE(export_app_icons(dir.string()));
    const Color sky = Color::hex(0x8fd3ff);
    for (int edge : {192, 512}) {
        SCOPED_TRACE(edge);
        Image plain = Image::load_png((dir / ("icon-" + std::to_string(edge) + ".png")).string());
        Image mask =
            Image::load_png((dir / ("icon-maskable-" + std::to_string(edge) + ".png")).string());
        ASSERT_EQ(plain.width(), edge);
        ASSERT_EQ(mask.width(), edge);
        ASSERT_EQ(mask.height(), edge);
        int art = 0, outside = 0, clear = 0;
        for (int y = 0; y < edge; ++y) {
            for (int x = 0; x < edge; ++x) {
                Color c = mask.get_pixel(x, y);
                clear += c.a < 1.0f ? 1 : 0;
                if (same_color(c, sky)) continue;
                ++art;
                float dx = x + 0.5f - edge / 2.0f, dy = y + 0.5f - edge / 2.0f;
                outside += std::hypot(dx, dy) > 0.4f * edge ? 1 : 0;
            }
        }
        EXPECT_EQ(clear, 0);
        EXPECT_EQ(outside, 0);
        EXPECT_GT(art, edge * edge / 5);  // the block is there, and not a speck
        // The plain icon shows the block across nearly all of it.
        EXPECT_GT(plain.get_pixel(edge / 2, edge / 8).a, 0.5f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

// On the bag's dark panel a dark block keeps its outline: a light rim one pixel wide runs round
// every block's cube, and nothing is drawn further out.
TEST_F(ItemIconTest, DarkBlocksKeepALightRim) {
    for (int id : {Blocks::OBSIDIAN, Blocks::GRASS}) {
        const Image& icon = atlas_->get_item_icon(id)->image;
        // Left of the cube's left corner (x 8, y 32) and above its tip (x 32, y 8).
        for (auto [x, y] : {std::pair{7, 32}, {32, 7}}) {
            Color rim = icon.get_pixel(x, y);
            EXPECT_GT(rim.a, 0.3f) << id << " (" << x << ", " << y << ")";
            EXPECT_GT(rim.r + rim.g + rim.b, 2.5f) << id;
        }
        for (auto [x, y] : {std::pair{5, 32}, {32, 5}})
            EXPECT_EQ(icon.get_pixel(x, y).a, 0.0f) << id << " (" << x << ", " << y << ")";
    }
}
