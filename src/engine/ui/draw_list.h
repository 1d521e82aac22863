#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/color.h"
#include "engine/texture.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect.h"

namespace ui {

// A rounded rectangle described by its distance field: fill inside, border band along the edge
// (each side its own width), corners of `radius`. `softness` widens the edge fade; shadows use it,
// plain boxes get one pixel of anti-aliasing.
struct BoxCmd {
    Rect rect;
    Color fill;
    Color border;
    glm::vec4 border_width{0.0f};  // left, top, right, bottom
    float radius = 0.0f;
    float softness = 1.0f;
};

// A picture stretched over `rect`, multiplied by `tint`, turned by `rotation` radians about the
// rectangle's centre. The texture says whether it is sampled nearest-neighbour.
struct ImageCmd {
    Rect rect;
    TextureRef texture;
    Color tint = Color(1, 1, 1, 1);
    float rotation = 0.0f;
};

// One line of text with its top-left corner at `pos`, rasterised in `font` (whose colour is
// opaque) and drawn multiplied by `tint`, which carries the alpha.
struct TextCmd {
    glm::vec2 pos{0.0f};
    std::string text;
    FontStyle font;
    Color tint = Color(1, 1, 1, 1);
};

// Flat-coloured triangles, three points each (rings and other shapes the canvas builds).
struct TrianglesCmd {
    std::vector<glm::vec2> points;
    Color color;
};

struct DrawCmd {
    std::variant<BoxCmd, ImageCmd, TextCmd, TrianglesCmd> item;
    std::optional<Rect> clip;  // nothing outside it is drawn
};

// One frame of the 2D interface in UI pixels, in drawing order (later over earlier). The
// renderer maps `size` onto the whole viewport.
struct DrawList {
    glm::vec2 size{0.0f};
    std::vector<DrawCmd> commands;

    template <typename T>
    std::vector<const T*> all() const {
        std::vector<const T*> out;
        for (const DrawCmd& c : commands)
            if (const T* item = std::get_if<T>(&c.item)) out.push_back(item);
        return out;
    }
};

}  // namespace ui
