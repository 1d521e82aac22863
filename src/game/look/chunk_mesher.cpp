#include "game/look/chunk_mesher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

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
constexpr int ROW_SLACK = 8;  // rows are read a word at a time, a little past the last one
constexpr std::uint32_t ROW_BITS = (1u << PAD_X) - 1;
constexpr std::uint32_t CORE_BITS = ROW_BITS & ~1u & ~(1u << (PAD_X - 1));

enum Part { OPAQUE_PART, PLANT_PART, TRANS_PART };

// ---- what each cell value looks like ----------------------------------------------------

using Shape = BlockShape;

static_assert(TiledVertex::ATLAS_TILES == TextureAtlas::COLS);

enum FaceIndex { TOP, BOTTOM, POS_Z, NEG_Z, POS_X, NEG_X, FACE_COUNT };

// Everything the mesher needs to know about one cell value, worked out once so the column scan
// never calls into the block table.
struct BlockLook {
    Shape shape = Shape::NONE;
    Part part = OPAQUE_PART;
    bool opaque = false;
    bool self_cull = false;     // no face toward the same block: water, lava, glass
    bool low_top = false;       // the top sinks below the cell edge under open air: water, lava
    std::uint8_t tile[3] = {};  // top, bottom and side tiles
    float top_shade = 0.9f;     // glow × the top's own dimming (none for glowing blocks)
    glm::vec3 shade[FACE_COUNT] = {};  // cubes: bottom and side colours, glow included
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
    look.tile[TOP] = static_cast<std::uint8_t>(def.top);
    look.tile[BOTTOM] = static_cast<std::uint8_t>(def.bottom);
    look.tile[2] = static_cast<std::uint8_t>(def.side);
    look.top_shade = def.glow * (def.emissive() ? 1.0f : 0.9f);
    look.shade[BOTTOM] = glm::vec3(BOTTOM_SHADE * def.glow);
    for (int f = POS_Z; f <= NEG_X; ++f) look.shade[f] = SIDE_SHADE[f - POS_Z] * def.glow;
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
enum : std::uint8_t {
    F_OPAQUE = 1,
    F_SELF_CULL = 2,
    F_DRAWN = 4,
    F_LOW_TOP = 8,
    F_CUBE = 16,
};

std::array<std::uint8_t, CELL_VALUES> make_flags() {
    std::array<std::uint8_t, CELL_VALUES> flags{};
    for (int id = 0; id < CELL_VALUES; ++id) {
        const BlockLook& look = LOOKS[id];
        flags[id] = (look.opaque ? F_OPAQUE : 0) | (look.self_cull ? F_SELF_CULL : 0) |
                    (look.shape != Shape::NONE ? F_DRAWN : 0) | (look.low_top ? F_LOW_TOP : 0) |
                    (look.shape == Shape::CUBE ? F_CUBE : 0);
    }
    return flags;
}

const std::array<std::uint8_t, CELL_VALUES> FLAGS = make_flags();

// ---- scanning rows ----------------------------------------------------------------------

std::uint64_t word_at(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// How many layers from the bottom hold a block among the column's own cells. Each layer's rows
// are read together, with no test between them.
int column_height(const WorldData& world, int x0, int z0) {
    for (int y = WorldData::H - 1; y >= 0; --y) {
        const std::uint8_t* layer = &world.blocks[WorldData::idx(x0, y, z0)];
        std::uint64_t any = 0;
        for (int z = 0; z < WorldData::CHUNK; ++z)
            any |= word_at(layer + z * WorldData::W) | word_at(layer + z * WorldData::W + 8);
        if (any) return y + 1;
    }
    return 0;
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

// Each cell value's flags spread one to a field of 12 bits, so the flags of nine cells side by
// side add up in one word without touching.
constexpr int FLAG_FIELD = 12, CELLS_PER_WORD = 9;
static_assert(PAD_X == 2 * CELLS_PER_WORD && F_CUBE < 1 << 5 && 5 * FLAG_FIELD <= 64);

std::array<std::uint64_t, CELL_VALUES> make_spread_flags() {
    std::array<std::uint64_t, CELL_VALUES> spread{};
    for (int id = 0; id < CELL_VALUES; ++id)
        for (int flag = 0; flag < 5; ++flag)
            if (FLAGS[id] >> flag & 1) spread[id] |= std::uint64_t{1} << (FLAG_FIELD * flag);
    return spread;
}

const std::array<std::uint64_t, CELL_VALUES> SPREAD_FLAGS = make_spread_flags();

// Whether the sixteen cells of a padded row between its rim cells hold one block.
bool uniform_core(const std::uint8_t* row) {
    const std::uint64_t same = row[1] * 0x0101010101010101ull;
    std::uint64_t words[2];
    std::memcpy(words, row + 1, sizeof words);
    return words[0] == same && words[1] == same;
}

// The flags of one padded row turned into one bit per cell: a table read, a shift and an or
// per cell, then one shift and mask per flag for each half of the row. A row whose own sixteen
// cells hold one block (rock with another block at the rim, say) takes three table reads.
struct RowFlags {
    std::uint64_t halves[2] = {};

    explicit RowFlags(const std::uint8_t* row) {
        if (uniform_core(row)) {
            // The core's flags copied to places 1–8 of the first half and 0–7 of the second.
            const std::uint64_t core = SPREAD_FLAGS[row[1]];
            halves[0] = core * 0x1fe | SPREAD_FLAGS[row[0]];
            halves[1] = core * 0xff | SPREAD_FLAGS[row[PAD_X - 1]] << (CELLS_PER_WORD - 1);
            return;
        }
        for (int px = 0; px < PAD_X; ++px)
            halves[px / CELLS_PER_WORD] |= SPREAD_FLAGS[row[px]] << (px % CELLS_PER_WORD);
    }

    std::uint32_t bits(std::uint8_t flag) const {
        constexpr std::uint64_t FIELD_BITS = (1u << CELLS_PER_WORD) - 1;
        const int shift = FLAG_FIELD * std::countr_zero(flag);
        return static_cast<std::uint32_t>((halves[0] >> shift) & FIELD_BITS) |
               static_cast<std::uint32_t>((halves[1] >> shift) & FIELD_BITS) << CELLS_PER_WORD;
    }
};

// One bit per byte of `diff` that is zero: a byte's high bit comes out set exactly where it
// was zero, and the eight high bits are gathered into the low byte.
std::uint32_t zero_bytes(std::uint64_t diff) {
    constexpr std::uint64_t LOW7 = 0x7f7f7f7f7f7f7f7full, GATHER = 0x0102040810204080ull;
    const std::uint64_t zero = ~(((diff & LOW7) + LOW7) | diff | LOW7);
    return static_cast<std::uint32_t>(((zero >> 7) * GATHER) >> 56);
}

// One bit per cell of a padded row where the cell holds the same block as the cell `offset`
// bytes further on, eight cells at a time.
std::uint32_t same_as(const std::uint8_t* row, std::ptrdiff_t offset) {
    std::uint32_t out = 0;
    for (int w = 0; w < 3; ++w)  // 24 bytes, a little past the row's 18
        out |= zero_bytes(word_at(row + 8 * w) ^ word_at(row + offset + 8 * w)) << (8 * w);
    return out & ROW_BITS;
}

// One bit per cell of the sixteen from `cells` on that holds `id`.
std::uint32_t cells_holding(const std::uint8_t* cells, std::uint8_t id) {
    const std::uint64_t all = id * 0x0101010101010101ull;
    return zero_bytes(word_at(cells) ^ all) | zero_bytes(word_at(cells + 8) ^ all) << 8;
}

// ---- writing quads ----------------------------------------------------------------------

// Copies vertices in pieces of a few kilobytes: one long copy goes through the string-move
// instruction, several times slower on some processors than the vector moves of short ones.
void copy_vertices(const TiledVertex* from, std::size_t count, TiledVertex* to) {
    constexpr std::size_t PIECE = 128;  // vertices, 1.5 KB
    for (std::size_t at = 0; at < count; at += PIECE)
        std::memcpy(to + at, from + at, std::min(PIECE, count - at) * sizeof(TiledVertex));
}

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

constexpr float AO_STEP = 0.08f;
constexpr float PANE_INSET = 0.38f;
constexpr float PLANT_LO = 0.15f, PLANT_HI = 0.85f, PLANT_HEIGHT = 0.92f;

constexpr int UNIT = 100;  // hundredths per cell, as TiledVertex::FRACTIONS counts them

// The corner word of a point of the cell at the origin (or of its far edges): the cell it lies
// in or on, and which of the fractions of a cell it stands at beyond that.
std::uint32_t corner_at(const glm::vec3& cells, int face, int tile) {
    int cell[3], fraction[3];
    for (int k = 0; k < 3; ++k) {
        const auto hundredths = static_cast<int>(std::lround(cells[k] * UNIT));
        cell[k] = hundredths / UNIT;
        fraction[k] = hundredths % UNIT;
    }
    const int which = TiledVertex::fraction_at(fraction[0], fraction[1], fraction[2]);
    assert(which >= 0 && "a shape's corner stands where no fraction of a cell lies");
    return TiledVertex::pack(cell[0], cell[1], cell[2], std::max(which, 0), face, tile);
}

// Appends a quad of four corners A, B, C, D with its tile shown once, its bottom-left at A and
// its top row along D–C, so side tiles stand upright.
void write_quad(ChunkMesher::VertexRun& out, const glm::vec3 (&q)[4], int face, int tile,
                const glm::vec3& c) {
    const std::uint16_t col[3] = {half_of(c.r), half_of(c.g), half_of(c.b)};
    constexpr std::uint8_t UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) out.push_back({corner_at(q[i], face, tile), UV[i], col});
}

// A cube face stretched over the box origin … origin + size.
void write_face(ChunkMesher::VertexRun& out, FaceIndex f, const glm::vec3& origin,
                const glm::vec3& size, int tile, const glm::vec3& colour) {
    const Face& face = FACES[f];
    glm::vec3 q[4];
    for (int i = 0; i < 4; ++i) q[i] = origin + face.corner[i] * size;
    write_quad(out, q, f, tile, colour);
}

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

// Two diagonal planes, each drawn from both sides; the normal points up so plants are lit
// like the ground they stand on.
void write_plant(ChunkMesher::VertexRun& out, const BlockLook& look) {
    const glm::vec3 white(1.0f);
    const float y0 = 0.0f, y1 = PLANT_HEIGHT, lo = PLANT_LO, hi = PLANT_HI;
    const glm::vec2 diagonals[2][2] = {{{lo, lo}, {hi, hi}}, {{hi, lo}, {lo, hi}}};
    for (const auto& d : diagonals) {
        for (int flip = 0; flip < 2; ++flip) {
            const glm::vec2& p = d[flip];
            const glm::vec2& r = d[1 - flip];
            const glm::vec3 q[4] = {{p.x, y0, p.y}, {r.x, y0, r.y}, {r.x, y1, r.y}, {p.x, y1, p.y}};
            write_quad(out, q, TOP, look.tile[TOP], white);
        }
    }
}

void write_pane(ChunkMesher::VertexRun& out, const BlockLook& look, bool along_x) {
    const FaceIndex front = along_x ? POS_Z : POS_X, back = along_x ? NEG_Z : NEG_X;
    const glm::vec3 unit(1.0f);
    const glm::vec3 inset = FACES[front].normal * PANE_INSET;
    write_face(out, front, -inset, unit, look.tile[TOP], look.tint);
    write_face(out, back, inset, unit, look.tile[TOP], look.tint);
}

// Everything that is not a cube, in the cell at the origin.
void write_shape(ChunkMesher::VertexRun& out, const BlockLook& look, bool along_x) {
    switch (look.shape) {
        case Shape::PLANT:
            write_plant(out, look);
            return;
        case Shape::PANE:
            write_pane(out, look, along_x);
            return;
        case Shape::PLATE:
            write_face(out, TOP, {0.1f, 0.0f, 0.1f}, {0.8f, 0.12f, 0.8f}, look.tile[TOP],
                       look.tint);
            return;
        case Shape::END_PORTAL:
            write_face(out, TOP, glm::vec3(0.0f), {1.0f, 0.8f, 1.0f}, look.tile[TOP], look.tint);
            return;
        case Shape::CUBE:
        case Shape::NONE:
            return;
    }
}

// A pane runs along x when a frame or another pane sits beside it in x, otherwise along z.
bool pane_along_x(const std::uint8_t* cell) {
    return Blocks::holds_pane(*cell, cell[-1]) || Blocks::holds_pane(*cell, cell[1]);
}

// Every shape's quads in the cell at the origin, per block and the way a pane runs (along z,
// then along x), worked out once: a shape is drawn by moving its quads to its cell.
struct ShapeModel {
    static constexpr int MOST_VERTICES = 16;  // a plant's four quads
    std::array<TiledVertex, MOST_VERTICES> vertices{};
    int count = 0;
};

const std::vector<std::array<ShapeModel, 2>> SHAPE_MODELS = [] {
    std::vector<std::array<ShapeModel, 2>> out(Blocks::GRID_BLOCK_COUNT);
    ChunkMesher::VertexRun run;
    for (int id = 0; id < Blocks::GRID_BLOCK_COUNT; ++id) {
        for (int along_x = 0; along_x < 2; ++along_x) {
            run.size = 0;
            write_shape(run, LOOKS[id], along_x != 0);
            ShapeModel& model = out[id][along_x];
            assert(run.size <= ShapeModel::MOST_VERTICES);
            model.count = static_cast<int>(run.size);
            std::copy_n(run.vertices.data(), run.size, model.vertices.begin());
        }
    }
    return out;
}();

// The shape standing in `cell`, at x, y, z in its column. A model's corners lie in cells 0 or 1,
// so adding the cell's place to their words never carries from one field into the next.
void place_shape(ChunkMesher::VertexRun& out, const BlockLook& look, const std::uint8_t* cell,
                 int x, int y, int z) {
    const bool along_x = look.shape == Shape::PANE && pane_along_x(cell);
    const ShapeModel& model = SHAPE_MODELS[*cell][along_x];
    TiledVertex* v = out.extend(static_cast<std::size_t>(model.count));
    const std::uint32_t shift = TiledVertex::pack(x, y, z, 0, 0, 0);
    for (int i = 0; i < model.count; ++i) {
        v[i] = model.vertices[i];
        v[i].corner += shift;
    }
}

// ---- merging cube faces -----------------------------------------------------------------

// Cube faces are gathered per direction into slices one cell thick, then merged into rectangles
// of faces that look the same. A face's key says what it looks like: the block, and for tops
// the shade of the cell above and whether the top sinks. Grass tops change colour from cell to
// cell, so they are never merged: they are written as they are found, their colour read by
// place.
enum : std::uint16_t { KEY_ID_BITS = 7, KEY_SHADE_SHIFT = 7, KEY_LOW = 1 << 10 };
static_assert(Blocks::GRID_BLOCK_COUNT <= 1 << KEY_ID_BITS);

// Where a face lands in its direction's slices: slice along the normal, then row, then place
// along the row (x or z, always 16 cells).
struct SliceAxes {
    int normal, row, along;  // 0 x, 1 y, 2 z
    int rows;                // rows per slice

    // A point in x, y, z from its place along the three axes, made in registers: writing the
    // parts of a vector by a varying index would stall the read that follows.
    constexpr glm::ivec3 place(int on_normal, int on_row, int on_along) const {
        auto on = [&](int axis) {
            return axis == normal ? on_normal : axis == row ? on_row : on_along;
        };
        return {on(0), on(1), on(2)};
    }
};

constexpr SliceAxes AXES[FACE_COUNT] = {
    {1, 2, 0, WorldData::CHUNK}, {1, 2, 0, WorldData::CHUNK}, {2, 1, 0, WorldData::H},
    {2, 1, 0, WorldData::H},     {0, 1, 2, WorldData::H},     {0, 1, 2, WorldData::H},
};

// Which way the tile runs on each face: the axis along A–B and the axis along A–D.
constexpr int TILE_U_AXIS[FACE_COUNT] = {0, 0, 0, 0, 2, 2};
constexpr int TILE_V_AXIS[FACE_COUNT] = {2, 2, 1, 1, 1, 1};

// The slices of one direction hold WorldData::CHUNK × H rows of faces in all.
constexpr int FACE_ROWS = WorldData::CHUNK * WorldData::H;
constexpr int TOP_KEYS = FACE_ROWS * WorldData::CHUNK;  // a key per cell: layer, depth, x

// What a merged face shows for each key, worked out once: its colour as half floats, its tile
// and the mesh it goes to, in eight bytes. Indexed by face, then by key without the sinking
// flag, so a direction's faces read from a few kilobytes.
using HalfColour = std::array<std::uint16_t, 3>;

HalfColour half_colour(const glm::vec3& c) {
    return {half_of(c.r), half_of(c.g), half_of(c.b)};
}

struct FaceLook {
    HalfColour colour;
    std::uint8_t tile, part;
};
static_assert(sizeof(FaceLook) == 8);

constexpr int COLOUR_KEYS = KEY_LOW;  // block and shade; the sinking flag does not change it

// Kept in one piece with the program, so a merged face finds its look in one step.
const std::array<std::array<FaceLook, COLOUR_KEYS>, FACE_COUNT> FACE_LOOKS = [] {
    std::array<std::array<FaceLook, COLOUR_KEYS>, FACE_COUNT> out{};
    for (int key = 0; key < COLOUR_KEYS; ++key) {
        const BlockLook& look = LOOKS[key & ((1 << KEY_ID_BITS) - 1)];
        const int shade_count = key >> KEY_SHADE_SHIFT;
        const float top = (1.0f - AO_STEP * static_cast<float>(shade_count)) * look.top_shade;
        for (int f = TOP; f < FACE_COUNT; ++f) {
            const glm::vec3 colour = f == TOP ? glm::vec3(top) : look.shade[f];
            out[f][key] = {half_colour(colour), look.tile[std::min(f, 2)],
                           static_cast<std::uint8_t>(look.part)};
        }
    }
    return out;
}();

// Grass tops for every place and each of the five shades of the cell above, the places of one
// chunk column together and the shades of one place side by side: a column's tops are read
// from a few kilobytes instead of rows strewn over half a megabyte.
constexpr int SHADE_LEVELS = 5;

int grass_slot(int x, int z) {
    constexpr int C = WorldData::CHUNK;
    const int column = (z / C) * WorldData::CHUNKS + x / C;
    return ((column * C + z % C) * C + x % C) * SHADE_LEVELS;
}

const std::vector<HalfColour> GRASS_TOPS = [] {
    std::vector<HalfColour> out(SHADE_LEVELS * WorldData::W * WorldData::W);
    for (int shade = 0; shade < SHADE_LEVELS; ++shade) {
        const float v =
            (1.0f - AO_STEP * static_cast<float>(shade)) * LOOKS[Blocks::GRASS].top_shade;
        for (int z = 0; z < WorldData::W; ++z)
            for (int x = 0; x < WorldData::W; ++x)
                out[grass_slot(x, z) + shade] =
                    half_colour(v * grass_tints()[z * WorldData::W + x]);
    }
    return out;
}();

// The unit cube's corners in whole numbers, for faces written without any rounding.
constexpr auto CORNERS = [] {
    std::array<std::array<std::array<int, 3>, 4>, FACE_COUNT> out{};
    for (int f = 0; f < FACE_COUNT; ++f)
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) out[f][i][k] = static_cast<int>(FACES[f].corner[i][k]);
    return out;
}();

// Where each corner A, B, C, D sits across a quad, in whole tiles of its width and height.
constexpr int UV_CORNERS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Vertices are written as a long and a short word in the order the fields are laid out.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(TiledVertex, corner) == 0 && offsetof(TiledVertex, uv) == 4 &&
              offsetof(TiledVertex, col) == 6);

