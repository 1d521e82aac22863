/*
 * Turns images into GL textures and keeps one per texture object for as long as it is being
 * fetched. Each get compares the stored entry with the texture's identity and revision and
 * rebuilds it through create when either differs. The static create also serves callers outside
 * the cache, who then own the id. The reading chosen at construction applies to all of a cache's
 * textures, the white one included.
 */
#include "engine/renderer/gpu_texture_cache.h"

#include "engine/mip_levels.h"

namespace {

constexpr int ALL_LEVELS = 16;  // halvings down to one pixel across for any texture GL takes

void upload_level(int level, const Image& image, GpuTextureCache::Reading reading) {
    // The pixel bytes are the same either way; only the sRGB format makes the GPU decode them to
    // linear light when sampled.
    const GLint format = reading == GpuTextureCache::Reading::Linear ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    gl::TexImage2D(GL_TEXTURE_2D, level, format, image.width(), image.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.data());
}

}  // namespace

// Leaves the new texture bound on the active unit, so a caller relying on an earlier binding must
// bind again.
GLuint GpuTextureCache::create(const Image& image, Filter filter, Reading reading,
                               const std::vector<Image>& mip_levels) {
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    upload_level(0, image, reading);
    // Smooth mipmaps are made on the CPU rather than by the driver: a software driver builds them
    // by drawing each level, and the first time it compiles programs for that.
    const std::vector<Image> made = filter == Filter::LinearMipmaps && mip_levels.empty()
                                        ? smooth_levels(image)
                                        : std::vector<Image>{};
    // A reference, so levels passed in aren't copied; it may point at the local above, which lives
    // until the function returns.
    const std::vector<Image>& levels = made.empty() ? mip_levels : made;
    const bool own_levels =
        filter != Filter::Nearest && filter != Filter::Linear && !levels.empty();
    for (std::size_t i = 0; own_levels && i < levels.size(); ++i)
        upload_level(static_cast<int>(i + 1), levels[i], reading);
    GLint mag =
        filter == Filter::Linear || filter == Filter::LinearMipmaps ? GL_LINEAR : GL_NEAREST;
    // Without smaller levels a mipmap filter would leave the texture incomplete and it would
    // sample as black, so minifying falls back to the plain filter. Three levels given become GL
    // levels 1 to 3, with 3 as the maximum.
    GLint min = !own_levels                       ? mag
                : filter == Filter::LinearMipmaps ? GL_LINEAR_MIPMAP_LINEAR
                                                  : GL_NEAREST_MIPMAP_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // Only the levels given exist; GL would otherwise ask for the rest down to one pixel.
    if (own_levels)
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

std::vector<Image> GpuTextureCache::smooth_levels(const Image& image) {
    return half_size_levels(image, ALL_LEVELS);
}

GLuint GpuTextureCache::get(const TextureRef& texture, std::uint64_t frame) {
    // Null and empty textures share the white one and get no entry.
    if (!texture || texture->image.empty()) return white();
    Entry& e = _entries[texture.get()];
    // The weak pointer catches a new texture at a dead one's address, and the revision catches
    // changed pixels in the same texture.
    if (e.id == 0 || e.source.lock() != texture || e.revision != texture->revision) {
        if (e.id) gl::DeleteTextures(1, &e.id);
        const Filter filter = !texture->nearest             ? Filter::Linear
                              : texture->mip_levels.empty() ? Filter::Nearest
                                                            : Filter::NearestOwnMipmaps;
        e.id = create(texture->image, filter, _reading, texture->mip_levels);
        e.revision = texture->revision;
        e.source = texture;
    }
    e.last_used = frame;
    return e.id;
}

// Kept outside the entries, so eviction never removes it. White is 1 in sRGB and in linear light,
// so it leaves a material's colour alone under either reading.
GLuint GpuTextureCache::white() {
    if (_white == 0) {
        Image pixel(1, 1);
        pixel.fill(Color(1, 1, 1, 1));
        _white = create(pixel, Filter::Nearest, _reading);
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

// Makes no GL calls: after a lost context the old ids mean nothing, and the next get or white
// uploads afresh.
void GpuTextureCache::forget() {
    _entries.clear();
    _white = 0;
}
