#pragma once
#include "engine/ui/widget.h"

namespace ui {

// A vertical scroll area over its first child, which gets the area's width (less the bar) and
// its own minimum height. A finger that goes down anywhere inside, on a button too, scrolls the
// content once it has moved more than DRAG_THRESHOLD pixels up or down: the area then takes the
// finger over (the button it began on is cancelled and chooses nothing) and the content follows
// the finger. Sideways movement never scrolls. The bar is always shown.
class ScrollContainer : public Widget {
  public:
    static constexpr float DRAG_THRESHOLD = 10.0f;
    static constexpr float BAR_WIDTH = 12.0f;
    static constexpr float BAR_GAP = 4.0f;
    static constexpr float MIN_THUMB = 24.0f;

    ScrollContainer() { mouse_filter = MouseFilter::Stop; }

    // How far a finger moves before the content follows it; 0 follows from the first move.
    float drag_threshold = DRAG_THRESHOLD;
    Color track_color = Color(1, 1, 1, 0.08f);
    Color thumb_color = Color(1, 1, 1, 0.42f);

    float scroll() const { return _scroll; }
    void set_scroll(float offset);  // held within 0 … max_scroll
    void scroll_by(float dy) { set_scroll(_scroll + dy); }
    float max_scroll() const;
    bool dragging() const { return _drag.dragging; }
    double last_drag_ms() const { return _last_drag_ms; }

    glm::vec2 content_min_size() const override;
    void touch_down(const Touch& touch) override { watch_down(touch); }
    void touch_move(const Touch& touch) override { watch_move(touch); }
    void touch_up(const Touch& touch, bool) override { watch_up(touch); }
    void touch_cancel() override { _drag = Drag{}; }
    bool watches_descendants() const override { return true; }
    void watch_down(const Touch& touch) override;
    bool watch_move(const Touch& touch) override;
    void watch_up(const Touch& touch) override;

  protected:
    void draw(Painter& painter) const override;
    bool clips_children() const override { return true; }
    void arrange_children() override;
    glm::vec2 children_offset() const override { return glm::vec2(0.0f, -_scroll); }

  private:
    struct Drag {
        int finger = -1;
        float start_y = 0.0f;
        float start_scroll = 0.0f;
        bool dragging = false;
    };
    float _content_height() const;

    float _scroll = 0.0f;
    Drag _drag;
    double _last_drag_ms = -9999.0;
};

}  // namespace ui
