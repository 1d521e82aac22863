/*
 * Sets up small scenes of blocks, has the mesher turn them into column meshes, and checks the
 * faces, colours, packed corners and storage that come out. The usual path is to write cells into
 * `world`, let build() mesh the dirty columns, then read the holders back through quads_of(),
 * which cuts merged quads into single cell faces. faces(), all_faces() and face() pick from those
 * by cell and direction, so a rule can be checked without knowing how faces were merged. Cells
 * have to be in place and their column dirty before a build, or the old mesh is what gets read.
 * RebuildTest adds a block to every column and compares revisions to see which columns a build
 * replaced.
 */
#include "game/look/chunk_mesher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rng.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

// Slack for positions in blocks. The smallest offset the shapes here use is 0.1, so a corner in
// the wrong place misses by far more than this, while float rounding at coordinates up to 128
// stays well below it.
constexpr float EPS = 1e-4f;

// One face of one cell as it is drawn: a merged quad is cut back into the cells it covers, each
// with the atlas rectangle its repeat of the tile shows.
struct Quad {
    // Corners A, B, C, D, counter-clockwise seen from outside. p[1] − p[0] runs across the tile
    // and p[3] − p[0] runs up it; p[0] and p[2] are opposite corners, so those two are enough to
    // pin down a quad in the tests.
    glm::vec3 p[4];
    glm::vec3 n;
    glm::vec2 uv[4];
    glm::vec3 c;
};

// Indexed by the face number packed in each corner: 0 up, 1 down, 2 +z, 3 −z, 4 +x, 5 −x. Tests
// that compare face() with 0 or 2 rely on this order.
const glm::vec3 FACE_NORMALS[6] = {{0, 1, 0},  {0, -1, 0}, {0, 0, 1},
                                   {0, 0, -1}, {1, 0, 0},  {-1, 0, 0}};

// Where a corner stands in the grid.
glm::vec3 position_of(const MeshData& mesh, const TiledVertex& v) {
    // Corners are stored relative to their mesh's origin, so the origin has to be added before
    // they can be compared with cell coordinates.
    return glm::vec3(mesh.origin) + v.position();
}

// Where corner (u, v) of a tile's inset rectangle lies in the atlas, v = 0 at the tile's bottom.
glm::vec2 atlas_uv(int tile, float u, float v) {
    // The rectangle is pulled in by 0.2 of a pixel on every side. Rows count downward in the
    // atlas, so v is subtracted from the tile's lower edge: tile 45 starts at (208, 32), and its
    // corner (0, 0) lands at (208.2, 47.8) / 256.
    const float inset = 0.2f, t = TextureAtlas::TILE;
    const float x = static_cast<float>(TextureAtlas::tile_x(tile));
    const float y = static_cast<float>(TextureAtlas::tile_y(tile));
    return glm::vec2(x + inset + u * (t - 2 * inset), y + t - inset - v * (t - 2 * inset)) /
           static_cast<float>(TextureAtlas::SIZE);
}

// Returns the quads in stored order, with the cells of a merged quad row by row from its first
// corner. A holder without a mesh gives an empty list, so callers can count faces in a column that
// draws nothing.
std::vector<Quad> quads_of(const MeshHolder& holder) {
    std::vector<Quad> out;
    if (!holder.mesh) return out;
    const auto& v = holder.mesh->tiled;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const glm::vec3 a = position_of(*holder.mesh, v[i]);
        const glm::vec3 b = position_of(*holder.mesh, v[i + 1]);
        const glm::vec3 d = position_of(*holder.mesh, v[i + 3]);
        // The second corner's u and the fourth corner's v hold how often the tile repeats, which
        // is also how many cells the quad covers. A slab side with 16 and 2 is cut into 32 faces.
        const int across = v[i + 1].uv[0], up = v[i + 3].uv[1];
        // One colour stands for the whole quad, read from its first corner; the other three
        // corners' colours are not looked at.
        const glm::vec3 colour(float_of_half(v[i].col[0]), float_of_half(v[i].col[1]),
                               float_of_half(v[i].col[2]));
        for (int j = 0; j < up; ++j) {
            for (int k = 0; k < across; ++k) {
                // Finds a point by going a share of the way along the two edges that leave A. With
                // 16 cells across, k = 3 and s = 1 lies 4/16 along A–B, exactly where cell 4
                // begins, so neighbouring pieces share their corners.
                auto at = [&](float s, float t) {
                    return a + (b - a) * ((k + s) / across) + (d - a) * ((j + t) / up);
                };
                Quad q;
                const float corner_uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int c = 0; c < 4; ++c) {
                    q.p[c] = at(corner_uv[c][0], corner_uv[c][1]);
                    // Each cell gets the full tile from (0, 0) to (1, 1), since a merged quad
                    // shows its tile once per cell and does not stretch it.
                    q.uv[c] = atlas_uv(v[i].tile(), corner_uv[c][0], corner_uv[c][1]);
                }
                q.n = FACE_NORMALS[v[i].face()];
                q.c = colour;
                out.push_back(q);
            }
        }
    }
    return out;
}

// Compares byte for byte, without tolerance, because these checks ask whether a buffer was left
// alone or rebuilt the same. Sizes are compared first so memcmp never reads past the shorter list.
bool same_corners(const std::vector<TiledVertex>& a, const std::vector<TiledVertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

// How many quads the mesh really holds, merged ones counting once.
std::size_t stored_quads(const MeshHolder& holder) {
    return holder.mesh ? holder.mesh->tiled.size() / 4 : 0;
}

bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(EPS)));
}

// Colours are stored as half floats, good to about one part in two thousand.
bool near_colour(const glm::vec3& a, const glm::vec3& b) {
    // The slack grows with `b`, so the expected colour goes second. At 1.85 it allows about
    // 0.0019, and EPS keeps the test usable where a channel is close to zero.
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::abs(b) * (1.0f / 1024) + EPS));
}

// A face belongs to the cell it looks out of: a step back from its centre lands inside the cell.
// A neighbour's face on the shared plane looks the other way and so belongs to the neighbour.
bool belongs_to(const Quad& q, const glm::ivec3& cell) {
    // A top face at y = 21 averages to 21 and steps back to 20.99, inside cell 20. A sunken liquid
    // top at 20.88 gives 20.87 and still counts for the same cell. This needs quads of one cell
    // each: the centre of a merged quad would name only the cell in its middle.
    glm::vec3 inward = (q.p[0] + q.p[1] + q.p[2] + q.p[3]) * 0.25f - q.n * 0.01f;
    return glm::all(glm::greaterThan(inward, glm::vec3(cell))) &&
           glm::all(glm::lessThan(inward, glm::vec3(cell) + 1.0f));
}

float min_y(const Quad& q) {
    return std::min({q.p[0].y, q.p[1].y, q.p[2].y, q.p[3].y});
}
float max_y(const Quad& q) {
    return std::max({q.p[0].y, q.p[1].y, q.p[2].y, q.p[3].y});
}

const glm::vec3 UP(0, 1, 0), DOWN(0, -1, 0), POS_Z(0, 0, 1), NEG_Z(0, 0, -1), POS_X(1, 0, 0),
    NEG_X(-1, 0, 0);

// Names the three meshes a column can have, so a test can say where a face should be as well as
// that it exists. holder() maps each to the mesher's matching array.
enum class Part { OPAQUE, PLANT, TRANS };

class ChunkMesherTest : public ::testing::Test {
  protected:
    // The world and the atlas are declared before the mesher, which is given pointers to both, so
    // they are destroyed after it.
    WorldData world;
    TextureAtlas atlas;
    ChunkMesher mesher;

