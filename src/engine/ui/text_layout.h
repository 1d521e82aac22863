#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_metrics.h"

namespace ui {

// Breaks text into lines: at every "\n", and wherever a line would grow wider than `max_width`
// (0 or less: never). Lines break between CJK characters and emoji and at spaces between Latin
// words; closing punctuation stays on the line before it, opening punctuation with what follows,
// and an emoji keeps its variation selector and joined parts. A single unit wider than the limit
// is cut between characters. Spaces at a wrapped line's ends are dropped.
std::vector<std::string> wrap_text(std::string_view text, float max_width, int size, int outline,
                                   const FontMetrics& metrics);

}  // namespace ui
