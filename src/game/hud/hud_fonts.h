#pragma once
#include "engine/ui/font_metrics.h"
#include "platform/platform.h"

// The platform's fonts as the UI toolkit measures text: the same rasteriser draws it later, so
// what layout reserves is what shows.
class HudFonts : public ui::FontMetrics {
  public:
    explicit HudFonts(platform::Platform& platform) : _platform(platform) {}

    ui::TextExtent measure(std::string_view line, int size, int outline) const override;

  private:
    platform::Platform& _platform;
};