    void SetUp() override {
        // A blank picture of the atlas's size is enough: the tests check atlas coordinates and
        // which texture the materials point to, never a pixel. setup() leaves every column dirty
        // and builds nothing, so the first build() of a test covers the whole world.
        atlas.texture = std::make_shared<Texture>(Image(TextureAtlas::SIZE, TextureAtlas::SIZE));
        mesher.setup(&world, &atlas);
    }

    void put(int x, int y, int z, int id) { world.set_block(x, y, z, id, false); }
    // A budget of COLUMNS lets one call work through every dirty column. Without an argument
    // rebuild_dirty() would stop after six, and a scene in a later column would not be meshed yet.
    void build() { mesher.rebuild_dirty(ChunkMesher::COLUMNS); }

    // Columns are numbered along x first, then z, and height plays no part: cell (40, 20, 40) is
    // 40 / 16 = 2 both ways, so 2 × 8 + 2 = 18. Integer division makes this right for cells inside
    // the grid only.
    static int column_of(const glm::ivec3& cell) {
        return (cell.z / WorldData::CHUNK) * WorldData::CHUNKS + cell.x / WorldData::CHUNK;
    }
    const MeshHolder& holder(Part part, int column) const {
        if (part == Part::OPAQUE) return mesher.opaque_nodes[column];
        if (part == Part::PLANT) return mesher.plant_nodes[column];
        return mesher.trans_nodes[column];
    }

    // The quads of one mesh that belong to the cell and face `normal`.
    std::vector<Quad> faces(Part part, const glm::ivec3& cell, const glm::vec3& normal) const {
        std::vector<Quad> out;
        // Only the cell's own column is searched, so a face filed under a neighbouring column
        // counts as not drawn.
        for (const Quad& q : quads_of(holder(part, column_of(cell))))
            if (near(q.n, normal) && belongs_to(q, cell)) out.push_back(q);
        return out;
    }
    // Searches all three meshes, so a face that landed in an unexpected mesh, or was drawn in two
    // of them, changes the count. It also lets one test cover blocks whose faces go to different
    // meshes, such as lava and water.
    std::vector<Quad> all_faces(const glm::ivec3& cell, const glm::vec3& normal) const {
        std::vector<Quad> out;
        for (Part part : {Part::OPAQUE, Part::PLANT, Part::TRANS})
            for (const Quad& q : faces(part, cell, normal)) out.push_back(q);
        return out;
    }
    std::optional<Quad> face(Part part, const glm::ivec3& cell, const glm::vec3& normal) const {
        auto found = faces(part, cell, normal);
        // No match and several matches both give nullopt, so a test that gets a value also knows
        // the face was not drawn twice. Use faces() or all_faces() where the count itself matters.
        if (found.size() != 1) return std::nullopt;
        return found[0];
    }
};

// ---- face rules -------------------------------------------------------------------------

struct FaceCase {
    const char* name;
    int id;
    // The value in the cell on the +x side, the only neighbour that differs from air.
    int nb;
    bool drawn;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

// ChunkMesherTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FaceRuleTest : public ChunkMesherTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceRuleTest, FaceTowardNeighbour) {
    const FaceCase& c = GetParam();
    const glm::ivec3 cell(40, 20, 40);
    put(cell.x, cell.y, cell.z, c.id);
    // The neighbour is written raw because the table includes values that are not blocks, such as
    // 80. Every case runs on a fresh fixture whose columns are all still dirty, so the write needs
    // no marking.
    world.set_raw(cell.x + 1, cell.y, cell.z, c.nb);
    build();
    // The neighbour may draw a face on the same plane, but that one looks toward −x and belongs to
    // the other cell, so it never enters this count.
    EXPECT_EQ(all_faces(cell, POS_X).size(), c.drawn ? 1u : 0u)
        << Blocks::get_def(c.id).name << " toward " << static_cast<int>(c.nb);
    EXPECT_EQ(all_faces(cell, NEG_X).size(), 1u) << "the face toward air is always drawn";
}

// The rule depends on direction: stone toward water is drawn while water toward stone is not, so
// both orders of a pair need a row. A block beside its own kind hides the face even when it is
// see-through, and leaves hide a face just as stone does.
const FaceCase FACE_CASES[] = {
    {"StoneBesideAir", Blocks::STONE, Blocks::AIR, true},
    {"StoneBesideStone", Blocks::STONE, Blocks::STONE, false},
    {"StoneBesideLeaves", Blocks::STONE, Blocks::LEAVES, false},
    {"StoneBesideLava", Blocks::STONE, Blocks::LAVA,
     true},  // lava under open air sinks below the stone's top
    {"StoneBesideWater", Blocks::STONE, Blocks::WATER, true},
    {"StoneBesideGlass", Blocks::STONE, Blocks::GLASS, true},
    {"StoneBesideFlowerR", Blocks::STONE, Blocks::FLOWER_R, true},
    {"StoneBesideNetherPortal", Blocks::STONE, Blocks::NETHER_PORTAL, true},
    {"StoneBesidePressurePlate", Blocks::STONE, Blocks::PRESSURE_PLATE, true},
    {"StoneBesideNoBlock", Blocks::STONE, 80, true},  // no block: reads as air
    {"StoneBesideSwordItem", Blocks::STONE, Blocks::SWORD_ITEM,
     true},  // a held item never stands in a cell
    {"WaterBesideWater", Blocks::WATER, Blocks::WATER, false},
    {"WaterBesideGlass", Blocks::WATER, Blocks::GLASS, true},
    {"WaterBesideStone", Blocks::WATER, Blocks::STONE, false},
    {"WaterBesideLava", Blocks::WATER, Blocks::LAVA, true},
    {"GlassBesideGlass", Blocks::GLASS, Blocks::GLASS, false},
    {"GlassBesideWater", Blocks::GLASS, Blocks::WATER, true},
    {"GlassBesideLava", Blocks::GLASS, Blocks::LAVA, true},
    {"LavaBesideLava", Blocks::LAVA, Blocks::LAVA, false},
    {"LavaBesideWater", Blocks::LAVA, Blocks::WATER, true},
    {"LavaBesideStone", Blocks::LAVA, Blocks::STONE, false},
    {"GlowstoneBesideGlass", Blocks::GLOWSTONE, Blocks::GLASS, true},
};

