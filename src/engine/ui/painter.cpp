/*
 * Turns drawing calls in a widget's own coordinates into screen-space commands appended to the
 * DrawList. A stack of states holds the origin, modulate and clip: enter pushes a changed copy of
 * the top one and leave pops it, so a widget's settings reach its descendants and end with it.
 * Commands take their offset and tint as they are built, and _push attaches the current clip.
 */
#include "engine/ui/painter.h"

#include <cmath>

namespace ui {

namespace {

constexpr float TAU = 6.28318530718f;

}  // namespace

Painter::Painter(DrawList& list) : _list(list) {
    // The base state that origin(), _tinted and _push rely on outside any widget.
    _stack.push_back(State{});
}

void Painter::enter(glm::vec2 offset, Color modulate) {
    State next = _stack.back();
    next.origin += offset;
    next.modulate = next.modulate.tinted(modulate);
    _stack.push_back(next);
}

void Painter::leave() {
    // The base state stays even after an unmatched leave, since back() needs an entry.
    if (_stack.size() > 1) _stack.pop_back();
}

void Painter::clip_to(const Rect& local) {
    Rect global(local.pos + origin(), local.size);
    State& s = _stack.back();
    // Only the top state changes, so leave restores the earlier clip; nested clips can only shrink
    // the area.
    s.clip = s.clip ? s.clip->intersected(global) : global;
}

Color Painter::_tinted(Color c) const {
    return c.tinted(_stack.back().modulate);
}

void Painter::box(const Rect& local, const BoxStyle& style) {
    Rect global(local.pos + origin(), local.size);
    // Pushed before the box so that it lies underneath. A shadow with neither size nor offset
    // would coincide with the box, so it is skipped.
    if (style.shadow.a > 0.0f && (style.shadow_size > 0.0f || style.shadow_offset != glm::vec2(0)))
        _push(BoxCmd{Rect(global.pos + style.shadow_offset, global.size), _tinted(style.shadow),
                     Color(0, 0, 0, 0), glm::vec4(0.0f), style.radius,
                     std::max(1.0f, style.shadow_size)});
    bool has_border = style.border.a > 0.0f && style.border_width != glm::vec4(0.0f);
    // The shadow, if any, has already been pushed by this point.
    if (style.fill.a <= 0.0f && !has_border) return;
    _push(BoxCmd{global, _tinted(style.fill), _tinted(style.border),
                 has_border ? style.border_width : glm::vec4(0.0f), style.radius, 1.0f});
}

void Painter::rect(const Rect& local, Color color) {
    _push(BoxCmd{Rect(local.pos + origin(), local.size), _tinted(color), Color(0, 0, 0, 0),
                 glm::vec4(0.0f), 0.0f, 1.0f});
}

void Painter::disc(glm::vec2 center, float radius, Color color) {
    // A square whose corner radius is half its side: radius 10 gives a 20×20 box.
    _push(BoxCmd{Rect(center + origin() - glm::vec2(radius), glm::vec2(2 * radius)), _tinted(color),
                 Color(0, 0, 0, 0), glm::vec4(0.0f), radius, 1.0f});
}

void Painter::ring(glm::vec2 center, float radius, float width, Color color, int segments) {
    if (segments < 3 || width <= 0.0f) return;
    glm::vec2 c = center + origin();
    // The band is centred on the radius: radius 10 and width 4 span 8 to 12. A width over twice
    // the radius fills the middle.
    float outer = radius + width * 0.5f, inner = std::max(0.0f, radius - width * 0.5f);
    TrianglesCmd tri{{}, _tinted(color)};
    tri.points.reserve(static_cast<std::size_t>(segments) * 6);
    for (int i = 0; i < segments; ++i) {
        float a0 = TAU * i / segments, a1 = TAU * (i + 1) / segments;
        glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        glm::vec2 o0 = c + d0 * outer, o1 = c + d1 * outer, i0 = c + d0 * inner,
                  i1 = c + d1 * inner;
        // Each segment is a quad cut along o0–i1 into two triangles, hence six points.
        tri.points.insert(tri.points.end(), {o0, o1, i1, o0, i1, i0});
    }
    _push(std::move(tri));
}

void Painter::text(glm::vec2 top_left, std::string_view line, const FontStyle& font) {
    if (line.empty()) return;
    FontStyle opaque = font;
    // The alpha moves into the tint, because TextCmd expects an opaque font colour.
    opaque.color.a = 1.0f;
    _push(TextCmd{top_left + origin(), std::string(line), opaque,
                  _tinted(Color(1, 1, 1, font.color.a))});
}

void Painter::image(const Rect& local, const TextureRef& texture, Color tint, float rotation) {
    if (!texture || texture->image.empty()) return;
    _push(ImageCmd{Rect(local.pos + origin(), local.size), texture, _tinted(tint), rotation});
}

}  // namespace ui
