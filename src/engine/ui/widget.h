#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/color.h"
#include "engine/ui/rect.h"

namespace ui {

class Painter;

// Whether a widget takes the touches that land on it (and so hides what lies below) or lets
// them through to its children and whatever is under it.
enum class MouseFilter { Stop, Ignore };

// One finger (or the mouse as finger 0) at a point in UI pixels, at a time in milliseconds.
struct Touch {
    int finger = 0;
    glm::vec2 pos{0.0f};
    double time_ms = 0.0;
};

// Keys that widgets with the keyboard answer.
enum class Key { Backspace, Enter, Escape };

// A node of the retained 2D interface: a rectangle placed in its parent's coordinates, shown or
// hidden with its subtree, tinted by `modulate` along with its subtree, and drawn in child order
// (later children over earlier ones). Containers place their children in `arrange_children`;
// other widgets keep the place they were given, grown to at least their minimum size.
class Widget : public std::enable_shared_from_this<Widget> {
  public:
    Widget() = default;
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    std::string name;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 custom_min_size{0.0f};
    bool visible = true;
    Color modulate = Color(1, 1, 1, 1);
    MouseFilter mouse_filter = MouseFilter::Ignore;
    bool fill_parent = false;  // covers the parent's whole rectangle
    bool expand = false;       // takes a share of a box container's spare room

    // Children are shared so that one being removed while its own event runs lives to the end of
    // that event; the tree holds the only other reference.
    template <typename T, typename... Args>
    T* add(Args&&... args) {
        auto child = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        add_child(std::move(child));
        return raw;
    }
    Widget* add_child(std::shared_ptr<Widget> child);
    bool remove_child(const Widget* child);
    void clear_children();
    const std::vector<std::shared_ptr<Widget>>& children() const { return _children; }
    Widget* parent() const { return _parent; }
    // The first widget of this subtree (itself included) with `widget_name`, depth first.
    Widget* find(std::string_view widget_name);

    glm::vec2 min_size() const;
    virtual glm::vec2 content_min_size() const { return glm::vec2(0.0f); }
    // Places the children (grown to their minimum size first), then lays out each of them.
    void layout();

    glm::vec2 global_position() const;
    Rect global_rect() const { return Rect(global_position(), size); }
    Rect local_rect() const { return Rect(glm::vec2(0.0f), size); }
    bool is_visible_in_tree() const;

    void draw_tree(Painter& painter) const;

    // The topmost visible widget under `point` (in the parent's coordinates) that takes touches,
    // or null. A clipping widget hides its children outside its own rectangle.
    Widget* hit_test(glm::vec2 point_in_parent);

    // Touch handling of the widget that took a press; it keeps that finger until the release.
    virtual void touch_down(const Touch&) {}
    virtual void touch_move(const Touch&) {}
    virtual void touch_up(const Touch&, bool /*inside*/) {}
    virtual void touch_cancel() {}
    // Ancestors that watch their descendants' touches (scroll areas) may take a finger over.
    virtual bool watches_descendants() const { return false; }
    virtual void watch_down(const Touch&) {}
    virtual bool watch_move(const Touch&) { return false; }
    virtual void watch_up(const Touch&) {}
    virtual void set_hovered(bool) {}
    // Keyboard: only widgets that take focus answer.
    virtual bool takes_focus() const { return false; }
    virtual void set_focused(bool) {}
    virtual bool key_press(Key) { return false; }
    virtual void text_input(std::string_view) {}
    // What an IME is composing; replaced by each call, ended by an empty one or the commit.
    virtual void text_compose(std::string_view) {}

  protected:
    virtual void draw(Painter&) const {}
    virtual bool clips_children() const { return false; }
    virtual void arrange_children();
    // Where the children are drawn from, relative to this widget (scroll areas move it).
    virtual glm::vec2 children_offset() const { return glm::vec2(0.0f); }

  private:
    Widget* _parent = nullptr;
    std::vector<std::shared_ptr<Widget>> _children;
};

}  // namespace ui