// The names become part of the test names, so each must be unique and made only of letters, digits
// and underscores, or GoogleTest refuses the suite.
INSTANTIATE_TEST_SUITE_P(NeighbourPairs, FaceRuleTest, ::testing::ValuesIn(FACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A shore block beside lava: the lava's top sinks to 0.88 only under open air, and only then does
// the strip above it need the shore's face; the block below the lava stays hidden either way.
TEST_F(ChunkMesherTest, LavaHidesTheShoreOnlyWhenCovered) {
    struct Case {
        const char* what;
        int shore;
        int above_lava;
        bool shore_face;
    };
    const Case cases[] = {
        {"stone beside open lava", Blocks::STONE, Blocks::AIR, true},
        {"stone beside lava under a plant", Blocks::STONE, Blocks::FLOWER_R, false},
        {"stone beside lava under stone", Blocks::STONE, Blocks::STONE, false},
        {"stone beside lava under lava", Blocks::STONE, Blocks::LAVA, false},
        {"water beside open lava", Blocks::WATER, Blocks::AIR, true},
        {"water beside covered lava", Blocks::WATER, Blocks::STONE, false},
        {"lava beside open lava", Blocks::LAVA, Blocks::AIR, false},
    };
    const glm::ivec3 shore(40, 20, 40), lava(41, 20, 40);
    // The world is not cleared between cases. Each pass writes all four cells it depends on, the
    // shore, the lava, and the cells above and below it, so nothing from the last case can leak
    // in. A case that uses another cell would have to reset it too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(shore.x, shore.y, shore.z, c.shore);
        put(lava.x, lava.y, lava.z, Blocks::LAVA);
        put(lava.x, lava.y + 1, lava.z, c.above_lava);
        put(lava.x, lava.y - 1, lava.z, Blocks::STONE);
        build();
        EXPECT_EQ(all_faces(shore, POS_X).size(), c.shore_face ? 1u : 0u);
        EXPECT_TRUE(all_faces(lava + glm::ivec3(0, -1, 0), UP).empty()) << "under the lava";
    }
}

// Along a shore buried in the ground (stone all round but open lava at one side), the shore
// block still shows its one face toward the lava.
TEST_F(ChunkMesherTest, BuriedShoreBlockShowsItsFaceTowardOpenLava) {
    for (int x = 36; x <= 44; ++x)
        for (int z = 36; z <= 44; ++z)
            for (int y = 15; y <= 20; ++y) put(x, y, z, Blocks::STONE);
    // The lava takes the place of a stone in the top layer, so the cell above it is air and its
    // surface sinks to 20.88. That leaves a strip 0.12 high of each of the four walls in sight,
    // while the floor at y = 19 stays covered.
    put(41, 20, 40, Blocks::LAVA);
    build();
    EXPECT_EQ(all_faces({40, 20, 40}, POS_X).size(), 1u);
    EXPECT_EQ(all_faces({42, 20, 40}, NEG_X).size(), 1u);
    EXPECT_EQ(all_faces({41, 20, 41}, NEG_Z).size(), 1u);
    EXPECT_EQ(all_faces({41, 20, 39}, POS_Z).size(), 1u);
    EXPECT_TRUE(all_faces({41, 19, 40}, UP).empty());
}

TEST_F(ChunkMesherTest, LoneCubeEmitsSixShadedFacesInOrder) {
    put(40, 20, 40, Blocks::STONE);
    build();
    // A single cube has nothing to merge with and quads_of() keeps the stored order, so quads[i]
    // is the i-th quad in the buffer. That is what makes the order itself testable here.
    auto quads = quads_of(mesher.opaque_nodes[column_of({40, 20, 40})]);
    ASSERT_EQ(quads.size(), 6u);
    struct Expected {
        glm::vec3 normal;
        glm::vec3 a;  // first corner
        glm::vec3 colour;
    };
    const Expected expected[6] = {
        {UP, {40, 21, 41}, glm::vec3(0.9f)},          {DOWN, {40, 20, 40}, glm::vec3(0.65f)},
        {POS_Z, {40, 20, 41}, {0.92f, 0.91f, 0.89f}}, {NEG_Z, {41, 20, 40}, {0.82f, 0.84f, 0.88f}},
        {POS_X, {41, 20, 41}, {0.96f, 0.95f, 0.91f}}, {NEG_X, {40, 20, 40}, {0.85f, 0.86f, 0.90f}},
    };
    // Listed by face number; the mesh holds them in the order the renderer draws them by.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Expected& want = expected[MeshData::FACING_ORDER[i]];
        EXPECT_TRUE(near(quads[i].n, want.normal));
        EXPECT_TRUE(near(quads[i].p[0], want.a));
        EXPECT_TRUE(near_colour(quads[i].c, want.colour));
    }
    // A part with nothing to draw holds a null mesh, not an empty one, so code reading a holder
    // must check for null first.
    EXPECT_EQ(mesher.trans_nodes[column_of({40, 20, 40})].mesh, nullptr);
    EXPECT_EQ(mesher.plant_nodes[column_of({40, 20, 40})].mesh, nullptr);
}

TEST_F(ChunkMesherTest, CubeFacesUseTheirTiles) {
    const glm::ivec3 cell(40, 20, 40);
    put(cell.x, cell.y, cell.z, Blocks::GRASS);
    build();
    const BlockDef& def = Blocks::get_def(Blocks::GRASS);
    // Works back from the first corner, the tile's bottom left. The inset keeps that corner inside
    // its own tile: for tile 45, 208.2 / 16 gives column 13 and 47.8 / 16 gives row 2, so 2 × 16 +
    // 13 = 45. Right on the edge, y = 48 would have given row 3.
    auto tile_of = [](const Quad& q) {
        int col = static_cast<int>(q.uv[0].x * TextureAtlas::SIZE) / TextureAtlas::TILE;
        int row = static_cast<int>(q.uv[0].y * TextureAtlas::SIZE) / TextureAtlas::TILE;
        return row * TextureAtlas::COLS + col;
    };
    EXPECT_EQ(tile_of(*face(Part::OPAQUE, cell, UP)), def.top);
    EXPECT_EQ(tile_of(*face(Part::OPAQUE, cell, DOWN)), def.bottom);
    for (const glm::vec3& n : {POS_Z, NEG_Z, POS_X, NEG_X})
        EXPECT_EQ(tile_of(*face(Part::OPAQUE, cell, n)), def.side);
}

// ---- water and lava heights -------------------------------------------------------------

TEST_F(ChunkMesherTest, LoneWaterSinksItsTopButKeepsFullSides) {
    const glm::ivec3 cell(40, 20, 40);
    put(cell.x, cell.y, cell.z, Blocks::WATER);
    build();
    auto top = face(Part::TRANS, cell, UP);
    ASSERT_TRUE(top);
    EXPECT_NEAR(min_y(*top), 20.88f, EPS);
    EXPECT_NEAR(max_y(*top), 20.88f, EPS);
    // The sides keep their full height although the surface lies at 20.88, so they stand 0.12
    // above it.
    for (const glm::vec3& n : {POS_Z, NEG_Z, POS_X, NEG_X}) {
        auto side = face(Part::TRANS, cell, n);
        ASSERT_TRUE(side);
        EXPECT_NEAR(min_y(*side), 20.0f, EPS);
        EXPECT_NEAR(max_y(*side), 21.0f, EPS);
    }
    EXPECT_TRUE(face(Part::TRANS, cell, DOWN));
    EXPECT_EQ(mesher.opaque_nodes[column_of(cell)].mesh, nullptr);
}

TEST_F(ChunkMesherTest, StackedWaterDrawsNoFaceBetween) {
    const glm::ivec3 lower(40, 20, 40), upper(40, 21, 40);
    put(lower.x, lower.y, lower.z, Blocks::WATER);
    put(upper.x, upper.y, upper.z, Blocks::WATER);
    build();
    // Water hides faces toward water, so the two cells read as one body: only the upper cell has a
    // surface, and the lower one's sides reach 21 to meet the sides above without a gap.
    EXPECT_FALSE(face(Part::TRANS, lower, UP));
    EXPECT_FALSE(face(Part::TRANS, upper, DOWN));
    auto top = face(Part::TRANS, upper, UP);
    ASSERT_TRUE(top);
    EXPECT_NEAR(min_y(*top), 21.88f, EPS);
    auto lower_side = face(Part::TRANS, lower, POS_X);
    ASSERT_TRUE(lower_side);
    EXPECT_NEAR(max_y(*lower_side), 21.0f, EPS);
}

TEST_F(ChunkMesherTest, LiquidTopSinksOnlyUnderAir) {
    struct Case {
        int liquid;
        int above;
        float top;
    };
    // Any block above, even a see-through one, keeps the liquid at full height. The top face is
    // still drawn in the covered cases, since glass over water and water over lava are different
    // blocks; it just lies at 21.0 and not 20.88.
    const Case cases[] = {{Blocks::WATER, Blocks::AIR, 20.88f},
                          {Blocks::WATER, Blocks::GLASS, 21.0f},
                          {Blocks::LAVA, Blocks::AIR, 20.88f},
                          {Blocks::LAVA, Blocks::WATER, 21.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Blocks::get_def(c.liquid).name);
        put(40, 20, 40, c.liquid);
        put(40, 21, 40, c.above);
        build();
        // Water faces are in the see-through mesh and lava faces in the opaque one, so all three
        // are searched.
        auto tops = all_faces({40, 20, 40}, UP);
        ASSERT_EQ(tops.size(), 1u);
        EXPECT_NEAR(max_y(tops[0]), c.top, EPS);
    }
}

