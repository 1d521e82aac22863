#include "reference_mesher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>

#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

// ---- the column copy --------------------------------------------------------------------

// A column is copied out of the grid with a one-cell rim on every side, so neighbour reads never
// leave the copy; cells outside the grid read as air. Row r of the copy is layer r / PAD_Z,
// depth r % PAD_Z.
constexpr int PAD_X = WorldData::CHUNK + 2, PAD_Z = WorldData::CHUNK + 2, PAD_Y = WorldData::H + 2;
constexpr int STEP_Z = PAD_X, STEP_Y = PAD_X * PAD_Z;
constexpr int PADDED_CELLS = STEP_Y * PAD_Y;
constexpr int PADDED_ROWS = PAD_Z * PAD_Y;
constexpr std::uint32_t ROW_BITS = (1u << PAD_X) - 1;
constexpr std::uint32_t CORE_BITS = ROW_BITS & ~1u & ~(1u << (PAD_X - 1));

// A shown cell is remembered as its place in the copy and, for cubes, its visible faces.
constexpr int AT_BITS = 14;
static_assert(PADDED_CELLS <= 1 << AT_BITS);

enum Part { OPAQUE_PART, PLANT_PART, TRANS_PART };

// ---- what each cell value looks like ----------------------------------------------------

using Shape = BlockShape;

constexpr int PLANT_QUADS = 4, PANE_QUADS = 2, FLAT_QUADS = 1;

// A tile's texture rectangle, inset by a fifth of a pixel so nearest sampling never bleeds into
// the neighbouring tiles. The vertical axis runs down the image.
struct TileUv {
    float left = 0, right = 0, top = 0, bottom = 0;

    static TileUv of(int tile) {
        constexpr float INSET = 0.2f, PIXEL = 1.0f / TextureAtlas::SIZE;
        const auto x = static_cast<float>(TextureAtlas::tile_x(tile));
        const auto y = static_cast<float>(TextureAtlas::tile_y(tile));
        return {(x + INSET) * PIXEL, (x + TextureAtlas::TILE - INSET) * PIXEL, (y + INSET) * PIXEL,
                (y + TextureAtlas::TILE - INSET) * PIXEL};
    }
};

enum FaceIndex { TOP, BOTTOM, POS_Z, NEG_Z, POS_X, NEG_X, FACE_COUNT };

// Everything the mesher needs to know about one cell value, worked out once so the column scan
// never calls into the block table.
struct BlockLook {
    Shape shape = Shape::NONE;
    Part part = OPAQUE_PART;
    bool opaque = false;
    bool self_cull = false;  // no face toward the same block: water, lava, glass
    bool low_top = false;    // the top sinks below the cell edge under open air: water, lava
    bool grass = false;
    TileUv top, side, bottom;
    float top_shade = 0.9f;            // glow × the top's own dimming (none for glowing blocks)
    glm::vec3 shade[FACE_COUNT] = {};  // cubes: bottom and side colours, glow included
    int frame = -1;                    // portals: the block their frame is built from
    glm::vec3 tint{1.0f};              // plates and portals
};

constexpr int CELL_VALUES = 256;

constexpr float BOTTOM_SHADE = 0.65f;
constexpr glm::vec3 SIDE_SHADE[4] = {
    {0.92f, 0.91f, 0.89f}, {0.82f, 0.84f, 0.88f}, {0.96f, 0.95f, 0.91f}, {0.85f, 0.86f, 0.90f}};

// Only blocks 1–71 can stand in a cell; any other value there is read as air.
const BlockDef& def_in_cell(int id) {
    return Blocks::get_def(id > 0 && id < Blocks::GRID_BLOCK_COUNT ? id : Blocks::AIR);
}

Part part_of(const BlockDef& def) {
    switch (def.shape) {
        case Shape::PLANT:
        case Shape::PLATE:
            return PLANT_PART;
        case Shape::END_PORTAL:
        case Shape::PANE:
            return TRANS_PART;
        default:
            return def.blended ? TRANS_PART : OPAQUE_PART;
    }
}

