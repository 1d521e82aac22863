/*
 * Answers the toolkit's text measurements by handing size and outline to the platform and
 * converting its metrics to floats.
 */
#include "game/hud/hud_fonts.h"

#include <string>

ui::TextExtent HudFonts::measure(std::string_view line, int size, int outline) const {
    platform::TextStyle style;
    style.size_px = size;
    style.outline_px = outline;
    platform::TextMetrics m = _platform.measure_text(std::string(line), style);
    return {static_cast<float>(m.width), static_cast<float>(m.height),
            static_cast<float>(m.ascent)};
}
