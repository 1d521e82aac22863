#pragma once
#include <string>

#include "engine/image.h"
#include "platform/platform.h"

namespace platform {

// Text drawn by the browser's canvas, with the fonts the device has for Chinese and colour emoji.
// Lines break at "\n" and are centred; the outline is drawn around everything, emoji included,
// as the desktop draws it.
class WebText {
  public:
    static constexpr int MIN_SIZE = 4, MAX_SIZE = 512;

    TextMetrics measure(const std::string& utf8, const TextStyle& style) const;
    Image render(const std::string& utf8, const TextStyle& style) const;
};

}  // namespace platform
