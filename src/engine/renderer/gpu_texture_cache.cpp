#include "engine/renderer/gpu_texture_cache.h"

GLuint GpuTextureCache::create(const Image& image, Filter filter) {
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, image.width(), image.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.data());
    GLint mag = filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = filter == Filter::LinearMipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    if (filter == Filter::LinearMipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint GpuTextureCache::get(const TextureRef& texture, std::uint64_t frame) {
    if (!texture || texture->image.empty()) return white();
    Entry& e = _entries[texture.get()];
    if (e.id == 0 || e.source.lock() != texture || e.revision != texture->revision) {
        if (e.id) gl::DeleteTextures(1, &e.id);
        e.id = create(texture->image, texture->nearest ? Filter::Nearest : Filter::Linear);
        e.revision = texture->revision;
        e.source = texture;
    }
    e.last_used = frame;
    return e.id;
}

GLuint GpuTextureCache::white() {
    if (_white == 0) {
        Image pixel(1, 1);
        pixel.fill(Color(1, 1, 1, 1));
        _white = create(pixel, Filter::Nearest);
    }
    return _white;
}

void GpuTextureCache::evict_unused(std::uint64_t frame) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.last_used >= frame) {
            ++it;
            continue;
        }
        gl::DeleteTextures(1, &it->second.id);
        it = _entries.erase(it);
    }
}

void GpuTextureCache::release() {
    for (auto& item : _entries) gl::DeleteTextures(1, &item.second.id);
    if (_white) gl::DeleteTextures(1, &_white);
    forget();
}

void GpuTextureCache::forget() {
    _entries.clear();
    _white = 0;
}