// A top that sinks stands at 0.88 of its cell.
constexpr int LOW_TOP_FRACTION = TiledVertex::fraction_at(0, 88, 0);
static_assert(LOW_TOP_FRACTION > 0);

// A cube face over the box at … at + size in its column: corners at cell edges, or at 0.88 of
// the cell for a top that sinks (a top is one cell thick, so only its height changes). Each
// corner is stored as the two words a vertex is made of: its corner word, its place across the
// quad and the first colour, then the other two colours. A corner's cell fields are the
// origin's plus the box's extent along the axes it lies across; no field ever carries into the
// next, as a column's corners stay within 16 × 48 × 16 cells.
template <int FACE>
[[gnu::always_inline]] inline void write_box_face(TiledVertex* out, glm::ivec3 at, glm::ivec3 size,
                                                  int tile, bool low, const HalfColour& colour) {
    using V = TiledVertex;
    const std::uint64_t extent[3] = {std::uint64_t(size.x) << V::SHIFT[V::X],
                                     std::uint64_t(low ? 0 : size.y) << V::SHIFT[V::Y],
                                     std::uint64_t(size.z) << V::SHIFT[V::Z]};
    const std::uint64_t origin = V::pack(at.x, at.y, at.z, low ? LOW_TOP_FRACTION : 0, FACE, tile) |
                                 std::uint64_t{colour[0]} << 48;
    const std::uint32_t paint = std::uint32_t{colour[1]} | std::uint32_t{colour[2]} << 16;
    const auto tiles_u = static_cast<std::uint64_t>(size[TILE_U_AXIS[FACE]]) << 32;
    const auto tiles_v = static_cast<std::uint64_t>(size[TILE_V_AXIS[FACE]]) << 40;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t word = origin;
        for (int k = 0; k < 3; ++k)
            if (CORNERS[FACE][i][k]) word += extent[k];
        if (UV_CORNERS[i][0]) word |= tiles_u;
        if (UV_CORNERS[i][1]) word |= tiles_v;
        auto* bytes = reinterpret_cast<unsigned char*>(&out[i]);
        std::memcpy(bytes, &word, sizeof word);
        std::memcpy(bytes + sizeof word, &paint, sizeof paint);
    }
}