// ---- shading ----------------------------------------------------------------------------

TEST_F(ChunkMesherTest, TopAmbientOcclusionCountsOpaqueBlocksAroundTheCellAbove) {
    struct Case {
        std::vector<glm::ivec3> around;  // offsets from the cell above
        int id;
        float a;
    };
    const std::vector<glm::ivec3> four = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    // Each opaque block directly beside the cell above takes 0.08 off: one gives 0.92, two 0.84,
    // four 0.68. The top's own shade of 0.9 comes on top of that, so a fully ringed stone ends at
    // 0.68 × 0.9 = 0.612.
    const Case cases[] = {
        {{}, Blocks::STONE, 1.0f},
        {{{1, 0, 0}}, Blocks::STONE, 0.92f},
        {{{-1, 0, 0}, {0, 0, 1}}, Blocks::LEAVES, 0.84f},
        {four, Blocks::STONE, 0.68f},
        {four, Blocks::GLASS, 1.0f},                     // see-through blocks cast no shade
        {{{1, 1, 0}, {1, -1, 0}}, Blocks::STONE, 1.0f},  // only the ring level with the cell above
    };
    const glm::ivec3 cell(40, 20, 40), above = cell + glm::ivec3(0, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        // Shading blocks from the last case must go, or their shade would add to this one. All
        // columns are marked afterwards so that none keeps a mesh of the old scene.
        world.clear();
        world.mark_all_dirty();
        put(cell.x, cell.y, cell.z, Blocks::STONE);
        for (const auto& o : c.around) put(above.x + o.x, above.y + o.y, above.z + o.z, c.id);
        build();
        auto top = face(Part::OPAQUE, cell, UP);
        ASSERT_TRUE(top);
        EXPECT_TRUE(near_colour(top->c, glm::vec3(c.a * 0.9f)));
    }
}

// A column is copied only up to the layer above its highest block, and the columns are built
// one after another into the same copy: that layer must still be the column's own, rim and all,
// even after a far taller column was built just before it.
TEST_F(ChunkMesherTest, TheLayerAboveAColumnsHighestBlockStillShadesItsTop) {
    for (int y = 0; y < WorldData::H; ++y) put(15, y, 40, Blocks::STONE);  // column 2 × 8 + 0
    const glm::ivec3 low(16, 0, 40);                                       // column 2 × 8 + 1
    put(low.x, low.y, low.z, Blocks::STONE);
    build();
    auto top = face(Part::OPAQUE, low, UP);
    ASSERT_TRUE(top);
    EXPECT_TRUE(near_colour(top->c, glm::vec3(0.92f * 0.9f)));  // the pillar beside the cell above
    // The pillar stands at x = 15, in the column next door, and hides this side. With the bottom
    // left out at the floor too, four of the six faces remain for the count below.
    EXPECT_FALSE(face(Part::OPAQUE, low, NEG_X));
    EXPECT_EQ(quads_of(mesher.opaque_nodes[column_of(low)]).size(), 4u);  // no bottom at the floor
}

TEST_F(ChunkMesherTest, EmissiveBlocksGlow) {
    struct Case {
        int id;
        float glow;
        float top;  // a × g × s with nothing around
    };
    // Glow multiplies the shade of the sides and the bottom, but a glowing top skips the usual
    // 0.9: glowstone gives 1.65, not 1.65 × 0.9 = 1.485. Plain stone has a glow of 1 and does keep
    // the 0.9.
    const Case cases[] = {{Blocks::STONE, 1.0f, 0.9f},
                          {Blocks::GLOWSTONE, 1.65f, 1.65f},
                          {Blocks::LAVA, 1.65f, 1.65f},
                          {Blocks::GOLD, 1.35f, 1.35f},
                          {Blocks::SCULK, 1.35f, 1.35f}};
    const glm::ivec3 cell(40, 20, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(Blocks::get_def(c.id).name);
        put(cell.x, cell.y, cell.z, c.id);
        build();
        auto top = face(Part::OPAQUE, cell, UP), bottom = face(Part::OPAQUE, cell, DOWN),
             east = face(Part::OPAQUE, cell, POS_X);
        ASSERT_TRUE(top && bottom && east);
        EXPECT_TRUE(near_colour(top->c, glm::vec3(c.top)));
        EXPECT_TRUE(near_colour(bottom->c, glm::vec3(0.65f * c.glow)));
        EXPECT_TRUE(near_colour(east->c, glm::vec3(0.96f, 0.95f, 0.91f) * c.glow));
    }
}

TEST_F(ChunkMesherTest, GrassTopIsTintedAcrossTheLand) {
    // Works out the tint a second time, apart from the mesher, so a changed constant on either
    // side fails here. `warm` is 0 up to x + z = 115 and 1 from 170 on; `lush` moves only red, by
    // 3 % either way. The leading 0.9 is the normal top shade.
    auto expected = [](float x, float z) {
        float v = 0.9f * (0.94f + 0.09f * std::sin(0.14f * x + 0.17f * z));
        float warm = std::clamp((x + z - 115.0f) / 55.0f, 0.0f, 1.0f);
        float lush = 0.5f + 0.5f * std::sin(0.08f * x - 0.09f * z);
        auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
        return glm::vec3(v * mix(0.95f, 1.1f, warm) * mix(0.97f, 1.03f, lush),
                         v * mix(1.03f, 0.97f, warm), v * mix(0.96f, 0.83f, warm));
    };
    // Chosen to cover the whole warm ramp: x + z is 22, 130 and 230, so `warm` is 0, about 0.27
    // and 1. The cells stand alone, so no neighbour's shade mixes into the tint.
    const glm::ivec3 cells[] = {{10, 20, 12}, {60, 20, 70}, {120, 20, 110}};
    for (const auto& cell : cells) put(cell.x, cell.y, cell.z, Blocks::GRASS);
    build();
    std::vector<glm::vec3> tops;
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.x);
        auto top = face(Part::OPAQUE, cell, UP);
        ASSERT_TRUE(top);
        EXPECT_TRUE(
            near_colour(top->c, expected(static_cast<float>(cell.x), static_cast<float>(cell.z))));
        tops.push_back(top->c);
    }
    // Toward the desert the grass goes from green to warm.
    EXPECT_GT(tops[0].g, tops[0].r);
    // With `warm` at 1, red is scaled by at least 1.1 × 0.97 = 1.067 and green by 0.97, so red
    // wins wherever the two sine waves happen to be.
    EXPECT_GT(tops[2].r, tops[2].g);
    EXPECT_LT(tops[2].b, tops[0].b);
}

// ---- special shapes ---------------------------------------------------------------------

struct PaneCase {
    int portal;
    std::vector<std::pair<glm::ivec3, int>> around;
    // True when the pane runs along x, so that its two faces look toward +z and −z; false when it
    // runs along z and they look toward ±x.
    bool along_x;
    glm::vec3 colour;
};

