#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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
// cells, in 16 bytes. Corners A, B, C, D of a quad follow each other; the renderer draws every
// quad as triangles (A, C, B) and (A, D, C) from one index list that all such meshes share.
struct TiledVertex {
    static constexpr float POSITION_UNIT = 0.01f;   // positions are in hundredths of a cell
    static constexpr int ATLAS_TILES = 16;          // tiles per row and per column of the atlas
    static constexpr float TILE_INSET = 0.2f / 16;  // of a tile, so nearest sampling never bleeds

    std::int16_t pos[3];
    std::uint8_t face;     // which way it faces: +y, −y, +z, −z, +x, −x (0–5)
    std::uint8_t tile;     // the atlas tile, column tile % 16 and row tile / 16
    std::uint8_t uv[2];    // place across the quad in tiles: A (0, 0), B (w, 0), C (w, h), D (0, h)
    std::uint16_t col[3];  // half floats: the colour that multiplies the texture, above 1 to glow
};
static_assert(sizeof(TiledVertex) == 16);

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
        by_facing = false;
    }
};

// A slot that holds one mesh for the renderer, e.g. one chunk column's opaque part. `revision`
// changes whenever the mesh is replaced or cleared, so the renderer knows to upload again;
// `center` is where the mesh sits, for sorting blended meshes back to front.
struct MeshHolder {
    std::shared_ptr<const MeshData> mesh;  // null: nothing to draw
    MaterialRef material;
    std::uint32_t revision = 0;
    float center[3] = {0, 0, 0};
};