// A cube face over the one cell at `at`, as write_box_face writes it: each corner's word is the
// cell's plus a number fixed for that corner of that face, which moves it onto the cell's far
// edges and sets its place across the quad. A top that sinks stays in its cell's layer.
template <int FACE>
[[gnu::always_inline]] inline void write_cell_face(TiledVertex* out, glm::ivec3 at, int tile,
                                                   bool low, const HalfColour& colour) {
    using V = TiledVertex;
    static constexpr auto STEPS = [] {
        std::array<std::uint64_t, 4> steps{};
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k)
                steps[i] += std::uint64_t(CORNERS[FACE][i][k]) << V::SHIFT[V::X + k];
            steps[i] |= std::uint64_t(UV_CORNERS[i][0]) << 32 | std::uint64_t(UV_CORNERS[i][1])
                                                                    << 40;
        }
        return steps;
    }();
    const std::uint64_t sunk = low ? std::uint64_t{1} << V::SHIFT[V::Y] : 0;
    const std::uint64_t origin =
        (V::pack(at.x, at.y, at.z, low ? LOW_TOP_FRACTION : 0, FACE, tile) |
         std::uint64_t{colour[0]} << 48) -
        sunk;
    const std::uint32_t paint = std::uint32_t{colour[1]} | std::uint32_t{colour[2]} << 16;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t word = origin + STEPS[i];
        auto* bytes = reinterpret_cast<unsigned char*>(&out[i]);
        std::memcpy(bytes, &word, sizeof word);
        std::memcpy(bytes + sizeof word, &paint, sizeof paint);
    }
}

