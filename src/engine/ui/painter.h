#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/box_style.h"
#include "engine/ui/draw_list.h"

namespace ui {

// Draws into a DrawList in the coordinates of the widget being drawn: every call is offset by the
// widget's place on screen, tinted by the modulate of the widget and its ancestors, and clipped
// by the nearest clipping ancestor.
class Painter {
  public:
    explicit Painter(DrawList& list);

    // Enters a widget at `offset` from the current origin with its own modulate; pairs with leave.
    void enter(glm::vec2 offset, Color modulate);
    void leave();
    // Clips what follows (until leave) to `local`, intersected with any clip already in force.
    void clip_to(const Rect& local);

    void box(const Rect& local, const BoxStyle& style);
    void rect(const Rect& local, Color color);
    void disc(glm::vec2 center, float radius, Color color);
    void ring(glm::vec2 center, float radius, float width, Color color, int segments);
    void text(glm::vec2 top_left, std::string_view line, const FontStyle& font);
    void image(const Rect& local, const TextureRef& texture, Color tint = Color(1, 1, 1, 1),
               float rotation = 0.0f);

    glm::vec2 origin() const { return _stack.back().origin; }

  private:
    struct State {
        glm::vec2 origin{0.0f};
        Color modulate = Color(1, 1, 1, 1);
        std::optional<Rect> clip;
    };

    Color _tinted(Color c) const;
    template <typename T>
    void _push(T item) {
        _list.commands.push_back({std::move(item), _stack.back().clip});
    }

    DrawList& _list;
    std::vector<State> _stack;
};

}  // namespace ui
