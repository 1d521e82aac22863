/*
 * Turns a finger's vertical travel into a clamped scroll offset, and draws a track with a thumb
 * that shows it. A gesture is recorded on touch down, applied on each move past the threshold and
 * wiped on release. Layout clamps the offset again, because a new size or shorter content may have
 * lowered the maximum.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"

namespace ui {

float ScrollContainer::_content_height() const {
    if (children().empty()) return 0.0f;
    return std::max(size.y, children().front()->min_size().y);
}

float ScrollContainer::max_scroll() const {
    return std::max(0.0f, _content_height() - size.y);
}

void ScrollContainer::set_scroll(float offset) {
    _scroll = std::clamp(offset, 0.0f, max_scroll());
}

glm::vec2 ScrollContainer::content_min_size() const {
    float width = children().empty() ? 0.0f : children().front()->min_size().x;
    return glm::vec2(width + BAR_GAP + BAR_WIDTH, 0.0f);
}

void ScrollContainer::arrange_children() {
    if (children().empty()) return;
    Widget& content = *children().front();
    content.position = glm::vec2(0.0f);
    content.size = glm::vec2(std::max(0.0f, size.x - BAR_GAP - BAR_WIDTH), _content_height());
    set_scroll(_scroll);
}

void ScrollContainer::watch_down(const Touch& touch) {
    // One finger at a time: a second one is ignored until the first has been released or
    // cancelled.
    if (_drag.finger >= 0) return;
    _drag = Drag{touch.finger, touch.pos.y, _scroll, false};
}

bool ScrollContainer::watch_move(const Touch& touch) {
    if (touch.finger != _drag.finger) return false;
    float dy = touch.pos.y - _drag.start_y;
    if (!_drag.dragging && std::abs(dy) > drag_threshold) _drag.dragging = true;
    if (!_drag.dragging) return false;
    _last_drag_ms = touch.time_ms;
    // Taken from the gesture's start, not the last move: starting at 50, a finger 30 higher gives
    // 80.
    set_scroll(_drag.start_scroll - dy);
    return true;
}

void ScrollContainer::watch_up(const Touch& touch) {
    if (touch.finger == _drag.finger) _drag = Drag{};
}

void ScrollContainer::draw(Painter& painter) const {
    Rect track(size.x - BAR_WIDTH, 0.0f, BAR_WIDTH, size.y);
    BoxStyle style;
    style.radius = BAR_WIDTH * 0.5f;
    style.fill = track_color;
    painter.box(track, style);
    float content = _content_height();
    if (content <= 0.0f) return;
    // The thumb is to the track as the view is to the content: 200 over 800 gives 50. The inner
    // min keeps clamp's bounds in order when the area is shorter than MIN_THUMB.
    float thumb = std::clamp(size.y * size.y / content, std::min(MIN_THUMB, size.y), size.y);
    float travel = size.y - thumb;
    float at = max_scroll() > 0.0f ? travel * _scroll / max_scroll() : 0.0f;
    style.fill = thumb_color;
    painter.box(Rect(track.pos.x, at, BAR_WIDTH, thumb), style);
}

}  // namespace ui
