#pragma once
#include "engine/renderer/gl_api.h"

// The sun's depth maps: one square per cascade, side by side in one depth texture that is read
// with hardware depth comparison.
class ShadowMap {
  public:
    static constexpr int SIZE = 2048;  // texels per cascade side

    ShadowMap() = default;
    ~ShadowMap() { release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes room for `cascades` squares; false if the driver cannot render depth textures.
    bool prepare(int cascades);
    // Binds the framebuffer and clears every cascade.
    void begin();
    // Sets the viewport to cascade `index`.
    void bind_cascade(int index);
    GLuint texture() const { return _texture; }
    int cascades() const { return _cascades; }
    void release();
    void forget();

  private:
    GLuint _fbo = 0, _texture = 0;
    int _cascades = 0;
};
