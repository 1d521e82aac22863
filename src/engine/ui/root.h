#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/widget.h"

namespace ui {

// The top of a widget tree and its input routing. A press goes to the topmost visible widget
// under it that takes touches, which then owns that finger: its drags and its release go to that
// widget wherever the finger is, so each held button keeps its own finger. Scroll areas above the
// owner watch the finger and may take it over. A press on a field that takes focus gives it the
// keyboard; a press anywhere else takes the keyboard away again.
class Root {
  public:
    // Window size over UI size, in the window's logical pixels, which every backend already
    // keeps independent of the display's density (points on high-DPI desktops, CSS pixels on the
    // web; the renderer rasterises text at the real density). A window larger than the layout
    // size LAYOUT_WIDTH × LAYOUT_HEIGHT grows the UI in proportion; a smaller one never shrinks
    // it, since fingers and eyes do not shrink with the screen: the layout makes room instead.
    static constexpr float LAYOUT_WIDTH = 1280.0f;
    static constexpr float LAYOUT_HEIGHT = 720.0f;
    static float scale_for(glm::vec2 window);

    Root();

    Widget& base() { return *_base; }
    void set_size(glm::vec2 ui_size);
    glm::vec2 size() const { return _base->size; }
    void layout();
    void draw(DrawList& out) const;

    // True when a widget took the press (so it does not reach the game world).
    bool touch_press(const Touch& touch);
    // True when a widget consumed the movement (a scroll area dragging its content).
    bool touch_move(const Touch& touch);
    // The owner hears the release, inside or not; the finger is free afterwards.
    void touch_release(const Touch& touch);
    // Who is under a pointer that hovers (a mouse with no button down).
    void hover_at(glm::vec2 point);

    Widget* focused() const { return _focus.lock().get(); }
    // Gives the keyboard to `w` if it takes focus (and takes it from whoever had it).
    void focus(Widget* w) { _focus_on(w); }
    void drop_focus();
    // True when the focused widget consumed it.
    bool key_press(Key key);
    bool text_input(std::string_view text);
    bool text_compose(std::string_view composition);

  private:
    struct Finger {
        std::weak_ptr<Widget> owner;
        std::vector<std::weak_ptr<Widget>> watchers;
    };
    void _focus_on(Widget* hit);
    bool _shown(const Widget& w) const;  // in this tree and visible

    std::shared_ptr<Widget> _base;
    std::map<int, Finger> _fingers;
    std::weak_ptr<Widget> _focus;
    std::weak_ptr<Widget> _hovered;
};

}  // namespace ui