BlockLook look_of(int id) {
    BlockLook look;
    const BlockDef& def = def_in_cell(id);
    look.shape = def.shape;
    if (look.shape == Shape::NONE) return look;
    look.part = part_of(def);
    look.opaque = def.opaque;
    look.self_cull = def.joins_own_kind();
    look.low_top = def.liquid;
    look.grass = id == Blocks::GRASS;
    look.top = TileUv::of(def.top);
    look.side = TileUv::of(def.side);
    look.bottom = TileUv::of(def.bottom);
    look.top_shade = def.glow * (def.emissive() ? 1.0f : 0.9f);
    look.shade[BOTTOM] = glm::vec3(BOTTOM_SHADE * def.glow);
    for (int f = POS_Z; f <= NEG_X; ++f) look.shade[f] = SIDE_SHADE[f - POS_Z] * def.glow;
    look.frame = def.frame;
    look.tint = {def.tint.r, def.tint.g, def.tint.b};
    return look;
}

std::array<BlockLook, CELL_VALUES> make_looks() {
    std::array<BlockLook, CELL_VALUES> looks;
    for (int id = 0; id < CELL_VALUES; ++id) looks[id] = look_of(id);
    return looks;
}

const std::array<BlockLook, CELL_VALUES> LOOKS = make_looks();

// The few bits the scan tests for every cell, packed into one small table that stays in cache.
enum : std::uint8_t { F_OPAQUE = 1, F_SELF_CULL = 2, F_DRAWN = 4, F_LOW_TOP = 8 };

std::array<std::uint8_t, CELL_VALUES> make_flags() {
    std::array<std::uint8_t, CELL_VALUES> flags{};
    for (int id = 0; id < CELL_VALUES; ++id) {
        const BlockLook& look = LOOKS[id];
        flags[id] = (look.opaque ? F_OPAQUE : 0) | (look.self_cull ? F_SELF_CULL : 0) |
                    (look.shape != Shape::NONE ? F_DRAWN : 0) | (look.low_top ? F_LOW_TOP : 0);
    }
    return flags;
}

const std::array<std::uint8_t, CELL_VALUES> FLAGS = make_flags();

int opaque(std::uint8_t id) {
    return FLAGS[id] & F_OPAQUE;
}

// ---- scanning rows ----------------------------------------------------------------------

bool any_block(const std::uint8_t* row) {
    std::uint64_t half[2];
    std::memcpy(half, row, sizeof half);
    return (half[0] | half[1]) != 0;
}

// Rows of a single block, solid rock or open sky, are most of a column.
bool uniform_row(const std::uint8_t* row) {
    static_assert(PAD_X == 18, "a row is read as two words and a pair");
    const std::uint64_t same = row[0] * 0x0101010101010101ull;
    std::uint64_t words[2];
    std::uint16_t tail;
    std::memcpy(words, row, sizeof words);
    std::memcpy(&tail, row + 16, sizeof tail);
    return words[0] == same && words[1] == same && tail == static_cast<std::uint16_t>(same);
}

// The flags of one padded row, one byte per cell, turned into one bit per cell eight cells at
// a time: each byte's 0/1 is moved into place by a single multiply.
struct RowFlags {
    static constexpr int WORDS = 3;
    std::uint64_t words[WORDS] = {};

    explicit RowFlags(const std::uint8_t* row) {
        for (int px = 0; px < PAD_X; ++px)
            words[px / 8] |= std::uint64_t{FLAGS[row[px]]} << (8 * (px % 8));
    }

    std::uint32_t bits(std::uint8_t flag) const {
        constexpr std::uint64_t LOW_BITS = 0x0101010101010101ull, GATHER = 0x0102040810204080ull;
        const int shift = std::countr_zero(flag);
        std::uint32_t out = 0;
        for (int w = 0; w < WORDS; ++w) {
            const std::uint64_t ones = (words[w] >> shift) & LOW_BITS;
            out |= static_cast<std::uint32_t>((ones * GATHER) >> 56) << (8 * w);
        }
        return out;
    }
};

bool shows_toward(int id, int nb, bool nb_hides) {
    return !nb_hides && !(nb == id && (FLAGS[id] & F_SELF_CULL));
}

// Lava under open air sinks its top below the cell edge, so it hides its neighbours' sides only
// up to there: their faces toward it are drawn, or the strip above the lava would show the sky.
bool hides_sideways(const std::uint8_t* nb) {
    const std::uint8_t flags = FLAGS[*nb];
    return (flags & F_OPAQUE) && !((flags & F_LOW_TOP) && !(FLAGS[nb[STEP_Y]] & F_DRAWN));
}