TEST_F(ChunkMesherTest, PortalPaneFollowsItsFrame) {
    // One fitting neighbour on the x axis is enough to turn the pane along x; otherwise it runs
    // along z, also when nothing stands around it. What fits depends on the portal: glowstone
    // turns an aether portal, obsidian does not. A second cell of the same portal fits too, which
    // keeps a wide portal in one plane.
    const PaneCase cases[] = {
        {Blocks::NETHER_PORTAL,
         {{{-1, 0, 0}, Blocks::OBSIDIAN}, {{1, 0, 0}, Blocks::OBSIDIAN}},
         true,
         {1.55f, 1.05f, 1.85f}},
        {Blocks::NETHER_PORTAL,
         {{{0, 0, -1}, Blocks::OBSIDIAN}, {{0, 0, 1}, Blocks::OBSIDIAN}},
         false,
         {1.55f, 1.05f, 1.85f}},
        {Blocks::AETHER_PORTAL, {{{1, 0, 0}, Blocks::GLOWSTONE}}, true, {0.75f, 1.45f, 1.85f}},
        {Blocks::AETHER_PORTAL, {{{1, 0, 0}, Blocks::OBSIDIAN}}, false, {0.75f, 1.45f, 1.85f}},
        {Blocks::ANCIENT_PORTAL,
         {{{-1, 0, 0}, Blocks::REINFORCED_DEEPSLATE}},
         true,
         {0.32f, 1.55f, 1.72f}},
        {Blocks::ANCIENT_PORTAL,
         {{{1, 0, 0}, Blocks::DEEPSLATE_BRICKS}},
         true,
         {0.32f, 1.55f, 1.72f}},
        {Blocks::REALM_PORTAL, {{{1, 0, 0}, Blocks::REALM_PORTAL}}, true, {1.35f, 1.45f, 1.95f}},
        {Blocks::REALM_PORTAL, {}, false, {1.35f, 1.45f, 1.95f}},
    };
    const glm::ivec3 cell(40, 20, 40);
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(Blocks::get_def(c.portal).name);
        world.clear();
        world.mark_all_dirty();
        put(cell.x, cell.y, cell.z, c.portal);
        for (const auto& [offset, id] : c.around)
            put(cell.x + offset.x, cell.y, cell.z + offset.z, id);
        build();
        const glm::vec3 front = c.along_x ? POS_Z : POS_X, back = -front;
        auto f = face(Part::TRANS, cell, front), b = face(Part::TRANS, cell, back);
        ASSERT_TRUE(f && b);
        // The pane has no narrow side faces, so nothing looks along the direction it runs in.
        EXPECT_TRUE(face(Part::TRANS, cell, c.along_x ? POS_X : POS_Z) == std::nullopt);
        const float base = c.along_x ? cell.z : cell.x;
        auto depth = [&](const Quad& q) { return c.along_x ? q.p[0].z : q.p[0].x; };
        // The two faces lie 0.12 either side of the cell's middle: for a pane along x in cell z =
        // 40 that is 40.62 in front and 40.38 behind. Each looks outward, so the pane reads as a
        // thin slab.
        EXPECT_NEAR(depth(*f), base + 0.62f, EPS);
        EXPECT_NEAR(depth(*b), base + 0.38f, EPS);
        EXPECT_NEAR(min_y(*f), 20.0f, EPS);
        EXPECT_NEAR(max_y(*f), 21.0f, EPS);
        EXPECT_TRUE(near_colour(f->c, c.colour));
        EXPECT_TRUE(near_colour(b->c, c.colour));
    }
}

TEST_F(ChunkMesherTest, FlatQuadsOfPlateAndEndPortal) {
    // Four cells apart, so neither touches the other, yet both in column 18, where one build must
    // sort them into different meshes.
    const glm::ivec3 plate(40, 20, 40), portal(44, 20, 40);
    put(plate.x, plate.y, plate.z, Blocks::PRESSURE_PLATE);
    put(portal.x, portal.y, portal.z, Blocks::END_PORTAL);
    build();
    const int column = column_of(plate);
    EXPECT_EQ(mesher.opaque_nodes[column].mesh, nullptr);
    ASSERT_EQ(quads_of(mesher.plant_nodes[column]).size(), 1u);
    ASSERT_EQ(quads_of(mesher.trans_nodes[column]).size(), 1u);

    // The plate is a single upward quad, 0.12 above the floor and 0.1 in from each edge, with no
    // sides or underside. It is filed with the plants, whose material is not culled from behind.
    Quad p = quads_of(mesher.plant_nodes[column])[0];
    EXPECT_TRUE(near(p.n, UP));
    EXPECT_TRUE(near(p.p[0], {40.1f, 20.12f, 40.9f}));
    EXPECT_TRUE(near(p.p[2], {40.9f, 20.12f, 40.1f}));
    EXPECT_TRUE(near_colour(p.c, {1.3f, 0.9f, 0.9f}));

    Quad e = quads_of(mesher.trans_nodes[column])[0];
    EXPECT_TRUE(near(e.n, UP));
    EXPECT_TRUE(near(e.p[0], {44, 20.8f, 41}));
    EXPECT_TRUE(near(e.p[2], {45, 20.8f, 40}));
    EXPECT_TRUE(near_colour(e.c, {1.25f, 1.35f, 1.85f}));
}

TEST_F(ChunkMesherTest, PlantsAreTwoDiagonalPlanesSeenFromBothSides) {
    for (int id : {Blocks::FLOWER_R, Blocks::FLOWER_Y, Blocks::FLOWER_B, Blocks::TALLGRASS,
                   Blocks::COBWEB}) {
        SCOPED_TRACE(Blocks::get_def(id).name);
        put(40, 20, 40, id);
        build();
        auto quads = quads_of(mesher.plant_nodes[column_of({40, 20, 40})]);
        ASSERT_EQ(quads.size(), 4u);
        // Each row is the first bottom corner and the top corner opposite it. Rows 0 and 1 are the
        // same diagonal walked in opposite directions, as are rows 2 and 3: each plane is stored
        // once per side. The planes stay 0.15 inside the cell and end at 0.92 of its height.
        const glm::vec3 corners[4][2] = {{{40.15f, 20, 40.15f}, {40.85f, 20.92f, 40.85f}},
                                         {{40.85f, 20, 40.85f}, {40.15f, 20.92f, 40.15f}},
                                         {{40.85f, 20, 40.15f}, {40.15f, 20.92f, 40.85f}},
                                         {{40.15f, 20, 40.85f}, {40.85f, 20.92f, 40.15f}}};
        for (int i = 0; i < 4; ++i) {
            // The stored normal points up although the planes stand upright, so only the corners
            // tell which way a plane faces.
            EXPECT_TRUE(near(quads[i].n, UP));
            EXPECT_TRUE(near_colour(quads[i].c, glm::vec3(1.0f)));
            EXPECT_TRUE(near(quads[i].p[0], corners[i][0]));
            EXPECT_TRUE(near(quads[i].p[2], corners[i][1]));
        }
    }
}

// ---- quad emission ----------------------------------------------------------------------

TEST(TiledVertexTest, ACornerWordKeepsItsFieldsApartAtTheirLargest) {
    using V = TiledVertex;
    struct Case {
        int x, y, z, fraction, face, tile;
    };
    // A corner on a column's far edge needs 16, and one at the top of the world 48, so the fields
    // must hold one more than the largest cell index. 31, 63, 31, 31, 7 and 255 are all ones in 5,
    // 6, 5, 5, 3 and 8 bits, 32 in all, so any overlap between fields would show.
    const Case cases[] = {{0, 0, 0, 0, 0, 0},
                          {16, 48, 16, V::FRACTION_COUNT - 1, 5, 255},
                          {31, 63, 31, 31, 7, 255},
                          {16, 0, 16, 0, 0, 1}};
    for (const Case& c : cases) {
        const V v(V::pack(c.x, c.y, c.z, c.fraction, c.face, c.tile), {0, 0}, {0, 0, 0});
        EXPECT_EQ(v.field(V::X), c.x);
        EXPECT_EQ(v.field(V::Y), c.y);
        EXPECT_EQ(v.field(V::Z), c.z);
        EXPECT_EQ(v.field(V::FRACTION), c.fraction);
        EXPECT_EQ(v.face(), c.face);
        EXPECT_EQ(v.tile(), c.tile);
    }
    // Each place inside a cell is listed once, so a corner finds the one it was written with.
    for (int i = 0; i < V::FRACTION_COUNT; ++i) {
        // Places are listed in whole hundredths of a block, which lets them be looked up by exact
        // comparison; position() turns them back by dividing by 100.
        const auto* f = V::FRACTIONS[i];
        EXPECT_EQ(V::fraction_at(f[0], f[1], f[2]), i);
        const V v(V::pack(3, 4, 5, i, 0, 0), {0, 0}, {0, 0, 0});
        EXPECT_EQ(v.position(), glm::vec3(3, 4, 5) + glm::vec3(f[0], f[1], f[2]) / 100.0f);
    }
    // A place that is not in the list gives −1 and no nearest match, so a new shape's offsets must
    // be added to the list before its corners can be packed.
    EXPECT_EQ(V::fraction_at(50, 0, 0), -1);
}

