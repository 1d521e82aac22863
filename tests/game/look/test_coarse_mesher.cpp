#include "game/look/coarse_mesher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

int quads_in(const MeshHolder* holder) {
    return holder && holder->mesh ? static_cast<int>(holder->mesh->triangle_count() / 2) : 0;
}

// The corners of a mesh's tops, byte for byte.
std::vector<std::uint8_t> tops(const MeshHolder& holder) {
    if (!holder.mesh || !holder.mesh->by_facing) return {};
    const MeshData& mesh = *holder.mesh;
    constexpr int TOP = 0;
    const auto* first =
        reinterpret_cast<const std::uint8_t*>(mesh.tiled.data() + 4 * mesh.facing_start[TOP]);
    const auto* end =
        reinterpret_cast<const std::uint8_t*>(mesh.tiled.data() + 4 * mesh.facing_end(TOP));
    return {first, end};
}

bool same_corners(const MeshHolder& a, const MeshHolder& b) {
    if (!a.mesh || !b.mesh) return !a.mesh && !b.mesh;
    const auto &p = a.mesh->tiled, &q = b.mesh->tiled;
    return p.size() == q.size() && std::memcmp(p.data(), q.data(), p.size() * sizeof p[0]) == 0;
}

// An empty grid meshed exactly, with the coarse stand-ins beside it.
class CoarseMesherTest : public ::testing::Test {
  protected:
    static constexpr int ALL = ChunkMesher::COLUMNS;

    WorldData world;
    TextureAtlas atlas;
    ChunkMesher mesher;
    CoarseMesher coarse{mesher};

    void SetUp() override {
        atlas.texture = std::make_shared<Texture>(Image(TextureAtlas::SIZE, TextureAtlas::SIZE));
        mesher.setup(&world, &atlas);
        mesher.rebuild_dirty(ALL);
    }

    void box(glm::ivec3 lo, glm::ivec3 hi, int id, bool checker = false) {
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                for (int x = lo.x; x <= hi.x; ++x)
                    world.set_block(x, y, z, !checker || (x + y + z) % 2 == 0 ? id : Blocks::AIR);
    }
    // The frames after an edit: the exact meshes first, then every stand-in.
    void settle() {
        mesher.rebuild_dirty(ALL);
        coarse.set_wanted(true);
        coarse.update(ALL);
    }
    const MeshHolder* far_opaque(int column) const { return mesher.opaque_nodes[column].coarse; }
};

}  // namespace

// A far checkerboard is a block with a surface: a 16-cell cube of it, 2 048 blocks and 12 288
// faces exactly, comes out as the cube's six sides.
TEST_F(CoarseMesherTest, AFarCheckerboardBecomesABlockWithASurface) {
    box({0, 16, 0}, {15, 31, 15}, Blocks::STONE, true);
    settle();
    EXPECT_EQ(quads_in(&mesher.opaque_nodes[0]), 2048 * 6);
    ASSERT_NE(far_opaque(0), nullptr);
    EXPECT_EQ(quads_in(far_opaque(0)), 6);
}

// A solid block whose corners lie on the coarse cubes' corners keeps its outline exactly: its
// stand-in is its own exact mesh. Where it runs on into the next column, each column's stand-in
// closes its side there, so no gap shows between a coarse column and an exact one.
TEST_F(CoarseMesherTest, ASolidBlockKeepsItsOutline) {
    box({2, 20, 4}, {9, 27, 11}, Blocks::BRICK);
    settle();
    ASSERT_NE(far_opaque(0), nullptr);
    EXPECT_TRUE(same_corners(*far_opaque(0), mesher.opaque_nodes[0]));

    box({2, 20, 4}, {9, 27, 11}, Blocks::AIR);
    box({12, 20, 4}, {19, 27, 11}, Blocks::BRICK);
    settle();
    EXPECT_EQ(quads_in(&mesher.opaque_nodes[0]) + quads_in(&mesher.opaque_nodes[1]), 5 + 5);
    EXPECT_EQ(quads_in(far_opaque(0)) + quads_in(far_opaque(1)), 6 + 6);
}

