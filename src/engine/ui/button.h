#pragma once
#include <functional>
#include <string>

#include "engine/ui/box_style.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace ui {

// A touch button with a normal, hover and pressed style and a centred caption ("\n" breaks it).
// The finger that presses it owns it until that finger comes up, so several buttons can be held
// at once by different fingers. `on_down` and `on_up` frame every hold (a cancelled hold comes up
// too); `on_pressed` fires on a release inside the button only, so a drag that ends elsewhere
// chooses nothing. Children (icons) cover the content rectangle like a Panel's; buttons never
// take keyboard focus.
class Button : public Widget {
  public:
    Button(const FontMetrics& metrics, std::string caption = "");

    void set_text(std::string caption) { _caption.set_text(std::move(caption)); }
    const std::string& text() const { return _caption.text(); }
    FontStyle& font() { return _caption.font; }
    // The caption wraps at this width (0: only "\n" breaks it).
    void set_max_text_width(float width) { _caption.max_width = width; }
    const FontStyle& font() const { return _caption.font; }
    BoxStyle normal, hover, pressed;
    std::function<void()> on_pressed, on_down, on_up;

    bool is_held() const { return _finger >= 0; }
    const BoxStyle& current_style() const;

    glm::vec2 content_min_size() const override;
    void touch_down(const Touch& touch) override;
    void touch_move(const Touch& touch) override;
    void touch_up(const Touch& touch, bool inside) override;
    void touch_cancel() override;
    void set_hovered(bool hovered) override { _hovered = hovered; }

  protected:
    void draw(Painter& painter) const override;
    void arrange_children() override;

  private:
    Rect _content_rect() const;

    Label _caption;
    int _finger = -1;
    bool _inside = false;
    bool _hovered = false;
};

}  // namespace ui
