#pragma once
#include <vector>

#include "engine/image.h"

// The smaller levels of a texture, each half the size of the one before, down to `count` levels.
// Every pixel is the average of a 2 × 2 block, in linear light and weighted by alpha, so clear
// pixels never darken their neighbours. A block never straddles two tiles of a power-of-two
// edge while the tiles are at least two pixels wide, so an atlas's tiles never bleed into each
// other as long as `count` stops at one pixel per tile.
std::vector<Image> half_size_levels(const Image& base, int count);
