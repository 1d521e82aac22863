#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/mesh.h"
#include "engine/renderer/gl_api.h"

// The GPU copy of every mesh in use, keyed on the mesh data itself: a replaced mesh is a new
// object, so it is uploaded once when first drawn, and the old copy goes when nobody draws it.
class GpuMeshCache {
  public:
    // The quads of a mesh laid out by facing that face one way: a run of the shared indices,
    // and the nearest and farthest of their planes along that way's axis (from the origin).
    struct Facing {
        GLsizei first_index = 0, index_count = 0;
        float lo = 0.0f, hi = 0.0f;
    };

    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei index_count = 0;
        bool tiled = false;      // TiledVertex quads, drawn with the shared quad indices
        bool by_facing = false;  // then `facings` splits its quads by the way they face
        std::array<Facing, MeshData::FACINGS> facings{};
        glm::vec3 origin{0.0f};  // tiled: where the corners count from, in the mesh's space
        glm::vec3 bounds_min{0.0f}, bounds_max{0.0f};  // in the mesh's own space, from `origin`
        std::weak_ptr<const MeshData> source;
        std::uint64_t last_used = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache() { release(); }
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The uploaded mesh, uploading it first if needed.
    const Entry& get(const std::shared_ptr<const MeshData>& mesh, std::uint64_t frame);
    // Frees every copy not drawn since `frame`.
    void evict_unused(std::uint64_t frame);
    void release();
    // Forgets every GL object without deleting it (after a lost context).
    void forget() {
        _entries.clear();
        _quad_ibo = 0;
        _quad_capacity = 0;
    }
    std::size_t size() const { return _entries.size(); }

    // Points attributes 0–3 of the bound VAO at a buffer of MeshVertex. The instance attributes
    // stay off in a mesh's VAO, so the constant values set with glVertexAttrib apply.
    static void set_vertex_layout();
    // Sends a mesh's vertices and indices into the bound VAO's buffers.
    static void upload(GLuint vbo, GLuint ibo, const MeshData& mesh);

  private:
    static void _free(Entry& entry);
    static void _set_tiled_layout();
    static void _split_by_facing(const MeshData& mesh, Entry& e);
    // The one index list of every tiled mesh, grown to the largest mesh so far and bound into
    // the VAO being built.
    void _bind_quad_indices(std::size_t quads);

    std::unordered_map<const MeshData*, Entry> _entries;
    GLuint _quad_ibo = 0;
    std::size_t _quad_capacity = 0;
};
