/*
 * Uploads meshes to GL buffers on first request and hands back the VAO with what a draw needs to
 * know about it. A mesh takes one of two paths: tiled quads, which share one index buffer across
 * meshes, or plain vertices with an index buffer of their own. The owner calls get for each mesh
 * it draws in a frame and then evict_unused with a frame number to drop the rest. All of this
 * needs the GL context current, except forget.
 */
#include "engine/renderer/gpu_mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/renderer/shader_program.h"

void GpuMeshCache::set_vertex_layout() {
    const GLsizei stride = sizeof(MeshVertex);
    // VertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
    // the vertex buffer has to be bound before this runs.
    auto attribute = [](GLuint slot, GLint size, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
    };
    attribute(ShaderProgram::POSITION, 3, offsetof(MeshVertex, pos));
    attribute(ShaderProgram::NORMAL, 3, offsetof(MeshVertex, nor));
    attribute(ShaderProgram::UV, 2, offsetof(MeshVertex, uv));
    attribute(ShaderProgram::COLOR, 3, offsetof(MeshVertex, col));
}

// The corner's word as an unsigned integer, the place across the quad into the texture's slot
// as plain numbers and the colour as half floats.
void GpuMeshCache::_set_tiled_layout() {
    const GLsizei stride = sizeof(TiledVertex);
    auto attribute = [](GLuint slot, GLint size, GLenum type, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, size, type, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
    };
    gl::EnableVertexAttribArray(ShaderProgram::CORNER);
    gl::VertexAttribIPointer(ShaderProgram::CORNER, 1, GL_UNSIGNED_INT, stride,
                             reinterpret_cast<const void*>(offsetof(TiledVertex, corner)));
    // Not normalised: a byte of 3 reaches the shader as 3.0, not 3/255.
    attribute(ShaderProgram::UV, 2, GL_UNSIGNED_BYTE, offsetof(TiledVertex, uv));
    attribute(ShaderProgram::COLOR, 3, GL_HALF_FLOAT, offsetof(TiledVertex, col));
}

// Each facing's run of quads and where its planes lie: a face of +y or −y lies at its corners
// height, and so on for z and x.
void GpuMeshCache::_split_by_facing(const MeshData& mesh, Entry& e) {
    if (!mesh.by_facing) return;
    // The component of a position that is constant over a face, by facing: y, y, z, z, x, x.
    constexpr int AXIS[MeshData::FACINGS] = {1, 1, 2, 2, 0, 0};
    const auto quads = static_cast<std::uint32_t>(mesh.tiled.size() / 4);
    for (int f = 0; f < MeshData::FACINGS; ++f) {
        const std::uint32_t first = mesh.facing_start[f], end = mesh.facing_end(f);
        // Runs already written stay unused after this return, because by_facing is set only once
        // all of them have passed.
        if (first > end || end > quads) return;  // not a layout to trust: drawn whole
        Facing& run = e.facings[f];
        // A quad has four vertices and six indices: quads 10 up to 14 give first_index 60,
        // index_count 24 and vertices 40 to 55.
        run.first_index = static_cast<GLsizei>(first * 6);
        run.index_count = static_cast<GLsizei>((end - first) * 6);
        // Starts inverted so the first vertex sets both ends; a facing without quads keeps lo
        // above hi.
        run.lo = 1e30f;
        run.hi = -1e30f;
        for (std::uint32_t v = first * 4; v < end * 4; ++v) {
            const float at = mesh.tiled[v].position()[AXIS[f]];
            run.lo = std::min(run.lo, at);
            run.hi = std::max(run.hi, at);
        }
    }
    e.by_facing = true;
}