bool vis_vertical(int id, const std::uint8_t* nb) {
    return shows_toward(id, *nb, FLAGS[*nb] & F_OPAQUE);
}

bool vis_sideways(int id, const std::uint8_t* nb) {
    return shows_toward(id, *nb, hides_sideways(nb));
}

// Bit f is set when face f shows; the floor of the world never shows its bottom.
int visible_faces(const std::uint8_t* cell, int y) {
    const int id = *cell;
    return vis_vertical(id, cell + STEP_Y) << TOP |
           (y > 0 && vis_vertical(id, cell - STEP_Y)) << BOTTOM |
           vis_sideways(id, cell + STEP_Z) << POS_Z | vis_sideways(id, cell - STEP_Z) << NEG_Z |
           vis_sideways(id, cell + 1) << POS_X | vis_sideways(id, cell - 1) << NEG_X;
}

// How many faces a visible-face mask holds, looked up since not every target counts bits in one
// instruction.
constexpr auto FACES_SHOWN = [] {
    std::array<std::uint8_t, 1 << FACE_COUNT> counts{};
    for (unsigned mask = 0; mask < counts.size(); ++mask) counts[mask] = std::popcount(mask);
    return counts;
}();

int quads_of(const BlockLook& look, int faces) {
    switch (look.shape) {
        case Shape::CUBE:
            return FACES_SHOWN[faces];
        case Shape::PLANT:
            return PLANT_QUADS;
        case Shape::PANE:
            return PANE_QUADS;
        case Shape::PLATE:
        case Shape::END_PORTAL:
            return FLAT_QUADS;
        case Shape::NONE:
            return 0;
    }
    return 0;
}

// ---- writing quads ----------------------------------------------------------------------

// One face of the unit cube: corners A, B, C, D counter-clockwise seen from outside, so the
// tile's bottom edge runs A–B and its top edge D–C.
struct Face {
    glm::vec3 corner[4];
    glm::vec3 normal;
};

