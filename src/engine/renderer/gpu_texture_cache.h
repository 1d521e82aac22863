#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/renderer/gl_api.h"
#include "engine/texture.h"

// The GPU copy of every texture in use, uploaded from the texture's own image and its own
// smaller levels if it has any, again when its revision changes, and after a lost context.
// Also a plain white texture for untextured materials.
class GpuTextureCache {
  public:
    // Linear: stored as sRGB and read back in linear light, for the world's shading, which adds
    // and multiplies light. AsPainted: read as stored, for the interface, which blends in the
    // painted colours and would only turn them back.
    enum class Reading { Linear, AsPainted };

    explicit GpuTextureCache(Reading reading = Reading::Linear) : _reading(reading) {}
    ~GpuTextureCache() { release(); }
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    GLuint get(const TextureRef& texture, std::uint64_t frame);
    GLuint white();
    void evict_unused(std::uint64_t frame);
    void release();
    void forget();

    // LinearMipmaps: smooth, on smaller levels made from the image (in linear light, by alpha).
    // NearestOwnMipmaps: nearest pixels on the texture's own smaller levels, blended between two.
    enum class Filter { Nearest, Linear, LinearMipmaps, NearestOwnMipmaps };
    // `mip_levels`: the smaller levels to upload; for LinearMipmaps, made here when not given.
    static GLuint create(const Image& image, Filter filter, Reading reading,
                         const std::vector<Image>& mip_levels = {});
    // The smooth smaller levels LinearMipmaps uploads. No GL: any thread may make them.
    static std::vector<Image> smooth_levels(const Image& image);

  private:
    struct Entry {
        GLuint id = 0;
        std::uint32_t revision = 0;
        std::weak_ptr<Texture> source;
        std::uint64_t last_used = 0;
    };

    Reading _reading;
    std::unordered_map<const Texture*, Entry> _entries;
    GLuint _white = 0;
};
