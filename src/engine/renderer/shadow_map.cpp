/*
 * Draws depth into two targets: a wide texture holding the cascades side by side, and one square
 * that can outlive a frame. prepare() has to succeed first. A frame then calls begin() and, per
 * cascade, bind_cascade() before drawing. Where the kept square is used, static_matches() tells
 * whether begin_static() has to redraw it, and copy_static() moves it into the wide texture.
 */
#include "engine/renderer/shadow_map.h"

#include <initializer_list>

GLuint ShadowMap::_depth_texture(int width, int height) {
    GLuint texture = 0;
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling yields the result of testing a reference depth against the stored one, and linear
    // filtering can then blend neighbouring results instead of depths.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return texture;
}

GLuint ShadowMap::_depth_framebuffer(GLuint texture) {
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so colour drawing and reading are both switched off; desktop
    // GL can otherwise report the framebuffer incomplete.
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    return fbo;
}

bool ShadowMap::prepare(int cascades, int size) {
    if (_fbo != 0 && cascades == _cascades && size == _size) return true;
    release();
    _cascades = cascades;
    _size = size;
    _texture = _depth_texture(_size * cascades, _size);
    _fbo = _depth_framebuffer(_texture);
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    _static_texture = _depth_texture(_size, _size);
    _static_fbo = _depth_framebuffer(_static_texture);
    ok = ok && gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failure returns _fbo to 0, so the next call tries again instead of taking the early
    // return.
    if (!ok) release();
    return ok;
}

void ShadowMap::begin() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, _fbo);
    gl::Viewport(0, 0, _size * _cascades, _size);
    // Clearing obeys the depth mask, which UiRenderer::draw leaves off.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bind_cascade(int index) {
    gl::Viewport(_size * index, 0, _size, _size);
}

bool ShadowMap::static_matches(const glm::mat4& view_proj, std::uint64_t world_key) const {
    return _static_valid && _static_world == world_key && _static_view_proj == view_proj;
}

void ShadowMap::begin_static(const glm::mat4& view_proj, std::uint64_t world_key) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, _static_fbo);
    gl::Viewport(0, 0, _size, _size);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Marked valid before anything is drawn, so the caller must fill the square before copying it.
    _static_valid = true;
    _static_view_proj = view_proj;
    _static_world = world_key;
}

void ShadowMap::copy_static(int index) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, _static_fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // A depth blit needs equal formats and GL_NEAREST. The viewport is untouched, so
    // bind_cascade() must follow before more is drawn into this square.
    gl::BlitFramebuffer(0, 0, _size, _size, _size * index, 0, _size * (index + 1), _size,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

void ShadowMap::release() {
    for (GLuint* fbo : {&_fbo, &_static_fbo})
        if (*fbo) gl::DeleteFramebuffers(1, fbo);
    for (GLuint* tex : {&_texture, &_static_texture})
        if (*tex) gl::DeleteTextures(1, tex);
    forget();
}

void ShadowMap::forget() {
    _fbo = _texture = _static_fbo = _static_texture = 0;
    _cascades = 0;
    _size = 0;
    _static_valid = false;
}