TEST_F(ChunkMesherTest, QuadTexturesAreInsetAndFacesWindClockwiseFromOutside) {
    put(40, 20, 40, Blocks::GLOWSTONE);  // tile 45: column 13, row 2
    build();
    const MeshHolder& holder = mesher.opaque_nodes[column_of({40, 20, 40})];
    const MeshData& mesh = *holder.mesh;
    ASSERT_EQ(mesh.tiled.size(), 24u);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty()) << "every tiled mesh shares one index list";
    // Stored coordinates count tile repeats, not places in the atlas, so a face of one cell runs
    // from 0 to 1 whatever its tile is.
    const std::uint8_t uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(mesh.tiled[k].tile(), 45);
        EXPECT_EQ(mesh.tiled[k].uv[0], uv[k][0]);
        EXPECT_EQ(mesh.tiled[k].uv[1], uv[k][1]);
    }
    const Quad first = quads_of(holder)[0];
    EXPECT_NEAR(first.uv[0].x, (208 + 0.2f) / 256, 1e-6f);  // the bottom-left of the inset tile
    EXPECT_NEAR(first.uv[0].y, (48 - 0.2f) / 256, 1e-6f);
    // The shared list draws (A, C, B) and (A, D, C): clockwise seen from outside is the front,
    // so the corners must run counter-clockwise from outside.
    for (const Quad& q : quads_of(holder)) {
        // For the top face the edges from A are (1, 0, 0) and (0, 0, −1), whose cross product is
        // (0, 1, 0), pointing out. If two corners changed places it would point inward, and
        // back-face culling would drop the face.
        const glm::vec3 outward = glm::normalize(glm::cross(q.p[1] - q.p[0], q.p[3] - q.p[0]));
        EXPECT_TRUE(near(outward, q.n));
    }
}

// ---- merging ----------------------------------------------------------------------------

TEST_F(ChunkMesherTest, LikeFacesMergeIntoOneQuadWithTheTileRepeated) {
    // A stone slab over a whole column, two cells thick, with nothing around it.
    for (int z = 16; z < 32; ++z)
        for (int x = 32; x < 48; ++x)
            for (int y = 10; y <= 11; ++y) put(x, y, z, Blocks::STONE);
    build();
    const MeshHolder& holder = mesher.opaque_nodes[column_of({40, 10, 20})];
    EXPECT_EQ(stored_quads(holder), 6u) << "one quad per side of the slab";
    // Top and bottom give 256 faces each and the four sides 32 each, 640 in all. The stored count
    // shows that merging happened; this one shows that it lost no cell and covered none twice.
    EXPECT_EQ(quads_of(holder).size(), 2u * 16 * 16 + 4u * 16 * 2) << "every cell face still drawn";
    for (const TiledVertex& v : holder.mesh->tiled) {
        if (v.face() == 0) {
            EXPECT_TRUE(v.uv[0] == 0 || v.uv[0] == 16);  // the top repeats 16 × 16
        }
        if (v.face() == 2) {
            EXPECT_TRUE(v.uv[1] == 0 || v.uv[1] == 2);  // a side 16 × 2
        }
    }
}

TEST_F(ChunkMesherTest, FacesThatLookDifferentStayApart) {
    struct Case {
        const char* what;
        std::function<void()> build;
        // Merging needs the same tile and the same colour. Cobblestone at x = 42 splits the row
        // into 40–41, 42 and 43; the block at (41, 21, 41) darkens only the top at 41, leaving 40,
        // 41 and 42–43; grass tints change from cell to cell, so none merge.
        std::size_t top_quads;  // of the row of tops at y 20 over x 40 … 43
    };
    const Case cases[] = {
        {"four stone tops", [] {}, 1},
        {"a different block in the row", [this] { put(42, 20, 40, Blocks::COBBLESTONE); }, 3},
        {"a block shading one top", [this] { put(41, 21, 41, Blocks::STONE); }, 3},
        {"grass tops take their own tint",
         [this] {
             for (int x = 40; x <= 43; ++x) put(x, 20, 40, Blocks::GRASS);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        for (int x = 40; x <= 43; ++x) put(x, 20, 40, Blocks::STONE);
        // Makes the case's own change to the stone row; the build() after it is the fixture's and
        // does the meshing.
        c.build();
        build();
        std::size_t tops = 0;
        const MeshHolder& holder = mesher.opaque_nodes[column_of({40, 20, 40})];
        // Reads the stored corners four at a time, because quads_of() would cut merged quads apart
        // again and always find four tops.
        for (std::size_t i = 0; i < holder.mesh->tiled.size(); i += 4) {
            const TiledVertex& v = holder.mesh->tiled[i];
            const glm::vec3 p = position_of(*holder.mesh, v);
            // The height leaves out the top of the shading block, which lies at 22. The first
            // corner of a top lies on its +z edge, here z = 41, so the upper bound has to be
            // included. Whole-number positions make the exact comparison of y work.
            tops += v.face() == 0 && p.y == 21.0f && p.z >= 40.0f && p.z <= 41.0f;
        }
        EXPECT_EQ(tops, c.top_quads);
    }
}

// ---- the grid's edges -------------------------------------------------------------------

TEST_F(ChunkMesherTest, OutsideTheGridReadsAsAir) {
    struct Case {
        glm::ivec3 cell;
        std::vector<glm::vec3> drawn;
    };
    // Cell (0, 47, 0) touches the grid's edge on −x, −z and above, and shows its faces there as it
    // would toward air. The floor is the one exception: a block at y = 0 gets no bottom.
    const Case cases[] = {
        {{0, 47, 0}, {UP, DOWN, POS_Z, NEG_Z, POS_X, NEG_X}},
        {{127, 0, 127}, {UP, POS_Z, NEG_Z, POS_X, NEG_X}},  // no bottom at the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.x);
        put(c.cell.x, c.cell.y, c.cell.z, Blocks::STONE);
        build();
        EXPECT_EQ(quads_of(mesher.opaque_nodes[column_of(c.cell)]).size(), c.drawn.size());
        for (const glm::vec3& n : c.drawn) EXPECT_TRUE(face(Part::OPAQUE, c.cell, n));
    }
}

TEST_F(ChunkMesherTest, NeighbourColumnsHideSharedFaces) {
    put(15, 20, 40, Blocks::STONE);  // column 2 × 8 + 0
    put(16, 20, 40, Blocks::STONE);  // column 2 × 8 + 1
    build();
    EXPECT_FALSE(face(Part::OPAQUE, {15, 20, 40}, POS_X));
    EXPECT_FALSE(face(Part::OPAQUE, {16, 20, 40}, NEG_X));
    // Six faces less the shared one. A mesher that looked no further than its own column would
    // take the other stone for air and give six in each.
    EXPECT_EQ(quads_of(mesher.opaque_nodes[16]).size(), 5u);
    EXPECT_EQ(quads_of(mesher.opaque_nodes[17]).size(), 5u);
}

TEST_F(ChunkMesherTest, CellValuesThatAreNoBlockDrawNothing) {
    const int values[] = {72, 99, Blocks::DOOR_ITEM, Blocks::HIM_STAFF_ITEM, 255};
    for (int i = 0; i < 5; ++i) world.set_raw(40 + 2 * i, 20, 40, values[i]);
    build();
    const int column = column_of({40, 20, 40});
    EXPECT_EQ(mesher.opaque_nodes[column].mesh, nullptr);
    EXPECT_EQ(mesher.plant_nodes[column].mesh, nullptr);
    EXPECT_EQ(mesher.trans_nodes[column].mesh, nullptr);
}

// Every block beside every other, up to the world's edges: each mesh must be whole quads with
// every corner inside its own column.
TEST_F(ChunkMesherTest, RandomGridGivesWellFormedMeshes) {
    // A fixed seed gives the same grid on each run, so a failure can be repeated.
    Rng rng(7);
    for (int y = 0; y < WorldData::H; ++y)
        for (int z = 0; z < 40; ++z)
            for (int x = 0; x < 40; ++x)
                if (rng.randi_range(0, 2) > 0)
                    world.set_raw(x, y, z, rng.randi_range(1, Blocks::GRID_BLOCK_COUNT - 1));
    // These cells were written raw, so the whole world is marked before the build.
    world.mark_all_dirty();
    build();
    int meshes = 0;
    for (int column = 0; column < ChunkMesher::COLUMNS; ++column) {
        const glm::vec3 lo((column % 8) * 16.0f, 0, (column / 8) * 16.0f);
        const glm::vec3 hi = lo + glm::vec3(16, WorldData::H, 16);
        for (Part part : {Part::OPAQUE, Part::PLANT, Part::TRANS}) {
            const MeshHolder& h = holder(part, column);
            if (!h.mesh) continue;
            ++meshes;
            const MeshData& mesh = *h.mesh;
            ASSERT_EQ(mesh.tiled.size() % 4, 0u);
            // The opaque mesh holds cubes only, one-sided, their quads a facing at a time.
            ASSERT_EQ(mesh.by_facing, part == Part::OPAQUE);
            // Runs through the facings in drawing order. Each must start where the last one ended,
            // and the last must end at the mesh's final quad, so no quad is skipped or drawn under
            // two facings. facing_start counts quads, hence the factor of four for corners.
            std::size_t next = 0;
            for (int f : MeshData::FACING_ORDER) {
                if (part != Part::OPAQUE) break;
                ASSERT_EQ(mesh.facing_start[f], next) << "facing " << f;
                next = mesh.facing_end(f);
                for (std::size_t v = 4 * mesh.facing_start[f]; v < 4 * next; ++v)
                    ASSERT_EQ(mesh.tiled[v].face(), f) << "quad " << v / 4;
            }
            if (part == Part::OPAQUE) {
                ASSERT_EQ(next, mesh.tiled.size() / 4);
            }
            for (const TiledVertex& v : mesh.tiled) {
                // The field has room for values up to 7, but FACE_NORMALS has six entries, so this
                // bound also keeps lookups by face inside the table.
                ASSERT_LT(v.face(), 6);
                // Both limits are inclusive: a corner on the far side of a column lies at exactly
                // 16 from its start, on the plane it shares with the next column.
                const glm::vec3 p = position_of(mesh, v);
                ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, lo - EPS)) &&
                            glm::all(glm::lessThanEqual(p, hi + EPS)))
                    << "column " << column;
            }
        }
    }
    EXPECT_EQ(meshes, 9 * 3);  // the 3 × 3 columns under the filled corner, each with all three
}

