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

// Joins `parts` with `separator` into lines no wider than `max_width`, breaking only between
// parts, never inside one, and dropping the separator at a break: the fewest lines that fit, and
// of those the layout whose widest line is narrowest, so the lines share the text evenly. A part
// too wide for any line stays whole on a line of its own, for the label to wrap. Every way of
// breaking is tried, which suits a handful of parts (a status line), not a paragraph.
std::vector<std::string> break_between_parts(const std::vector<std::string>& parts,
                                             std::string_view separator, float max_width, int size,
                                             int outline, const FontMetrics& metrics);

}  // namespace ui
