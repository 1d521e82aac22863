#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/material.h"

// A triangle mesh as plain data: what the chunk mesher builds and the renderer uploads.
// Colours are linear multipliers of the texture and may go above 1 (shading and glow).
struct MeshVertex {
    float pos[3];
    float nor[3];
    float uv[2];
    float col[3];
};

// One corner of a quad whose texture is a tile of a square atlas of 16 × 16 tiles, repeated
// once per cell across the quad: how the chunk mesher writes a block face merged over many
// cells, in 12 bytes. Corners A, B, C, D of a quad follow each other; the renderer draws every
// quad as triangles (A, C, B) and (A, D, C) from one index list that all such meshes share.
//
// A corner stands at a whole cell counted from its mesh's origin (a chunk column's corner),
// plus one of a few fractions of a cell for the faces that do not lie on cell edges. The cell,
// the fraction, the face and the tile share one 32-bit word; the normal comes from the face.
struct TiledVertex {
    static constexpr int ATLAS_TILES = 16;          // tiles per row and per column of the atlas
    static constexpr float TILE_INSET = 0.2f / 16;  // of a tile, so nearest sampling never bleeds

    // The fields of `corner`, lowest bits first, and how wide each is: a corner's cell reaches
    // 31 cells across and 63 up from the origin.
    enum Field { X, Y, Z, FRACTION, FACE, TILE, FIELDS };
    static constexpr int SHIFT[FIELDS] = {0, 5, 11, 16, 21, 24};
    static constexpr int BITS[FIELDS] = {5, 6, 5, 5, 3, 8};

    // The places inside a cell that corners stand at, in hundredths of a cell along x, y and z:
    // none, the sunken top of a liquid under open air, the portal's surface, the corners of the
    // pressure plate's top, the feet and heads of a plant's two crossed planes, and a pane's two
    // sides across z and across x.
    static constexpr int FRACTION_COUNT = 19;
    static constexpr std::uint8_t FRACTIONS[FRACTION_COUNT][3] = {
        {0, 0, 0},    {0, 88, 0},   {0, 80, 0},   {10, 12, 10}, {90, 12, 10},
        {90, 12, 90}, {10, 12, 90}, {15, 0, 15},  {85, 0, 85},  {85, 0, 15},
        {15, 0, 85},  {15, 92, 15}, {85, 92, 85}, {85, 92, 15}, {15, 92, 85},
        {0, 0, 62},   {0, 0, 38},   {62, 0, 0},   {38, 0, 0}};
    static_assert(FRACTION_COUNT <= 1 << BITS[FRACTION]);

    std::uint32_t corner;  // cell x, y, z, fraction, face (+y, −y, +z, −z, +x, −x: 0–5), tile
    std::uint8_t uv[2];    // place across the quad in tiles: A (0, 0), B (w, 0), C (w, h), D (0, h)
    std::uint16_t col[3];  // half floats: the colour that multiplies the texture, above 1 to glow

    // Left unfilled: the mesher sizes a mesh's storage and then writes every corner of it, and
    // filling it first with zeros cost a fortieth of a column's build.
    TiledVertex() {}
    TiledVertex(std::uint32_t corner_word, const std::uint8_t (&place)[2],
                const std::uint16_t (&colour)[3])
        : corner(corner_word), uv{place[0], place[1]}, col{colour[0], colour[1], colour[2]} {}

    // The corner word of a cell, a fraction of FRACTIONS, a face and an atlas tile.
    static constexpr std::uint32_t pack(int x, int y, int z, int fraction, int face, int tile) {
        return std::uint32_t(x) << SHIFT[X] | std::uint32_t(y) << SHIFT[Y] |
               std::uint32_t(z) << SHIFT[Z] | std::uint32_t(fraction) << SHIFT[FRACTION] |
               std::uint32_t(face) << SHIFT[FACE] | std::uint32_t(tile) << SHIFT[TILE];
    }
    // Which of FRACTIONS lies at these hundredths of a cell; -1 for none.
    static constexpr int fraction_at(int x, int y, int z) {
        for (int i = 0; i < FRACTION_COUNT; ++i)
            if (FRACTIONS[i][0] == x && FRACTIONS[i][1] == y && FRACTIONS[i][2] == z) return i;
        return -1;
    }

    int field(Field f) const {
        return static_cast<int>(corner >> SHIFT[f] & ((1u << BITS[f]) - 1));
    }
    int face() const { return field(FACE); }
    int tile() const { return field(TILE); }
    // Where the corner stands from its mesh's origin, in cells.
    glm::vec3 position() const;
};
static_assert(sizeof(TiledVertex) == 12);

// Half-float bits of a small non-negative colour value (0 to a few), rounded to nearest.
std::uint16_t half_of(float value);
float float_of_half(std::uint16_t half);

struct MeshData {
    static constexpr int FACINGS = 6;  // +y, −y, +z, −z, +x, −x, as TiledVertex::face
    // How the facings follow each other in a mesh laid out by facing: +x, +z, +y, −y, −z, −x.
    // From most places the eye sees one of ±x, one of ±z and the tops, so the facings seen lie
    // together and one draw from the first seen to the last leaves out the others at either end.
    static constexpr std::array<int, FACINGS> FACING_ORDER = {4, 2, 0, 1, 3, 5};

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangle list
    std::vector<TiledVertex> tiled;      // or a list of tiled quads, with no vertices or indices
    glm::ivec3 origin{0};                // the cell that tiled corners count from
    // Tiled quads of one-sided faces may come a facing at a time, in FACING_ORDER: then
    // `facing_start[f]` is the first quad facing f, its run ending where the next facing's in
    // that order begins (the last with the list), and faces turned away need not be drawn.
    bool by_facing = false;
    std::array<std::uint32_t, FACINGS> facing_start{};
    // The end of facing f's run in a mesh laid out by facing.
    std::uint32_t facing_end(int f) const;

    bool empty() const { return indices.empty() && tiled.empty(); }
    std::size_t triangle_count() const { return indices.size() / 3 + tiled.size() / 2; }
    void clear() {
        vertices.clear();
        indices.clear();
        tiled.clear();
        origin = glm::ivec3(0);
        by_facing = false;
    }
};

// A slot that holds one mesh for the renderer, e.g. one chunk column's opaque part. `revision`
// changes whenever the mesh is replaced or cleared, so the renderer knows to upload again;
// `center` is where the mesh sits, for sorting blended meshes back to front. `coarse` is a
// cheaper mesh of the same cells that a quality rung may draw in its place far from the eye
// (with this holder's material); it is set only while it is in step with this mesh, and its
// own mesh may be null (nothing worth drawing from afar).
struct MeshHolder {
    std::shared_ptr<const MeshData> mesh;  // null: nothing to draw
    MaterialRef material;
    std::uint32_t revision = 0;
    float center[3] = {0, 0, 0};
    const MeshHolder* coarse = nullptr;
};
