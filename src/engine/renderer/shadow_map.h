#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/renderer/gl_api.h"

// The sun's depth maps: one square per cascade, side by side in one depth texture that is read
// with hardware depth comparison. Beside it a square that keeps the wide cascade's picture of the
// static world (the chunk meshes) for as long as neither that cascade nor the world moves; each
// frame it is copied in and only what moves is drawn over it.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap() { release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes room for `cascades` squares of `size` texels a side; false if the driver cannot
    // render depth textures.
    bool prepare(int cascades, int size);
    // Binds the framebuffer and clears every cascade.
    void begin();
    // Sets the viewport to cascade `index`.
    void bind_cascade(int index);
    GLuint texture() const { return _texture; }
    int cascades() const { return _cascades; }
    int size() const { return _size; }

    // Whether the kept static picture was drawn with this light matrix and world.
    bool static_matches(const glm::mat4& view_proj, std::uint64_t world_key) const;
    // Binds and clears the static square, to be drawn for this matrix and world.
    void begin_static(const glm::mat4& view_proj, std::uint64_t world_key);
    // Copies the static picture into cascade `index`; leaves the cascade framebuffer bound.
    void copy_static(int index);

    void release();
    void forget();

  private:
    static GLuint _depth_texture(int width, int height);
    static GLuint _depth_framebuffer(GLuint texture);

    GLuint _fbo = 0, _texture = 0;
    GLuint _static_fbo = 0, _static_texture = 0;
    int _cascades = 0;
    int _size = 0;
    bool _static_valid = false;
    glm::mat4 _static_view_proj{1.0f};
    std::uint64_t _static_world = 0;
};
