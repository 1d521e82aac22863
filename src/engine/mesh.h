#pragma once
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

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangle list

    bool empty() const { return indices.empty(); }
    std::size_t triangle_count() const { return indices.size() / 3; }
    void clear() {
        vertices.clear();
        indices.clear();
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
