#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/mesh.h"
#include "engine/renderer/gl_api.h"

// The one shared unit box, drawn instanced: each instance brings its own transform, colour and
// emission, so all boxes of a kind cost one draw.
class BoxBatch {
  public:
    struct Instance {
        glm::mat4 model;
        glm::vec4 albedo;    // linear rgb, alpha
        glm::vec4 emission;  // linear rgb times energy; w 1 draws unshaded
    };

    BoxBatch() = default;
    ~BoxBatch() { release(); }
    BoxBatch(const BoxBatch&) = delete;
    BoxBatch& operator=(const BoxBatch&) = delete;

    void create();
    void release();
    void forget();
    // The frame's instances, replacing the last frame's.
    void upload(const std::vector<Instance>& instances);
    // Draws instances [first, first + count) of the uploaded ones.
    void draw(int first, int count);

    // 1 × 1 × 1 around the origin, 24 corners with outward normals and a 0–1 texture square on
    // each face; triangles wind clockwise seen from outside, like the chunk meshes.
    static MeshData unit_box();

  private:
    GLuint _vao = 0, _vbo = 0, _ibo = 0, _instances = 0;
    GLsizei _instance_capacity = 0;
};