// What few cells hold stays as it is far away: a lone block, a rail one cell thick (a quarter
// of each cube it runs through), a flower; and a pond's water, whose cubes are as good as stone
// here, keeps its outline.
TEST_F(CoarseMesherTest, WhatFewCellsHoldStaysAsItIs) {
    world.set_block(3, 20, 3, Blocks::STONE);
    box({8, 20, 8}, {8, 20, 15}, Blocks::LOG);
    box({0, 10, 16}, {15, 11, 31}, Blocks::WATER);
    world.set_block(20, 12, 20, Blocks::FLOWER_R);
    settle();
    ASSERT_NE(far_opaque(0), nullptr);
    EXPECT_TRUE(same_corners(*far_opaque(0), mesher.opaque_nodes[0]));
    const int pond = WorldData::CHUNKS;  // the column at z 16–31
    EXPECT_TRUE(same_corners(*mesher.trans_nodes[pond].coarse, mesher.trans_nodes[pond]));
    const int flower = WorldData::CHUNKS + 1;
    EXPECT_TRUE(same_corners(*mesher.plant_nodes[flower].coarse, mesher.plant_nodes[flower]));
}

// A stand-in is drawn only while it shows what the exact mesh shows: an edit takes it away once
// the exact mesh is rebuilt, until its own rebuild, and a grass-topped ground keeps its grass.
TEST_F(CoarseMesherTest, StandInsFollowEdits) {
    box({0, 16, 0}, {15, 31, 15}, Blocks::STONE, true);
    settle();
    ASSERT_EQ(quads_in(far_opaque(0)), 6);
    world.set_block(0, 16, 0, Blocks::AIR);  // three of its eight cells left, kept as they are
    coarse.update(ALL);
    EXPECT_NE(far_opaque(0), nullptr);  // the exact mesh is not rebuilt yet either
    mesher.rebuild_dirty(ALL);
    coarse.update(0);
    EXPECT_EQ(far_opaque(0), nullptr);
    EXPECT_EQ(coarse.update(ALL), 1);
    ASSERT_NE(far_opaque(0), nullptr);
    EXPECT_GT(quads_in(far_opaque(0)), 6);  // a notch in the corner

    // Cubes of cells half grass over half dirt show the ground's own grass tops.
    box({32, 8, 32}, {47, 8, 47}, Blocks::DIRT);
    box({32, 9, 32}, {47, 9, 47}, Blocks::GRASS);
    settle();
    const int ground = 2 * WorldData::CHUNKS + 2;
    EXPECT_EQ(tops(*mesher.opaque_nodes[ground].coarse), tops(mesher.opaque_nodes[ground]));
}

// Nothing is made while no rung draws the stand-ins; while one does, a few columns a frame; and
// turning them off and on again costs nothing when nothing changed meanwhile.
TEST_F(CoarseMesherTest, BuiltOnlyWhileWantedAFewColumnsAFrame) {
    EXPECT_EQ(coarse.update(4), 0);
    EXPECT_EQ(far_opaque(0), nullptr);
    coarse.set_wanted(true);
    int frames = 0;
    while (coarse.update(4) > 0) ++frames;
    EXPECT_EQ(frames, ALL / 4);
    for (int i = 0; i < ALL; ++i) ASSERT_NE(far_opaque(i), nullptr) << i;
    coarse.set_wanted(false);
    EXPECT_EQ(far_opaque(5), nullptr);
    coarse.update(4);
    EXPECT_EQ(far_opaque(5), nullptr);
    coarse.set_wanted(true);
    EXPECT_EQ(coarse.update(4), 0);
    EXPECT_NE(far_opaque(5), nullptr);
}

// A column whose exact meshes wait for a rebuild waits for its stand-in too.
TEST_F(CoarseMesherTest, AColumnWaitingForItsExactMeshWaits) {
    coarse.set_wanted(true);
    world.set_block(1, 1, 1, Blocks::STONE);
    EXPECT_EQ(coarse.update(ALL), ALL - 1);
    EXPECT_EQ(far_opaque(0), nullptr);
    mesher.rebuild_dirty(ALL);
    EXPECT_EQ(coarse.update(ALL), 1);
    EXPECT_NE(far_opaque(0), nullptr);
}