constexpr Face FACES[FACE_COUNT] = {
    {{{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 0}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, -1, 0}},
    {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {0, 0, 1}},
    {{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 0, -1}},
    {{{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, {1, 0, 0}},
    {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {-1, 0, 0}},
};

constexpr float LOW_TOP = 0.88f;
constexpr float AO_STEP = 0.08f;
constexpr float PANE_INSET = 0.38f;
constexpr float PLANT_LO = 0.15f, PLANT_HI = 0.85f, PLANT_HEIGHT = 0.92f;

// The tile's bottom-left lands on A and its top row along D–C, so side tiles stand upright.
void make_quad(MeshVertex* out, const glm::vec3 (&q)[4], const glm::vec3& n, const TileUv& uv,
               const glm::vec3& c) {
    const float u[4] = {uv.left, uv.right, uv.right, uv.left};
    const float v[4] = {uv.bottom, uv.bottom, uv.top, uv.top};
    for (int i = 0; i < 4; ++i) {
        out[i] = {{q[i].x, q[i].y, q[i].z}, {n.x, n.y, n.z}, {u[i], v[i]}, {c.x, c.y, c.z}};
    }
}

// Each cube's six faces laid out once on the unit cube with their tiles and shades, so a face
// is written by moving a ready quad to its cell. Tops get their light per cell.
struct CubeFaces {
    MeshVertex corners[FACE_COUNT][4];
};

std::vector<CubeFaces> make_cube_faces() {
    std::vector<CubeFaces> cubes(Blocks::GRID_BLOCK_COUNT);
    for (int id = 0; id < Blocks::GRID_BLOCK_COUNT; ++id) {
        const BlockLook& look = LOOKS[id];
        if (look.shape != Shape::CUBE) continue;
        for (int f = 0; f < FACE_COUNT; ++f) {
            const TileUv& uv = f == TOP ? look.top : f == BOTTOM ? look.bottom : look.side;
            make_quad(cubes[id].corners[f], FACES[f].corner, FACES[f].normal, uv, look.shade[f]);
        }
    }
    return cubes;
}

const std::vector<CubeFaces> CUBE_FACES = make_cube_faces();

// Writes quads into storage sized for them beforehand, with no checks per vertex.
struct QuadWriter {
    MeshVertex* at = nullptr;

    void quad(const glm::vec3 (&q)[4], const glm::vec3& n, const TileUv& uv, const glm::vec3& c) {
        make_quad(at, q, n, uv, c);
        at += 4;
    }

    // A cube face stretched over the box origin … origin + size.
    void face(FaceIndex f, const glm::vec3& origin, const glm::vec3& size, const TileUv& uv,
              const glm::vec3& colour) {
        const Face& face = FACES[f];
        glm::vec3 q[4];
        for (int i = 0; i < 4; ++i) q[i] = origin + face.corner[i] * size;
        quad(q, face.normal, uv, colour);
    }

    // A ready unit-cube face moved to the cell at `at`.
    void cube_face(const MeshVertex (&unit)[4], const glm::vec3& cell) {
        for (const MeshVertex& u : unit) {
            *at++ = {{u.pos[0] + cell.x, u.pos[1] + cell.y, u.pos[2] + cell.z},
                     {u.nor[0], u.nor[1], u.nor[2]},
                     {u.uv[0], u.uv[1]},
                     {u.col[0], u.col[1], u.col[2]}};
        }
    }
};

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Grass tops sway in brightness over the land and warm up toward the desert in the south-east.
// The factors depend on the place only, so they are worked out once for the whole grid.
const std::vector<glm::vec3>& grass_tints() {
    static const std::vector<glm::vec3> tints = [] {
        std::vector<glm::vec3> out(WorldData::W * WorldData::W);
        for (int z = 0; z < WorldData::W; ++z) {
            for (int x = 0; x < WorldData::W; ++x) {
                const auto fx = static_cast<float>(x), fz = static_cast<float>(z);
                const float m = 0.94f + 0.09f * std::sin(0.14f * fx + 0.17f * fz);
                const float warm = glm::clamp((fx + fz - 115.0f) / 55.0f, 0.0f, 1.0f);
                const float lush = 0.5f + 0.5f * std::sin(0.08f * fx - 0.09f * fz);
                out[z * WorldData::W + x] =
                    m * glm::vec3(lerp(0.95f, 1.1f, warm) * lerp(0.97f, 1.03f, lush),
                                  lerp(1.03f, 0.97f, warm), lerp(0.96f, 0.83f, warm));
            }
        }
        return out;
    }();
    return tints;
}

// The top's light: one ambient-occlusion value for the whole face from the opaque blocks around
// the cell above, then the grass tint where it grows.
glm::vec3 top_colour(const BlockLook& look, const std::uint8_t* above, int x, int z) {
    const int shade_count =
        opaque(above[-1]) + opaque(above[1]) + opaque(above[-STEP_Z]) + opaque(above[STEP_Z]);
    const float v = (1.0f - AO_STEP * static_cast<float>(shade_count)) * look.top_shade;
    return look.grass ? v * grass_tints()[z * WorldData::W + x] : glm::vec3(v);
}

void write_cube(QuadWriter& out, const BlockLook& look, const std::uint8_t* cell, int x, int y,
                int z, int faces) {
    const CubeFaces& cube = CUBE_FACES[*cell];
    const glm::vec3 at(x, y, z);
    if (faces & (1 << TOP)) {
        const std::uint8_t* above = cell + STEP_Y;
        const bool low = look.low_top && LOOKS[*above].shape == Shape::NONE;
        const glm::vec3 colour = top_colour(look, above, x, z);
        MeshVertex top[4];
        std::memcpy(top, cube.corners[TOP], sizeof top);
        for (MeshVertex& v : top) {
            v.pos[1] = low ? LOW_TOP : 1.0f;
            v.col[0] = colour.r;
            v.col[1] = colour.g;
            v.col[2] = colour.b;
        }
        out.cube_face(top, at);
    }
    for (int f = BOTTOM; f < FACE_COUNT; ++f) {
        if (faces & (1 << f)) out.cube_face(cube.corners[f], at);
    }
}

// Two diagonal planes, each drawn from both sides; the normal points up so plants are lit
// like the ground they stand on.
void write_plant(QuadWriter& out, const BlockLook& look, int x, int y, int z) {
    const glm::vec3 up(0, 1, 0), white(1.0f);
    const auto y0 = static_cast<float>(y), y1 = y0 + PLANT_HEIGHT;
    const float lo_x = x + PLANT_LO, hi_x = x + PLANT_HI, lo_z = z + PLANT_LO, hi_z = z + PLANT_HI;
    const glm::vec2 diagonals[2][2] = {{{lo_x, lo_z}, {hi_x, hi_z}}, {{hi_x, lo_z}, {lo_x, hi_z}}};
    for (const auto& d : diagonals) {
        for (int flip = 0; flip < 2; ++flip) {
            const glm::vec2& p = d[flip];
            const glm::vec2& r = d[1 - flip];
            const glm::vec3 q[4] = {{p.x, y0, p.y}, {r.x, y0, r.y}, {r.x, y1, r.y}, {p.x, y1, p.y}};
            out.quad(q, up, look.top, white);
        }
    }
}

// A pane runs along x when a frame or another pane sits beside it in x, otherwise along z.
void write_pane(QuadWriter& out, const BlockLook& look, const std::uint8_t* cell, int x, int y,
                int z) {
    const int id = *cell;
    auto holds_frame = [&](int nb) {
        return nb == id || nb == look.frame || nb == Blocks::REINFORCED_DEEPSLATE;
    };
    const bool along_x = holds_frame(cell[-1]) || holds_frame(cell[1]);
    const FaceIndex front = along_x ? POS_Z : POS_X, back = along_x ? NEG_Z : NEG_X;
    const glm::vec3 at(x, y, z), unit(1.0f);
    const glm::vec3 inset = FACES[front].normal * PANE_INSET;
    out.face(front, at - inset, unit, look.top, look.tint);
    out.face(back, at + inset, unit, look.top, look.tint);
}

// Writes exactly quads_of(look, faces) quads.
void write_cell(QuadWriter& out, const BlockLook& look, const std::uint8_t* cell, int x, int y,
                int z, int faces) {
    const glm::vec3 at(x, y, z);
    switch (look.shape) {
        case Shape::CUBE:
            write_cube(out, look, cell, x, y, z, faces);
            return;
        case Shape::PLANT:
            write_plant(out, look, x, y, z);
            return;
        case Shape::PANE:
            write_pane(out, look, cell, x, y, z);
            return;
        case Shape::PLATE:
            out.face(TOP, at + glm::vec3(0.1f, 0.0f, 0.1f), {0.8f, 0.12f, 0.8f}, look.top,
                     look.tint);
            return;
        case Shape::END_PORTAL:
            out.face(TOP, at, {1.0f, 0.8f, 1.0f}, look.top, look.tint);
            return;
        case Shape::NONE:
            return;
    }
}

// Triangles (A, C, B) and (A, D, C) of every quad: clockwise seen from outside, the front
// winding, since the corners run counter-clockwise. Every mesh has the same pattern, so it is
// laid out once, as long as the largest mesh so far, and copied.
const std::uint32_t* quad_indices(std::vector<std::uint32_t>& pattern, std::size_t quads) {
    for (auto a = static_cast<std::uint32_t>(pattern.size() / 6 * 4); pattern.size() < quads * 6;
         a += 4) {
        for (std::uint32_t corner : {0u, 2u, 1u, 0u, 3u, 2u}) pattern.push_back(a + corner);
    }
    return pattern.data();
}

MaterialRef make_material(Material::Transparency transparency, bool cull_back, float roughness,
                          float metallic, bool casts_shadow, const TextureAtlas* atlas) {
    auto m = std::make_shared<Material>();
    m->transparency = transparency;
    m->cull_back = cull_back;
    m->roughness = roughness;
    m->metallic = metallic;
    m->casts_shadow = casts_shadow;
    if (atlas) m->texture = atlas->texture;
    return m;
}

}  // namespace

ReferenceMesher::ReferenceMesher()
    : _cells(PADDED_CELLS, Blocks::AIR),
      _opaque_rows(PADDED_ROWS),
      _side_rows(PADDED_ROWS),
      _drawn_rows(PADDED_ROWS) {
    constexpr float HALF_CHUNK = WorldData::CHUNK / 2.0f;
    for (int i = 0; i < COLUMNS; ++i) {
        const float cx = static_cast<float>(i % WorldData::CHUNKS) * WorldData::CHUNK + HALF_CHUNK;
        const float cz = static_cast<float>(i / WorldData::CHUNKS) * WorldData::CHUNK + HALF_CHUNK;
        for (auto* nodes : {&opaque_nodes, &plant_nodes, &trans_nodes}) {
            MeshHolder& holder = (*nodes)[i];
            holder.center[0] = cx;
            holder.center[1] = WorldData::H / 2.0f;
            holder.center[2] = cz;
        }
    }
    _shown.reserve(WorldData::CHUNK * WorldData::CHUNK * WorldData::H);
}

void ReferenceMesher::setup(WorldData* w, const TextureAtlas* a) {
    world = w;
    atlas = a;
    using T = Material::Transparency;
    opaque_material = make_material(T::None, true, 0.88f, 0.04f, true, a);
    plant_material = make_material(T::AlphaCut, false, 0.9f, 0.0f, false, a);
    plant_material->alpha_cut = 0.45f;
    water_material = make_material(T::AlphaBlend, false, 0.14f, 0.25f, false, a);
    for (int i = 0; i < COLUMNS; ++i) {
        opaque_nodes[i].material = opaque_material;
        plant_nodes[i].material = plant_material;
        trans_nodes[i].material = water_material;
    }
    if (world) world->mark_all_dirty();
}

void ReferenceMesher::set_world(WorldData* w) {
    world = w;
    if (!world) return;
    world->mark_all_dirty();
    rebuild_dirty(COLUMNS);
}

int ReferenceMesher::rebuild_dirty(int max_per_frame) {
    if (!world) return 0;
    int built = 0;
    for (int cz = 0; cz < WorldData::CHUNKS; ++cz) {
        for (int cx = 0; cx < WorldData::CHUNKS; ++cx) {
            if (built >= max_per_frame) return built;
            bool& dirty = world->dirty_chunks[cz * WorldData::CHUNKS + cx];
            if (!dirty) continue;
            // Cleared first: an edit made while this column builds marks it again for later.
            dirty = false;
            _build_column(cx, cz);
            ++built;
        }
    }
    return built;
}

// Two passes: find the cells that show something and count their quads, then write every
// mesh straight into storage of its final size, so no vertex is copied once written.
void ReferenceMesher::_build_column(int cx, int cz) {
    const int layers = _load_column(cx, cz);
    _mask_rows(layers);
    _find_shown_cells(layers);

    MeshData meshes[PARTS];
    QuadWriter out[PARTS];
    for (int p = 0; p < PARTS; ++p) {
        meshes[p].vertices.resize(static_cast<std::size_t>(_quad_counts[p]) * 4);
        out[p].at = meshes[p].vertices.data();
    }
    const int x0 = cx * WorldData::CHUNK - 1, z0 = cz * WorldData::CHUNK - 1;
    for (std::uint32_t shown : _shown) {
        const int at = static_cast<int>(shown & ((1u << AT_BITS) - 1));
        const int faces = static_cast<int>(shown >> AT_BITS);
        const std::uint8_t* cell = &_cells[at];
        const BlockLook& look = LOOKS[*cell];
        write_cell(out[look.part], look, cell, x0 + at % PAD_X, at / STEP_Y - 1,
                   z0 + at / STEP_Z % PAD_Z, faces);
    }

    const int i = cz * WorldData::CHUNKS + cx;
    MeshHolder* holders[PARTS] = {&opaque_nodes[i], &plant_nodes[i], &trans_nodes[i]};
    const MaterialRef* materials[PARTS] = {&opaque_material, &plant_material, &water_material};
    for (int p = 0; p < PARTS; ++p) {
        assert(out[p].at == meshes[p].vertices.data() + meshes[p].vertices.size());
        _commit(*holders[p], std::move(meshes[p]), *materials[p]);
    }
}

// Copies the column and its rim out of the grid; returns how many layers from the bottom hold
// a block, so the open sky above the column is never scanned.
int ReferenceMesher::_load_column(int cx, int cz) {
    std::fill(_cells.begin(), _cells.end(), Blocks::AIR);
    const int x0 = cx * WorldData::CHUNK, z0 = cz * WorldData::CHUNK;
    const bool west = x0 > 0, east = x0 + WorldData::CHUNK < WorldData::W;
    int layers = 0;
    for (int y = 0; y < WorldData::H; ++y) {
        for (int pz = 0; pz < PAD_Z; ++pz) {
            const int z = z0 - 1 + pz;
            if (z < 0 || z >= WorldData::W) continue;
            const std::uint8_t* src = &world->blocks[WorldData::idx(x0, y, z)];
            std::uint8_t* dst = &_cells[(y + 1) * STEP_Y + pz * STEP_Z + 1];
            std::memcpy(dst, src, WorldData::CHUNK);
            if (west) dst[-1] = src[-1];
            if (east) dst[WorldData::CHUNK] = src[WorldData::CHUNK];
            const bool core = pz > 0 && pz <= WorldData::CHUNK;
            if (core && layers <= y && any_block(dst)) layers = y + 1;
        }
    }
    return layers;
}

// One bit per cell of each padded row: which cells hide their neighbours' faces above and below,
// which hide them sideways, and which hold something to draw. Below the floor counts as solid,
// since the floor never shows its bottom. Rows are masked from the top down, so the row above
// is ready when a row's sinking lava asks whether it lies under open air.
void ReferenceMesher::_mask_rows(int layers) {
    std::fill_n(_opaque_rows.begin(), PAD_Z, ROW_BITS);
    std::fill_n(_side_rows.begin(), PAD_Z, ROW_BITS);
    const int end = (layers + 2) * PAD_Z;
    for (int row = end - 1; row >= PAD_Z; --row) {
        const std::uint8_t* cells = &_cells[row * STEP_Z];
        const std::uint32_t drawn_above = row + PAD_Z < end ? _drawn_rows[row + PAD_Z] : 0;
        std::uint32_t low_tops = 0;
        if (uniform_row(cells)) {
            const std::uint8_t flags = FLAGS[cells[0]];
            _opaque_rows[row] = flags & F_OPAQUE ? ROW_BITS : 0;
            _drawn_rows[row] = flags & F_DRAWN ? ROW_BITS : 0;
            low_tops = flags & F_LOW_TOP ? ROW_BITS : 0;
        } else {
            const RowFlags flags(cells);
            _opaque_rows[row] = flags.bits(F_OPAQUE);
            _drawn_rows[row] = flags.bits(F_DRAWN);
            low_tops = flags.bits(F_LOW_TOP);
        }
        _side_rows[row] = _opaque_rows[row] & ~(low_tops & ~drawn_above);
    }
}

// Remembers every cell that holds something and is not buried in opaque blocks on all six
// sides, with the faces a cube shows, and counts the quads of each mesh. Buried cells, the bulk
// of the ground, are passed over a whole row at a time.
void ReferenceMesher::_find_shown_cells(int layers) {
    _shown.clear();
    _quad_counts.fill(0);
    for (int y = 0; y < layers; ++y) {
        for (int z = 0; z < WorldData::CHUNK; ++z) {
            const int row = (y + 1) * PAD_Z + z + 1;
            const std::uint32_t side = _side_rows[row];
            const std::uint32_t buried = _opaque_rows[row] & (side << 1) & (side >> 1) &
                                         _opaque_rows[row - PAD_Z] & _opaque_rows[row + PAD_Z] &
                                         _side_rows[row - 1] & _side_rows[row + 1];
            for (std::uint32_t cells = _drawn_rows[row] & ~buried & CORE_BITS; cells;
                 cells &= cells - 1) {
                const int at = row * STEP_Z + std::countr_zero(cells);
                const BlockLook& look = LOOKS[_cells[at]];
                const int faces = look.shape == Shape::CUBE ? visible_faces(&_cells[at], y) : 0;
                const int quads = quads_of(look, faces);
                if (quads == 0) continue;
                _quad_counts[look.part] += quads;
                _shown.push_back(static_cast<std::uint32_t>(at) | static_cast<std::uint32_t>(faces)
                                                                      << AT_BITS);
            }
        }
    }
}

// An empty mesh clears the holder, so a column that lost its last plant or water shows none.
void ReferenceMesher::_commit(MeshHolder& holder, MeshData&& mesh, const MaterialRef& material) {
    holder.material = material;
    if (mesh.vertices.empty()) {
        if (!holder.mesh) return;
        holder.mesh.reset();
    } else {
        const std::size_t quads = mesh.vertices.size() / 4;
        const std::uint32_t* indices = quad_indices(_quad_indices, quads);
        mesh.indices.assign(indices, indices + quads * 6);
        holder.mesh = std::make_shared<const MeshData>(std::move(mesh));
    }
    ++holder.revision;
}
