#pragma once
#include <cstdint>
#include <vector>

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