// How many opaque blocks stand around the cell above the top at place `px` of a row: `level`
// is the row above, `around` and `beyond` the rows beside that one.
int shade_count(std::uint32_t level, std::uint32_t around, std::uint32_t beyond, int px) {
    return static_cast<int>(((level >> (px - 1)) & 1) + ((level >> (px + 1)) & 1) +
                            ((around >> px) & 1) + ((beyond >> px) & 1));
}

// The grass tops of one row, one quad each in order along the row: `at` is the row's first
// cell in the column whose corner is `origin`, `grass` one bit per top.
void write_grass_tops(ChunkMesher::VertexRun& out, glm::ivec3 origin, glm::ivec3 at,
                      std::uint32_t grass, std::uint32_t level, std::uint32_t around,
                      std::uint32_t beyond) {
    static const int tile = LOOKS[Blocks::GRASS].tile[TOP];
    const HalfColour* row_colours = &GRASS_TOPS[grass_slot(origin.x + at.x, origin.z + at.z)];
    TiledVertex* quad = out.room(4 * WorldData::CHUNK);
    for (; grass; grass &= grass - 1, quad += 4) {
        const int x = std::countr_zero(grass);
        const HalfColour& colour =
            row_colours[x * SHADE_LEVELS + shade_count(level, around, beyond, x + 1)];
        write_cell_face<TOP>(quad, at + glm::ivec3(x, 0, 0), tile, false, colour);
    }
    out.end_at(quad);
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

ChunkMesher::ChunkMesher()
    : _cells(PADDED_CELLS + ROW_SLACK, Blocks::AIR),
      _rows(PADDED_ROWS),
      _face_rows(FACE_COUNT * FACE_ROWS),
      _top_keys(TOP_KEYS) {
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
}

void ChunkMesher::setup(WorldData* w, const TextureAtlas* a) {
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

void ChunkMesher::set_world(WorldData* w) {
    world = w;
    if (!world) return;
    world->mark_all_dirty();
    rebuild_dirty(COLUMNS);
}

int ChunkMesher::rebuild_dirty(int max_per_frame) {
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

// Shapes other than cubes are written as they are found; cube faces are gathered into slices
// and merged. Every mesh is written into the storage its last mesh leaves or into room kept
// from column to column, and handed over as it is when it fits its storage.
void ChunkMesher::_build_column(int cx, int cz) {
    const int i = cz * WorldData::CHUNKS + cx;
    MeshHolder* holders[PARTS] = {&opaque_nodes[i], &plant_nodes[i], &trans_nodes[i]};
    for (int p = 0; p < PARTS; ++p) _take_room(p, *holders[p]);
    _grass_tops.size = 0;
    const int layers = _load_column(cx, cz);
    _mask_rows(layers);
    const glm::ivec3 origin(cx * WorldData::CHUNK, 0, cz * WorldData::CHUNK);
    _gather_faces(origin, layers);
    _merge_faces();

    const MaterialRef* materials[PARTS] = {&opaque_material, &plant_material, &water_material};
    for (int p = 0; p < PARTS; ++p)
        _commit(p, *holders[p], *materials[p], origin,
                p == OPAQUE_PART ? _opaque_facing_start.data() : nullptr);
}

// The storage of the holder's last mesh becomes the room the new one is written into when no
// one else holds it (the mesh was made by the mesher as one that may change), which is how
// most rebuilds go. The mesh stays in the holder, emptied, until the new one replaces it.
void ChunkMesher::_take_room(int part, MeshHolder& holder) {
    VertexRun& run = _parts[part];
    run.size = 0;
    if (!holder.mesh || holder.mesh.use_count() != 1 || holder.mesh->tiled.capacity() == 0) return;
    run.borrow(std::move(const_cast<MeshData&>(*holder.mesh).tiled));
}

// Copies the column and its rim out of the grid, up to the layer above its highest block: the
// open sky above is never scanned, and nothing reads higher. Returns how many layers from the
// bottom hold a block.
int ChunkMesher::_load_column(int cx, int cz) {
    const int x0 = cx * WorldData::CHUNK, z0 = cz * WorldData::CHUNK;
    const bool west = x0 > 0, east = x0 + WorldData::CHUNK < WorldData::W;
    // The rim's rows beyond the grid's north or south edge, if any, read as air.
    const int first = z0 > 0 ? 0 : 1,
              end = z0 + WorldData::CHUNK < WorldData::W ? PAD_Z : PAD_Z - 1;
    const int layers = column_height(*world, x0, z0);
    for (int y = 0; y <= std::min(layers, WorldData::H - 1); ++y) {
        std::uint8_t* layer = &_cells[(y + 1) * STEP_Y];
        if (first > 0) std::memset(layer, Blocks::AIR, PAD_X);
        if (end < PAD_Z) std::memset(layer + (PAD_Z - 1) * STEP_Z, Blocks::AIR, PAD_X);
        for (int pz = first; pz < end; ++pz) {
            std::uint8_t* dst = layer + pz * STEP_Z;
            const std::uint8_t* src = &world->blocks[WorldData::idx(x0, y, z0 - 1 + pz)];
            // Away from the grid's west and east edges a row and its rim lie side by side.
            if (west && east) {
                std::memcpy(dst, src - 1, PAD_X);
                continue;
            }
            std::memcpy(dst + 1, src, WorldData::CHUNK);
            dst[0] = west ? src[-1] : std::uint8_t{Blocks::AIR};
            dst[PAD_X - 1] = east ? src[WorldData::CHUNK] : std::uint8_t{Blocks::AIR};
        }
    }
    return layers;
}

// One bit per cell of each padded row: which cells hide their neighbours' faces above and below,
// which hide them sideways, and which hold something to draw. Below the floor counts as solid,
// since the floor never shows its bottom. Rows are masked from the top down, so the row above
// is ready when a row's sinking lava asks whether it lies under open air.
void ChunkMesher::_mask_rows(int layers) {
    // The masks of a row of one block, per block.
    static const std::array<RowMasks, CELL_VALUES> UNIFORM_ROWS = [] {
        std::array<RowMasks, CELL_VALUES> out{};
        auto all = [](std::uint8_t flags, std::uint8_t flag) {
            return flags & flag ? ROW_BITS : 0;
        };
        for (int id = 0; id < CELL_VALUES; ++id) {
            const std::uint8_t flags = FLAGS[id];
            out[id] = {all(flags, F_OPAQUE),    0,
                       all(flags, F_DRAWN),     all(flags, F_CUBE),
                       all(flags, F_SELF_CULL), all(flags, F_LOW_TOP)};
        }
        return out;
    }();
    for (int row = 0; row < PAD_Z; ++row) _rows[row].opaque = _rows[row].side = ROW_BITS;
    _solid_layers = 1;
    const int end = (layers + 2) * PAD_Z;
    std::uint32_t solid = ROW_BITS;  // of the layer being masked, so far
    for (int row = end - 1; row >= PAD_Z; --row) {
        const std::uint8_t* cells = &_cells[row * STEP_Z];
        const std::uint32_t drawn_above = row + PAD_Z < end ? _rows[row + PAD_Z].drawn : 0;
        // Made in registers and stored at once. `low` holds every liquid until the cells above
        // say which tops sink.
        RowMasks masks;
        if (uniform_row(cells)) {
            masks = UNIFORM_ROWS[cells[0]];
        } else {
            const RowFlags flags(cells);
            masks.opaque = flags.bits(F_OPAQUE);
            masks.drawn = flags.bits(F_DRAWN);
            masks.cube = flags.bits(F_CUBE);
            masks.self_cull = flags.bits(F_SELF_CULL);
            masks.low = flags.bits(F_LOW_TOP);
        }
        masks.low &= ~drawn_above;
        masks.side = masks.opaque & ~masks.low;
        _rows[row] = masks;
        solid &= masks.side;
        if (row % PAD_Z == 0) {
            _solid_layers |= std::uint64_t{solid == ROW_BITS} << (row / PAD_Z);
            solid = ROW_BITS;
        }
    }
}

// Visits every cell that holds something and is not buried in opaque blocks on all six sides;
// buried cells, the bulk of the ground, are passed over a whole row at a time. Shapes are
// written at once; cube faces are found a row at a time.
void ChunkMesher::_gather_faces(const glm::ivec3& origin, int layers) {
    for (int y = 0; y < layers; ++y) {
        // A solid layer between solid layers shows nothing.
        if ((_solid_layers >> y & 7) == 7) continue;
        for (int z = 0; z < WorldData::CHUNK; ++z) {
            const int row = (y + 1) * PAD_Z + z + 1;
            const std::uint32_t side = _rows[row].side;
            const std::uint32_t buried = _rows[row].opaque & (side << 1) & (side >> 1) &
                                         _rows[row - PAD_Z].opaque & _rows[row + PAD_Z].opaque &
                                         _rows[row - 1].side & _rows[row + 1].side;
            const std::uint32_t shown = _rows[row].drawn & ~buried & CORE_BITS;
            if (!shown) continue;
            if (shown & _rows[row].cube) _gather_cube_faces(origin, row, y, z);
            for (std::uint32_t cells = shown & ~_rows[row].cube; cells; cells &= cells - 1) {
                const int x = std::countr_zero(cells) - 1;
                const std::uint8_t* cell = &_cells[row * STEP_Z + x + 1];
                const BlockLook& look = LOOKS[*cell];
                place_shape(_parts[look.part], look, cell, x, y, z);
            }
        }
    }
}

// The faces of the cubes in one row that show: toward a neighbour that hides nothing there,
// and, for water, lava and glass, not toward their own kind. The floor never shows its bottom,
// since below it counts as opaque. Inlined into the scan of the rows: called for every row with
// a cube, its calls cost a fortieth of the column.
[[gnu::always_inline]] inline void ChunkMesher::_gather_cube_faces(const glm::ivec3& origin,
                                                                   int row, int y, int z) {
    const std::uint8_t* cells = &_cells[row * STEP_Z];
    const std::uint32_t side = _rows[row].side, cull = _rows[row].self_cull;
    auto own_kind = [&](std::ptrdiff_t offset) {
        return cull ? cull & same_as(cells, offset) : 0u;
    };
    const std::uint32_t beside = own_kind(1);
    const std::uint32_t cubes = _rows[row].cube & CORE_BITS;
    // Named one by one rather than kept in an array: the compiler turned such an array into
    // stores read back as a vector at once, which waits on every store.
    auto shown = [&](std::uint32_t hidden) { return (cubes & ~hidden) >> 1; };
    const std::uint32_t tops = shown(_rows[row + PAD_Z].opaque | own_kind(STEP_Y));
    if (tops) _mark_row(TOP, y, z, _key_tops(origin, row, y, z, tops));
    _mark_row(BOTTOM, y, z, shown(_rows[row - PAD_Z].opaque | own_kind(-STEP_Y)));
    _mark_row(POS_Z, z, y, shown(_rows[row + 1].side | own_kind(STEP_Z)));
    _mark_row(NEG_Z, z, y, shown(_rows[row - 1].side | own_kind(-STEP_Z)));
    // Sideways faces lie across the row: each lands in a slice of its own.
    auto mark_across = [&](int face, std::uint32_t faces) {
        for (; faces; faces &= faces - 1) _mark_row(face, std::countr_zero(faces), y, 1u << z);
    };
    mark_across(POS_X, shown((side >> 1) | beside));
    mark_across(NEG_X, shown((side << 1) | (beside << 1)));
}

// The keys of the tops that show in one row: the block, how many opaque blocks stand around
// the cell above (they shade the top), and whether a liquid's top sinks. Grass tops are written
// at once; returns the tops left to merge.
std::uint32_t ChunkMesher::_key_tops(const glm::ivec3& origin, int row, int y, int z,
                                     std::uint32_t tops) {
    const std::uint8_t* cells = &_cells[row * STEP_Z + 1];
    const int above = row + PAD_Z;
    const std::uint32_t level = _rows[above].opaque;
    const std::uint32_t around = _rows[above - 1].opaque, beyond = _rows[above + 1].opaque;
    const std::uint32_t grass = tops & cells_holding(cells, Blocks::GRASS);
    if (grass)
        write_grass_tops(_grass_tops, origin, glm::ivec3(0, y, z), grass, level, around, beyond);
    const std::uint32_t low = _rows[row].low >> 1;
    std::uint16_t* keys = &_top_keys[(y * WorldData::CHUNK + z) * WorldData::CHUNK];
    const std::uint32_t merged = tops & ~grass;
    for (std::uint32_t left = merged; left; left &= left - 1) {
        const int x = std::countr_zero(left);
        auto key = static_cast<std::uint16_t>(cells[x] | shade_count(level, around, beyond, x + 1)
                                                             << KEY_SHADE_SHIFT);
        if ((low >> x) & 1) key |= KEY_LOW;
        keys[x] = key;
    }
    return merged;
}

void ChunkMesher::_mark_row(int face, int slice, int row, std::uint32_t faces) {
    if (!faces) return;
    _face_rows[face * FACE_ROWS + slice * AXES[face].rows + row] |=
        static_cast<std::uint16_t>(faces);
    _rows_used[face * SLICES + slice] |= std::uint64_t{1} << row;
}

// A facing at a time in the order the renderer draws them by. The grass tops, written while
// the faces were gathered, begin the tops. Blended faces are then put back in the order of the
// facings' numbers, tops first, the order they have always been drawn in: where blended faces
// overlap on the screen, the order they are drawn in shows.
void ChunkMesher::_merge_faces() {
    static_assert(FACE_COUNT == MeshData::FACINGS);
    VertexRun& opaque = _parts[OPAQUE_PART];
    VertexRun& blended = _parts[TRANS_PART];
    std::array<std::size_t, FACE_COUNT> blended_start{};
    auto start_facing = [&](int face) {
        _opaque_facing_start[face] = static_cast<std::uint32_t>(opaque.size / 4);
        blended_start[face] = blended.size;
        if (face != TOP || _grass_tops.size == 0) return;
        copy_vertices(_grass_tops.vertices.data(), _grass_tops.size,
                      opaque.extend(_grass_tops.size));
    };
    const std::size_t shapes_end = blended.size;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((start_facing(MeshData::FACING_ORDER[I]), _merge_direction<MeshData::FACING_ORDER[I]>()),
         ...);
    }
    (std::make_index_sequence<FACE_COUNT>{});
    if (blended.size == shapes_end) return;
    _blended_faces.size = 0;
    copy_vertices(blended.vertices.data() + shapes_end, blended.size - shapes_end,
                  _blended_faces.extend(blended.size - shapes_end));
    TiledVertex* to = blended.vertices.data() + shapes_end;
    for (int face = 0; face < FACE_COUNT; ++face) {
        const auto at =
            std::find(MeshData::FACING_ORDER.begin(), MeshData::FACING_ORDER.end(), face);
        const std::size_t end =
            at + 1 == MeshData::FACING_ORDER.end() ? blended.size : blended_start[*(at + 1)];
        const std::size_t count = end - blended_start[face];
        copy_vertices(_blended_faces.vertices.data() + (blended_start[face] - shapes_end), count,
                      to);
        to += count;
    }
}

// Greedy merging: in each slice, the first face left starts a run along its row as long as the
// key holds, then the run grows over the following rows while they hold the same run. The
// row masks are cleared as faces are taken, so every slice is empty again afterwards. One
// direction at a time, so where a key lies and how a quad is placed are known when compiling.
template <int FACE>
void ChunkMesher::_merge_direction() {
    constexpr SliceAxes axes = AXES[FACE];
    constexpr int slices = axes.normal == 1 ? WorldData::H : WorldData::CHUNK;
    std::uint16_t* rows = &_face_rows[FACE * FACE_ROWS];
    const std::uint8_t* cells = &_cells[STEP_Y + STEP_Z + 1];
    auto key_at = [&](int slice, int r, int along) -> std::uint16_t {
        const glm::ivec3 p = axes.place(slice, r, along);
        if constexpr (FACE == TOP)
            return _top_keys[(p.y * WorldData::CHUNK + p.z) * WorldData::CHUNK + p.x];
        else
            return cells[p.y * STEP_Y + p.z * STEP_Z + p.x];
    };
    // The quads are written straight on through a cursor per mesh, its room looked at before
    // each quad and made a few kilobytes at a time: a mesh written into its last mesh's storage
    // grows only when it no longer fits.
    TiledVertex *out[PARTS], *room_end[PARTS];
    for (int p = 0; p < PARTS; ++p) {
        out[p] = _parts[p].room(0);
        room_end[p] = _parts[p].room_end();
    }
    auto quad_at = [&](int part) {
        if (room_end[part] - out[part] < 4) {
            VertexRun& mesh = _parts[part];
            mesh.end_at(out[part]);
            out[part] = mesh.room(MESH_STEP);
            room_end[part] = mesh.room_end();
        }
        TiledVertex* at = out[part];
        out[part] += 4;
        return at;
    };
    // The merged face over `size` (along the normal, the rows and the row) from row r's face at
    // `start`, its look taken from its key.
    auto write = [&](int slice, int r, int start, glm::ivec3 size, std::uint16_t key) {
        const FaceLook& look = FACE_LOOKS[FACE][key & (COLOUR_KEYS - 1)];
        write_box_face<FACE>(quad_at(look.part), axes.place(slice, r, start), size, look.tile,
                             (key & KEY_LOW) != 0, look.colour);
    };
    auto write_cell = [&](int slice, int r, int start, std::uint16_t key) {
        const FaceLook& look = FACE_LOOKS[FACE][key & (COLOUR_KEYS - 1)];
        write_cell_face<FACE>(quad_at(look.part), axes.place(slice, r, start), look.tile,
                              (key & KEY_LOW) != 0, look.colour);
    };
    for (int slice = 0; slice < slices; ++slice) {
        std::uint64_t& used = _rows_used[FACE * SLICES + slice];
        for (; used; used &= used - 1) {
            const int r = std::countr_zero(used);
            std::uint16_t* row = &rows[slice * axes.rows + r];
            // The row's faces are taken from a copy in a register; the rows after it are
            // cleared where runs grow into them.
            std::uint16_t left = *row;
            *row = 0;
            const std::uint16_t below = r + 1 < axes.rows ? row[1] : 0;
            // Faces with none beside them in their row nor below them in the next row stand
            // alone, as most do where blocks are strewn about: each is the quad of one cell,
            // written without looking for a run.
            const auto alone =
                static_cast<std::uint16_t>(left & ~(left << 1) & ~(left >> 1) & ~below);
            for (std::uint16_t each = alone; each; each &= static_cast<std::uint16_t>(each - 1)) {
                const int start = std::countr_zero(each);
                write_cell(slice, r, start, key_at(slice, r, start));
            }
            left &= static_cast<std::uint16_t>(~alone);
            while (left) {
                const int start = std::countr_zero(left);
                const std::uint16_t key = key_at(slice, r, start);
                // A face whose neighbours look different still stands alone.
                if (((left >> (start + 1)) & 1) == 0 && ((below >> start) & 1) == 0) {
                    left &= static_cast<std::uint16_t>(left - 1);
                    write_cell(slice, r, start, key);
                    continue;
                }
                int width = 1, height = 1;
                while (start + width < WorldData::CHUNK && ((left >> (start + width)) & 1) &&
                       key_at(slice, r, start + width) == key)
                    ++width;
                const auto run = static_cast<std::uint16_t>(((1u << width) - 1) << start);
                while (r + height < axes.rows) {
                    bool whole = (row[height] & run) == run;
                    for (int a = start; whole && a < start + width; ++a)
                        whole = key_at(slice, r + height, a) == key;
                    if (!whole) break;
                    ++height;
                }
                for (int k = 1; k < height; ++k) row[k] &= static_cast<std::uint16_t>(~run);
                left &= static_cast<std::uint16_t>(~run);
                write(slice, r, start, axes.place(1, height, width), key);
            }
        }
    }
    for (int p = 0; p < PARTS; ++p) _parts[p].end_at(out[p]);
}

void ChunkMesher::VertexRun::borrow(std::vector<TiledVertex>&& storage) {
    own = std::move(vertices);
    vertices = std::move(storage);
    vertices.resize(vertices.capacity());
    borrowed = true;
}

void ChunkMesher::VertexRun::give_back(std::size_t needed) {
    if (own.size() < needed)
        own = std::vector<TiledVertex>(std::max<std::size_t>(4096, 2 * needed));
    copy_vertices(vertices.data(), size, own.data());
    vertices = std::exchange(own, {});
    borrowed = false;
}

// A borrowed storage that is outgrown is let go for the mesher's own room.
void ChunkMesher::VertexRun::grow(std::size_t needed) {
    if (borrowed) {
        give_back(needed);
        if (vertices.size() >= needed) return;
    }
    std::vector<TiledVertex> more(std::max<std::size_t>(4096, 2 * needed));
    copy_vertices(vertices.data(), size, more.data());
    vertices = std::move(more);
}

// An empty mesh clears the holder, so a column that lost its last plant or water shows none.
// A mesh's storage comes in whole steps. Written into its last mesh's storage and still of
// that many steps, it is handed over as it is: freed and taken again each time, its memory
// went back and forth between the heap and the system, at several microseconds a rebuild, and
// a copy of a dense column's corners costs a sixth of its build. Otherwise the last mesh's
// storage is let go before the new one is made, so a rebuilt column mostly fits into the piece
// of heap its last mesh left; made to the exact size, each new mesh was a little larger than
// the hole before it and the heap grew a trail of such holes over a long session of edits and
// loads.
void ChunkMesher::_commit(int part, MeshHolder& holder, const MaterialRef& material,
                          const glm::ivec3& origin, const std::uint32_t* facing_start) {
    VertexRun& run = _parts[part];
    holder.material = material;
    const std::size_t room = (run.size + MESH_STEP - 1) / MESH_STEP * MESH_STEP;
    std::vector<TiledVertex> corners;
    if (run.size > 0 && run.borrowed && run.vertices.size() == room) {
        corners = std::move(run.vertices);
        corners.resize(run.size);
        run.vertices = std::exchange(run.own, {});
        run.borrowed = false;
    } else {
        if (run.borrowed) run.give_back(run.size);
        if (run.size > 0) {
            holder.mesh.reset();
            corners.reserve(room);
            // In pieces, as copy_vertices copies.
            for (std::size_t at = 0; at < run.size; at += 128) {
                const TiledVertex* from = run.vertices.data() + at;
                corners.insert(corners.end(), from,
                               from + std::min<std::size_t>(128, run.size - at));
            }
        }
    }
    if (corners.empty()) {
        if (!holder.mesh) return;
        holder.mesh.reset();
    } else {
        auto mesh = std::make_shared<MeshData>();
        mesh->tiled = std::move(corners);
        mesh->origin = origin;
        if (facing_start) {
            std::copy_n(facing_start, FACE_COUNT, mesh->facing_start.begin());
            mesh->by_facing = true;
        }
        holder.mesh = std::move(mesh);
    }
    ++holder.revision;
}