void GpuMeshCache::_bind_quad_indices(std::size_t quads) {
    if (_quad_ibo == 0) gl::GenBuffers(1, &_quad_ibo);
    // Bound even when the list is long enough, because the VAO being built has to record it.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quad_ibo);
    if (quads <= _quad_capacity) return;
    // Grown in place: VAOs built earlier keep the same buffer and see the longer list.
    _quad_capacity = std::max(quads, _quad_capacity * 2);
    // With room for 100 quads, a need of 120 grows the list to 200 and a need of 500 to 500, so
    // slowly growing meshes don't refill it each time.
    std::vector<std::uint32_t> indices;
    indices.reserve(_quad_capacity * 6);
    // Two triangles sharing the diagonal from corner 0 to corner 2; the second quad gets 4, 6, 5,
    // 4, 7, 6.
    for (std::uint32_t a = 0; a < _quad_capacity * 4; a += 4)
        for (std::uint32_t corner : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(a + corner);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(),
                   GL_STATIC_DRAW);
}

void GpuMeshCache::upload(GLuint vbo, GLuint ibo, const MeshData& mesh) {
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(std::uint32_t),
                   mesh.indices.data(), GL_STATIC_DRAW);
}

// The mesh must not be null. The reference outlives later insertions, as the map doesn't move its
// elements, but not the entry's eviction or a release.
const GpuMeshCache::Entry& GpuMeshCache::get(const std::shared_ptr<const MeshData>& mesh,
                                             std::uint64_t frame) {
    Entry& e = _entries[mesh.get()];
    // The same address may now hold a different mesh: the old one died and its memory was reused.
    if (e.vao == 0 || e.source.lock() != mesh) {
        _free(e);
        gl::GenVertexArrays(1, &e.vao);
        gl::GenBuffers(1, &e.vbo);
        // Bound before any index buffer, since that binding and the attribute pointers are stored
        // in the VAO.
        gl::BindVertexArray(e.vao);
        e.tiled = !mesh->tiled.empty();
        e.by_facing = false;
        // Inverted bounds, so the first vertex sets both; a mesh without vertices leaves them
        // inverted.
        e.bounds_min = glm::vec3(1e30f);
        e.bounds_max = glm::vec3(-1e30f);
        auto grow_bounds = [&e](glm::vec3 p) {
            e.bounds_min = glm::min(e.bounds_min, p);
            e.bounds_max = glm::max(e.bounds_max, p);
        };
        if (e.tiled) {
            gl::BindBuffer(GL_ARRAY_BUFFER, e.vbo);
            gl::BufferData(GL_ARRAY_BUFFER, mesh->tiled.size() * sizeof(TiledVertex),
                           mesh->tiled.data(), GL_STATIC_DRAW);
            _bind_quad_indices(mesh->tiled.size() / 4);
            _set_tiled_layout();
            e.index_count = static_cast<GLsizei>(mesh->tiled.size() / 4 * 6);
            // Kept from the mesh's origin, like its vertices.
            e.origin = mesh->origin;
            for (const TiledVertex& v : mesh->tiled) grow_bounds(v.position());
            _split_by_facing(*mesh, e);
        } else {
            gl::GenBuffers(1, &e.ibo);
            upload(e.vbo, e.ibo, *mesh);
            set_vertex_layout();
            e.index_count = static_cast<GLsizei>(mesh->indices.size());
            for (const MeshVertex& v : mesh->vertices) grow_bounds({v.pos[0], v.pos[1], v.pos[2]});
        }
        // Unbound so that a later index buffer binding can't change this mesh's VAO.
        gl::BindVertexArray(0);
        e.source = mesh;
    }
    e.last_used = frame;
    return e;
}

void GpuMeshCache::_free(Entry& e) {
    if (e.vao) gl::DeleteVertexArrays(1, &e.vao);
    if (e.vbo) gl::DeleteBuffers(1, &e.vbo);
    if (e.ibo) gl::DeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
}

// At frame 10 an entry last fetched in frame 9 goes and one fetched in frame 10 stays, so call it
// after the frame's meshes have been fetched.
void GpuMeshCache::evict_unused(std::uint64_t frame) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.last_used >= frame) {
            ++it;
            continue;
        }
        _free(it->second);
        it = _entries.erase(it);
    }
}

void GpuMeshCache::release() {
    for (auto& item : _entries) _free(item.second);
    _entries.clear();
    if (_quad_ibo) gl::DeleteBuffers(1, &_quad_ibo);
    // Both are reset together: a new buffer with the old capacity would never be filled.
    _quad_ibo = 0;
    _quad_capacity = 0;
}
