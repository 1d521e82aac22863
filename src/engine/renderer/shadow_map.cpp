#include "engine/renderer/shadow_map.h"

bool ShadowMap::prepare(int cascades) {
    if (_fbo != 0 && cascades == _cascades) return true;
    release();
    _cascades = cascades;
    gl::GenTextures(1, &_texture);
    gl::BindTexture(GL_TEXTURE_2D, _texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SIZE * cascades, SIZE, 0,
                   GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &_fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) release();
    return ok;
}

void ShadowMap::begin() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, _fbo);
    gl::Viewport(0, 0, SIZE * _cascades, SIZE);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bind_cascade(int index) {
    gl::Viewport(SIZE * index, 0, SIZE, SIZE);
}

void ShadowMap::release() {
    if (_fbo) gl::DeleteFramebuffers(1, &_fbo);
    if (_texture) gl::DeleteTextures(1, &_texture);
    forget();
}

void ShadowMap::forget() {
    _fbo = _texture = 0;
    _cascades = 0;
}
