#include "engine/renderer/gpu_mesh_cache.h"

#include <algorithm>
#include <cstddef>

#include "engine/renderer/shader_program.h"

void GpuMeshCache::set_vertex_layout() {
    const GLsizei stride = sizeof(MeshVertex);
    auto attribute = [stride](GLuint slot, GLint size, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
    };
    attribute(ShaderProgram::POSITION, 3, offsetof(MeshVertex, pos));
    attribute(ShaderProgram::NORMAL, 3, offsetof(MeshVertex, nor));
    attribute(ShaderProgram::UV, 2, offsetof(MeshVertex, uv));
    attribute(ShaderProgram::COLOR, 3, offsetof(MeshVertex, col));
}

void GpuMeshCache::upload(GLuint vbo, GLuint ibo, const MeshData& mesh) {
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(std::uint32_t),
                   mesh.indices.data(), GL_STATIC_DRAW);
}

const GpuMeshCache::Entry& GpuMeshCache::get(const std::shared_ptr<const MeshData>& mesh,
                                             std::uint64_t frame) {
    Entry& e = _entries[mesh.get()];
    // The same address may now hold a different mesh: the old one died and its memory was reused.
    if (e.vao == 0 || e.source.lock() != mesh) {
        _free(e);
        gl::GenVertexArrays(1, &e.vao);
        gl::GenBuffers(1, &e.vbo);
        gl::GenBuffers(1, &e.ibo);
        gl::BindVertexArray(e.vao);
        upload(e.vbo, e.ibo, *mesh);
        set_vertex_layout();
        gl::BindVertexArray(0);
        e.index_count = static_cast<GLsizei>(mesh->indices.size());
        e.source = mesh;
        e.bounds_min = glm::vec3(1e30f);
        e.bounds_max = glm::vec3(-1e30f);
        for (const MeshVertex& v : mesh->vertices) {
            glm::vec3 p(v.pos[0], v.pos[1], v.pos[2]);
            e.bounds_min = glm::min(e.bounds_min, p);
            e.bounds_max = glm::max(e.bounds_max, p);
        }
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
}
