#pragma once

namespace ui {

// Where something sits in the room it has along one axis.
enum class Align { Begin, Center, End };

// The offset that puts `used` pixels at `align` in `room` pixels.
constexpr float aligned_offset(Align align, float room, float used) {
    return align == Align::Center ? (room - used) * 0.5f : align == Align::End ? room - used : 0.0f;
}

}  // namespace ui
