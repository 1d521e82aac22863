/*
 * Checks the mesh of the thing the player holds, from its vertices up to its place on the screen.
 * The first tests call the cube and slab makers directly and group the vertices in fours, one
 * group to a face, to count faces by normal. A further test lets the builder choose between the
 * two shapes for a series of ids under one reused root node. The last runs the game through its
 * harness, projects the held mesh's vertices to screen pixels and compares their bounding box with
 * the button rectangles. That comparison needs frames to run after each resize and each selection,
 * before anything is read.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "game/hud/hud.h"
#include "game/look/held_item_model.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"

namespace {

using B = Blocks;

// A 16 × 16 picture, one pixel a cell, with the cells listed filled.
Image picture_of(std::initializer_list<glm::ivec2> cells) {
    // A fresh image counts as unfilled throughout: the slab test gets an empty mesh from one.
    Image image(16, 16);
    for (glm::ivec2 c : cells) image.set_pixel(c.x, c.y, Color::hex(0x3366cc));
    return image;
}

int faces_towards(const MeshData& mesh, glm::vec3 normal) {
    int count = 0;
    // Steps a face at a time and reads only its first corner, so it relies on four vertices per
    // face that share one normal. The comparison is exact, which suits axis-aligned normals only.
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 4)
        count += glm::vec3(mesh.vertices[i].nor[0], mesh.vertices[i].nor[1],
                           mesh.vertices[i].nor[2]) == normal
                     ? 1
                     : 0;
    return count;
}

}  // namespace

TEST(HeldItemModel, ABlockIsACubeWearingItsOwnTiles) {
    const BlockDef& grass = B::get_def(B::GRASS);
    MeshData cube = HeldItemModel::block_cube(grass, 0.2f);
    // Six faces of four corners give 24 vertices, and two triangles a face give 36 indices.
    // Corners are not shared between faces, since each face needs its own normal and texture
    // coordinates.
    ASSERT_EQ(cube.vertices.size(), 24u);
    EXPECT_EQ(cube.indices.size(), 36u);
    // Each face reads inside one tile: the grass top on top, its side on the sides.
    for (std::size_t i = 0; i < cube.vertices.size(); i += 4) {
        const MeshVertex& v = cube.vertices[i];
        int tile = v.nor[1] > 0.5f ? grass.top : v.nor[1] < -0.5f ? grass.bottom : grass.side;
        for (std::size_t k = i; k < i + 4; ++k) {
            // Scaled to atlas pixels, the coordinates must lie strictly inside the tile: a corner
            // exactly on the border could pick up the neighbouring tile.
            float x = cube.vertices[k].uv[0] * TextureAtlas::SIZE;
            float y = cube.vertices[k].uv[1] * TextureAtlas::SIZE;
            EXPECT_GT(x, TextureAtlas::tile_x(tile));
            EXPECT_LT(x, TextureAtlas::tile_x(tile) + TextureAtlas::TILE);
            EXPECT_GT(y, TextureAtlas::tile_y(tile));
            EXPECT_LT(y, TextureAtlas::tile_y(tile) + TextureAtlas::TILE);
            // The cube is centred on the origin, so an edge of 0.2 puts its corners at 0.1 either
            // way.
            for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(cube.vertices[k].pos[c]), 0.1f + 1e-6f);
        }
    }
    for (glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                        glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
        EXPECT_EQ(faces_towards(cube, n), 1);
}

TEST(HeldItemModel, APictureIsASlabOfItsFilledCellsWalledWhereItEnds) {
    // An L of three cells: (0, 0), (0, 1), (1, 1).
    MeshData slab =
        HeldItemModel::picture_slab(picture_of({{0, 0}, {0, 1}, {1, 1}}), {0, 0}, 1, 1.6f);
    EXPECT_EQ(faces_towards(slab, {0, 0, 1}), 3);   // a front for each cell
    EXPECT_EQ(faces_towards(slab, {0, 0, -1}), 3);  // and a back
    EXPECT_EQ(faces_towards(slab, {-1, 0, 0}), 2);  // the left edge of both rows
    EXPECT_EQ(faces_towards(slab, {1, 0, 0}), 2);   // right of (0, 0) and of (1, 1)
    EXPECT_EQ(faces_towards(slab, {0, 1, 0}), 2);   // above (0, 0) and (1, 1)
    EXPECT_EQ(faces_towards(slab, {0, -1, 0}), 2);  // below (0, 1) and (1, 1)
    // One cell thick, the picture's top row at the top; each face reads its cell's middle.
    for (const MeshVertex& v : slab.vertices) {
        // A picture 1.6 wide over 16 cells makes a cell 0.1, so the slab reaches 0.05 to each side
        // of z = 0. Its top is at 0.8, and two filled rows end at 0.6.
        EXPECT_NEAR(std::abs(v.pos[2]), 0.05f, 1e-6f);
        EXPECT_LE(v.pos[1], 0.8f + 1e-6f);
        EXPECT_GE(v.pos[1], 0.8f - 0.2f - 1e-6f);
        // Cells 0 and 1 have their middles at 0.5 and 1.5; sixteenths of these are exact in
        // floating point, so plain equality holds.
        EXPECT_TRUE(v.uv[0] * 16 == 0.5f || v.uv[0] * 16 == 1.5f);
    }
    EXPECT_TRUE(HeldItemModel::picture_slab(Image(16, 16), {0, 0}, 1, 1.0f).empty());
    EXPECT_TRUE(HeldItemModel::picture_slab(Image(), {0, 0}, 1, 1.0f).empty());
}

TEST(HeldItemModel, BlocksAreCubesAndEverythingElseIsItsPicture) {
    TextureAtlas atlas;
    atlas.build();
    Node root;
    struct Case {
        int id;
        bool cube;
    };
    for (Case c : {Case{B::GRASS, true}, Case{B::TNT, true}, Case{B::GLASS, true},
                   Case{B::FLOWER_R, false}, Case{B::SWORD_ITEM, false},
                   Case{B::DISC_11_ITEM, false}, Case{B::HIM_STAFF_ITEM, false}}) {
        // The root is reused, so finding exactly one child each time also shows that the previous
        // item's node was removed.
        HeldItemModel::build(root, c.id, atlas);
        ASSERT_EQ(root.children().size(), 1u) << c.id;
        const MeshShape* shape = root.children()[0]->mesh();
        ASSERT_NE(shape, nullptr) << c.id;
        // The vertex count tells the shapes apart only because these pictures fill more than one
        // cell: a single-cell slab would have six faces and 24 vertices too.
        EXPECT_EQ(shape->mesh->vertices.size() == 24u, c.cube) << c.id;
        // Textured: a cube reads the atlas, a picture its tile or its bag icon.
        EXPECT_TRUE(shape->material->texture) << c.id;
        EXPECT_GT(shape->material->light_floor, 0.0f) << c.id;
    }
    HeldItemModel::build(root, B::AIR, atlas);
    EXPECT_TRUE(root.children().empty());
}

// Wherever the child holds it, the held thing stays clear of every button, on a small phone
// held sideways as on a monitor.
TEST(HeldItemModel, TheHeldThingNeverReachesAButton) {
    GameHarness h;
    h.start_playing();
    for (glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(800, 360), glm::ivec2(1024, 768),
                            glm::ivec2(390, 844), glm::ivec2(1280, 720)}) {
        h.device.set_size(size.x, size.y);
        h.frames(2);
        const float aspect = float(size.x) / float(size.y);
        Camera lens;  // the held item hangs in camera space: only the projection matters
        const glm::mat4 project = lens.projection_matrix(aspect);
        std::vector<ui::Rect> buttons;
        // Button rectangles are scaled by the HUD's factor into screen pixels, the unit the
        // projected vertices are compared in.
        for (const HudButton& b : h.game.hud->shown_buttons())
            buttons.push_back(ui::Rect(b.rect.pos * h.game.hud->ui_scale(),
                                       b.rect.size * h.game.hud->ui_scale()));
        // With no buttons the overlap checks below would pass without testing anything.
        ASSERT_FALSE(buttons.empty());

        for (int id : {int(B::GRASS), int(B::TNT), int(B::FLOWER_R), int(B::AXE_ITEM),
                       int(B::SWORD_ITEM), int(B::FLINT_ITEM), int(B::DISC_13_ITEM),
                       int(B::WATER_BUCKET_ITEM), int(B::HIM_STAFF_ITEM)}) {
            h.action("item_selected", {std::to_string(id)});
            h.frames(1);
            // The box starts inside out, so the first vertex sets both corners; with no vertices
            // it stays so and the width check below fails.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const auto& part : h.game.held_root->children()) {
                const MeshShape* shape = part->mesh();
                ASSERT_NE(shape, nullptr);
                glm::mat4 to_camera = part->global_transform();
                for (const MeshVertex& v : shape->mesh->vertices) {
                    glm::vec4 clip =
                        project * to_camera * glm::vec4(v.pos[0], v.pos[1], v.pos[2], 1.0f);
                    glm::vec2 ndc = glm::vec2(clip) / clip.w;
                    // Maps -1..1 to pixels and flips y, which points up before and down after: on
                    // 844 by 390, (0, 0) lands at (422, 195) and y = 1 at row 0.
                    glm::vec2 px((ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y);
                    lo = glm::min(lo, px);
                    hi = glm::max(hi, px);
                }
            }
            std::string what = std::to_string(size.x) + "x" + std::to_string(size.y) + " holding " +
                               std::to_string(id);
            ASSERT_LT(lo.x, hi.x) << what;
            // It shows: most of it is on the screen.
            EXPECT_LT(hi.x - size.x, 0.25f * (hi.x - lo.x)) << what;
            // Part of the item may hang off the screen: less than a quarter of its width on the
            // right and half its height at the bottom. For a box 200 pixels high, that is under
            // 100 pixels.
            EXPECT_LT(hi.y - size.y, 0.5f * (hi.y - lo.y)) << what;
            for (const ui::Rect& b : buttons) {
                // Two rectangles are apart once they are separated along either axis, and touching
                // edges count as apart. The box around the item is used, so even its empty corners
                // must clear the button.
                bool apart =
                    hi.x <= b.pos.x || lo.x >= b.end().x || hi.y <= b.pos.y || lo.y >= b.end().y;
                EXPECT_TRUE(apart)
                    << what << " reaches the button at " << b.pos.x << "," << b.pos.y << " (held "
                    << lo.x << "," << lo.y << " – " << hi.x << "," << hi.y << ")";
            }
        }
    }
}