// ---- rebuilding and committing ----------------------------------------------------------

class RebuildTest : public ChunkMesherTest {
  protected:
    // A block in every column, so every build replaces each column's opaque mesh.
    void SetUp() override {
        // Must come first: it connects the mesher to the world before any block is written. The
        // marking at the end makes sure the raw writes are seen by the first build.
        ChunkMesherTest::SetUp();
        for (int cz = 0; cz < WorldData::CHUNKS; ++cz)
            for (int cx = 0; cx < WorldData::CHUNKS; ++cx)
                world.set_raw(cx * WorldData::CHUNK + 3, 5, cz * WorldData::CHUNK + 7,
                              Blocks::STONE);
        world.mark_all_dirty();
    }
    // Lists, in ascending order, the columns whose opaque holder changed since `before`. It shows
    // which columns were built, not the order they were built in; the small budgets in the tests
    // are what reveal the order.
    std::vector<int> built_since(const std::array<std::uint32_t, ChunkMesher::COLUMNS>& before) {
        std::vector<int> built;
        for (int i = 0; i < ChunkMesher::COLUMNS; ++i)
            if (mesher.opaque_nodes[i].revision != before[i]) built.push_back(i);
        return built;
    }
    std::array<std::uint32_t, ChunkMesher::COLUMNS> revisions() const {
        std::array<std::uint32_t, ChunkMesher::COLUMNS> r{};
        for (int i = 0; i < ChunkMesher::COLUMNS; ++i) r[i] = mesher.opaque_nodes[i].revision;
        return r;
    }
};

TEST_F(RebuildTest, SetupMarksEverythingAndBuildsNothing) {
    // The flags are cleared first so that the ones found afterwards can only come from this
    // setup() call.
    world.dirty_chunks.fill(false);
    mesher.setup(&world, &atlas);
    for (bool d : world.dirty_chunks) EXPECT_TRUE(d);
    for (const MeshHolder& h : mesher.opaque_nodes) EXPECT_EQ(h.mesh, nullptr);
}

TEST_F(RebuildTest, LowIndicesFirstWithinTheBudget) {
    auto before = revisions();
    EXPECT_EQ(mesher.rebuild_dirty(), 6);
    EXPECT_EQ(built_since(before), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < ChunkMesher::COLUMNS; ++i) EXPECT_EQ(world.dirty_chunks[i], i >= 6) << i;

    // A column marked again after it was built waits behind nothing but lower dirty columns.
    world.mark_chunk(1, 0);
    before = revisions();
    // Column 1 is dirty again along with 6 to 63. A budget of two takes 1 and then 6, so the scan
    // starts from the lowest index each time and does not go on from where the last call stopped.
    EXPECT_EQ(mesher.rebuild_dirty(2), 2);
    EXPECT_EQ(built_since(before), (std::vector<int>{1, 6}));

    before = revisions();
    EXPECT_EQ(mesher.rebuild_dirty(0), 0);
    EXPECT_TRUE(built_since(before).empty());

    // Seven different columns are clean by now, 0 to 5 and 6; column 1 was built twice but counts
    // once. That leaves 64 − 7 = 57, and a budget above that simply runs out of work.
    EXPECT_EQ(mesher.rebuild_dirty(100), ChunkMesher::COLUMNS - 7);
    for (bool d : world.dirty_chunks) EXPECT_FALSE(d);
    EXPECT_EQ(mesher.rebuild_dirty(), 0);
}

TEST_F(RebuildTest, SetWorldBuildsEveryColumnAtOnce) {
    WorldData other;
    other.set_raw(100, 30, 100, Blocks::GLASS);
    // With no flag set, only set_world() itself can bring about the build, so a world that arrives
    // clean must still be meshed in full.
    other.dirty_chunks.fill(false);
    // Gives every opaque holder a mesh, so the null checks below prove that the old world's meshes
    // were dropped and not just never made.
    build();  // the first world is showing
    mesher.set_world(&other);
    EXPECT_EQ(mesher.world, &other);
    for (bool d : other.dirty_chunks) EXPECT_FALSE(d);
    for (const MeshHolder& h : mesher.opaque_nodes) EXPECT_EQ(h.mesh, nullptr);
    EXPECT_NE(mesher.trans_nodes[column_of({100, 30, 100})].mesh, nullptr);
}

