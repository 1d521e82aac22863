#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"

// A texture as the game sees it: the CPU image it was made from (kept so the renderer can upload
// it again after a lost context) and how it is sampled. Shared by pointer; the renderer keys its
// GPU copy on the object and re-uploads when `revision` changes.
struct Texture {
    Image image;
    bool nearest = true;  // nearest-neighbour filtering, no mipmaps
    // Smaller copies of `image` made on the CPU, each half the one before. When there are any,
    // a nearest texture reads its nearest pixel on the two closest levels and blends them, so
    // distant surfaces calm down while near pixels stay crisp.
    std::vector<Image> mip_levels;
    std::uint32_t revision = 0;

    explicit Texture(Image img, bool nearest_filter = true)
        : image(std::move(img)), nearest(nearest_filter) {}
};

using TextureRef = std::shared_ptr<Texture>;
