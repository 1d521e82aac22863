/*
 * Keeps a single unit box on the GPU and draws many copies of it with instanced calls. create()
 * needs a current GL context and comes before upload() and draw(). The box's own vertices and
 * indices are sent once, while the instance buffer is rewritten by each non-empty upload(), and
 * draw() picks a range out of it.
 */
#include "engine/renderer/box_batch.h"

#include <cstddef>

#include "engine/renderer/gpu_mesh_cache.h"
#include "engine/renderer/shader_program.h"

namespace {

// 6 faces × 2 triangles × 3 corners; it must match the indices unit_box() pushes.
constexpr GLsizei BOX_INDEX_COUNT = 36;

}  // namespace

MeshData BoxBatch::unit_box() {
    struct Face {
        glm::vec3 normal, right, up;  // right × up points along the normal
    };
    const Face faces[] = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    MeshData mesh;
    for (const Face& f : faces) {
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // counter-clockwise
        for (glm::vec2 c : corners) {
            // For the top face, corner (0, 0) gives (0, 0.5, 0) − (0.5, 0, 0) − (0, 0, −0.5) =
            // (−0.5, 0.5, 0.5).
            glm::vec3 p = 0.5f * f.normal + (c.x - 0.5f) * f.right + (c.y - 0.5f) * f.up;
            mesh.vertices.push_back({{p.x, p.y, p.z},
                                     {f.normal.x, f.normal.y, f.normal.z},
                                     {c.x, 1.0f - c.y},
                                     {1, 1, 1}});
        }
        // (A, C, B) and (A, D, C): clockwise seen from outside.
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.indices.push_back(base + i);
    }
    return mesh;
}

void BoxBatch::create() {
    gl::GenVertexArrays(1, &_vao);
    gl::GenBuffers(1, &_vbo);
    gl::GenBuffers(1, &_ibo);
    gl::GenBuffers(1, &_instances);
    // Bound before the layout is set, because the vertex array records it and draw() binds only
    // _vao for the box's own geometry.
    gl::BindVertexArray(_vao);
    GpuMeshCache::upload(_vbo, _ibo, unit_box());
    GpuMeshCache::set_vertex_layout();
    gl::BindVertexArray(0);
    _instance_capacity = 0;
}

void BoxBatch::release() {
    if (_vao) gl::DeleteVertexArrays(1, &_vao);
    for (GLuint* b : {&_vbo, &_ibo, &_instances})
        if (*b) gl::DeleteBuffers(1, b);
    // Zeroed names make a second release(), or the destructor after it, delete nothing.
    forget();
}

// Makes no GL call, so objects that still exist are not freed by it.
void BoxBatch::forget() {
    _vao = _vbo = _ibo = _instances = 0;
    _instance_capacity = 0;
}

void BoxBatch::upload(const std::vector<Instance>& instances) {
    // The buffer keeps its old instances here, so the caller must draw none.
    if (instances.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, _instances);
    auto count = static_cast<GLsizei>(instances.size());
    if (count > _instance_capacity) {
        // Capacity counts instances, not bytes, and grows with slack: 100 instances reserve 100 +
        // 50 + 64 = 214, so later frames up to 214 reuse the storage.
        _instance_capacity = count + count / 2 + 64;
        gl::BufferData(GL_ARRAY_BUFFER, _instance_capacity * sizeof(Instance), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, instances.size() * sizeof(Instance), instances.data());
}

void BoxBatch::draw(int first, int count) {
    if (count <= 0) return;
    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instances);
    const GLsizei stride = sizeof(Instance);
    // The draw call takes no first instance, so the range is chosen by shifting the attribute
    // pointers, which are therefore set again on each draw.
    std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    auto attribute = [&](GLuint slot, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offset));
        gl::VertexAttribDivisor(slot, 1);
    };
    // A matrix attribute fills four consecutive slots, one per column.
    for (GLuint c = 0; c < 4; ++c)
        attribute(ShaderProgram::MODEL0 + c, offsetof(Instance, model) + c * sizeof(glm::vec4));
    attribute(ShaderProgram::ALBEDO, offsetof(Instance, albedo));
    attribute(ShaderProgram::EMISSION, offsetof(Instance, emission));
    gl::draw_elements_instanced(GL_TRIANGLES, BOX_INDEX_COUNT, GL_UNSIGNED_INT, 0, count);
    gl::BindVertexArray(0);
}