// A column rebuilt as a child builds in it keeps its mesh in whole steps of storage, so the
// piece of heap an old mesh leaves fits the next one of about its size.
TEST_F(RebuildTest, ARebuiltColumnKeepsItsMeshInWholeSteps) {
    const int column = column_of({20, 5, 20});
    std::size_t last_size = 0;
    // Walks an 8 × 8 grid in steps of two cells, then starts a second layer two higher: cube 0
    // stands at (16, 10, 16), cube 9 at (18, 10, 18), cube 64 at (16, 12, 16). With the fixture's
    // own stone that makes 101 cubes × 24 = 2424 corners at the end.
    for (int placed = 0; placed < 100; ++placed) {
        // Lone cubes, so no faces merge: six quads more each time.
        put(16 + placed % 8 * 2, 10 + placed / 64 * 2, 16 + placed / 8 % 8 * 2, Blocks::STONE);
        world.mark_chunk_at(20, 20);
        build();
        const MeshHolder& h = mesher.opaque_nodes[column];
        ASSERT_NE(h.mesh, nullptr);
        const std::vector<TiledVertex>& corners = h.mesh->tiled;
        // Together the two checks say that the capacity is the size rounded up to the next whole
        // step: a multiple of MESH_STEP with less than one step unused.
        EXPECT_EQ(corners.capacity() % ChunkMesher::MESH_STEP, 0u) << corners.size();
        EXPECT_LT(corners.capacity() - corners.size(), ChunkMesher::MESH_STEP);
        last_size = corners.size();
    }
    EXPECT_GT(last_size, ChunkMesher::MESH_STEP);  // the column has grown over several steps
}

// A column rebuilt at the same size takes over its last mesh's storage, a new mesh all the same
// (the renderer uploads again); a mesh someone else still holds is never touched, and a
// column that outgrows its storage gets new storage.
TEST_F(RebuildTest, ARebuiltColumnHandsItsStorageOnOnlyWhenNoOneElseHoldsIt) {
    const int column = column_of({20, 5, 20});
    // A reference to the holder, which stays in place while its mesh is replaced, so `h` shows the
    // newest mesh after each rebuild. It does not keep a mesh alive, which matters for the reuse
    // checked below.
    const MeshHolder& h = mesher.opaque_nodes[column];
    auto rebuild = [&] {
        world.mark_chunk_at(20, 20);
        build();
        EXPECT_NE(h.mesh, nullptr);
    };
    rebuild();
    // A true copy of the corners. Holding the mesh itself would make the test a second owner and
    // stop the storage from being handed on.
    const std::vector<TiledVertex> first = h.mesh->tiled;

    const TiledVertex* storage = h.mesh->tiled.data();
    std::uint32_t revision = h.revision;
    rebuild();
    EXPECT_EQ(h.mesh->tiled.data(), storage);
    EXPECT_TRUE(same_corners(h.mesh->tiled, first));
    // The storage's address is unchanged, so the revision is the only sign that the contents were
    // rebuilt; whoever caches the mesh has to go by it and not by the pointer.
    EXPECT_GT(h.revision, revision);

    // A frame being drawn still holds the mesh: the rebuild leaves it as it was.
    const std::shared_ptr<const MeshData> drawn = h.mesh;
    // The fixture's stone in this column stands at (19, 5, 23), so the gold is a second cube and
    // adds 24 corners. The new mesh therefore has to differ from the first.
    put(20, 5, 20, Blocks::GOLD);
    rebuild();
    EXPECT_NE(h.mesh, drawn);
    EXPECT_NE(h.mesh->tiled.data(), drawn->tiled.data());
    EXPECT_TRUE(same_corners(drawn->tiled, first));
    EXPECT_FALSE(same_corners(h.mesh->tiled, first));

    // Lone cubes, six quads each, until the column needs a step more storage.
    const std::size_t room = h.mesh->tiled.capacity();
    // Each cube adds 24 corners until the size passes `room`, the capacity at the start. Six cubes
    // go in a row from x = 17 to 27, then z moves on by two; 48 cubes fit before z leaves the
    // column at 33, and further ones would no longer make this mesh grow.
    for (int placed = 0; h.mesh->tiled.size() <= room; ++placed) {
        put(17 + placed % 6 * 2, 12, 17 + placed / 6 * 2, Blocks::STONE);
        rebuild();
    }
    EXPECT_EQ(h.mesh->tiled.capacity() % ChunkMesher::MESH_STEP, 0u);
    EXPECT_GT(h.mesh->tiled.capacity(), room);
}

TEST_F(ChunkMesherTest, EmptiedColumnClearsItsHolders) {
    // One block for each of the three meshes, two cells apart so that none touches another, and
    // all in column 18.
    const glm::ivec3 cells[] = {{40, 20, 40}, {42, 20, 40}, {44, 20, 40}};
    const int ids[] = {Blocks::STONE, Blocks::FLOWER_Y, Blocks::WATER};
    for (int i = 0; i < 3; ++i) put(cells[i].x, cells[i].y, cells[i].z, ids[i]);
    build();
    const int column = column_of(cells[0]);
    const MeshHolder* holders[] = {&mesher.opaque_nodes[column], &mesher.plant_nodes[column],
                                   &mesher.trans_nodes[column]};
    std::uint32_t before[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(holders[i]->mesh, nullptr);
        before[i] = holders[i]->revision;
    }
    for (const auto& c : cells) world.set_block(c.x, c.y, c.z, Blocks::AIR);  // marks the column
    build();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(holders[i]->mesh, nullptr);
        // The revision must go up even though there is no new mesh, since a reader that compares
        // revisions would otherwise go on drawing the old one.
        EXPECT_GT(holders[i]->revision, before[i]) << "the renderer must drop its copy";
    }
}

TEST_F(ChunkMesherTest, MaterialsAndHolders) {
    struct Case {
        const MaterialRef& material;
        Material::Transparency transparency;
        bool cull_back;
        float roughness, metallic;
        bool shadow;
    };
    // Only the opaque mesh is culled from behind and casts shadows. Plants are cut out by alpha,
    // with the limit checked below, while water and portals are blended.
    const Case cases[] = {
        {mesher.opaque_material, Material::Transparency::None, true, 0.88f, 0.04f, true},
        {mesher.plant_material, Material::Transparency::AlphaCut, false, 0.9f, 0.0f, false},
        {mesher.water_material, Material::Transparency::AlphaBlend, false, 0.14f, 0.25f, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.material, nullptr);
        EXPECT_EQ(c.material->transparency, c.transparency);
        EXPECT_EQ(c.material->cull_back, c.cull_back);
        EXPECT_FLOAT_EQ(c.material->roughness, c.roughness);
        EXPECT_FLOAT_EQ(c.material->metallic, c.metallic);
        EXPECT_EQ(c.material->casts_shadow, c.shadow);
        EXPECT_EQ(c.material->texture, atlas.texture);
    }
    EXPECT_FLOAT_EQ(mesher.plant_material->alpha_cut, 0.45f);

    // Column 29, row 3 and place 5. The two differ so that swapping x and z would show: the centre
    // must be (88, 24, 56), with y at half the world's height of 48.
    const int column = 3 * 8 + 5;
    for (const MeshHolder* h :
         {&mesher.opaque_nodes[column], &mesher.plant_nodes[column], &mesher.trans_nodes[column]}) {
        EXPECT_FLOAT_EQ(h->center[0], 5 * 16 + 8);
        EXPECT_FLOAT_EQ(h->center[1], 24);
        EXPECT_FLOAT_EQ(h->center[2], 3 * 16 + 8);
    }
    EXPECT_EQ(mesher.opaque_nodes[column].material, mesher.opaque_material);
    EXPECT_EQ(mesher.plant_nodes[column].material, mesher.plant_material);
    EXPECT_EQ(mesher.trans_nodes[column].material, mesher.water_material);
}

}  // namespace
