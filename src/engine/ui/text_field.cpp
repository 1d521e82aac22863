/*
 * Edits and paints one line of text with three overlaid labels: the committed text, the
 * placeholder and what an IME is composing. Committed input passes through set_text, which filters
 * and shortens it, while composed text is only filtered and stays apart until it is committed.
 * Layout places the composition after the typed text, so a layout has to follow a text change
 * before the next draw.
 */
#include "engine/ui/text_field.h"

#include "engine/ui/painter.h"
#include "engine/utf8.h"

namespace ui {

namespace {

constexpr float CARET_WIDTH = 2.0f;

// The text as one line: control characters (line breaks included) are dropped.
std::string printable(std::string_view text) {
    std::vector<char32_t> kept;
    for (char32_t c : utf8::decode(text))
        if (c >= 0x20 && c != 0x7F) kept.push_back(c);
    return utf8::encode(kept);
}

}  // namespace

TextField::TextField(const FontMetrics& metrics, std::string placeholder_text)
    : _text(metrics), _placeholder(metrics, std::move(placeholder_text)), _composition(metrics) {
    mouse_filter = MouseFilter::Stop;
}

void TextField::set_text(const std::string& text) {
    std::string line = printable(text);
    _text.set_text(max_length > 0 ? utf8::truncate(line, max_length) : line);
}

void TextField::set_focused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    // Dropped on gaining and losing focus alike, and before the callback, which therefore sees no
    // half-composed text.
    _composition.set_text("");
    if (on_focus_changed) on_focus_changed(focused);
}

bool TextField::key_press(Key key) {
    if (!_focused) return false;
    if (key == Key::Backspace) {
        std::vector<char32_t> cps = utf8::decode(text());
        if (!cps.empty()) cps.pop_back();
        // Goes straight to the label: removing a code point cannot break the length limit or bring
        // in a control character.
        _text.set_text(utf8::encode(cps));
    } else if (key == Key::Enter) {
        if (on_submit) on_submit(text());
    } else if (key == Key::Escape) {
        set_focused(false);
    }
    // Consumed even when nothing changed, such as Backspace on empty text.
    return true;
}

void TextField::text_input(std::string_view typed) {
    // The commit replaces the composition, so it is cleared first or both would show.
    _composition.set_text("");
    // The joined text is cut as a whole: at the limit, new characters fall off the end and the old
    // ones stay.
    if (_focused) set_text(text() + std::string(typed));
}

void TextField::text_compose(std::string_view composition) {
    _composition.set_text(_focused ? printable(composition) : "");
}

glm::vec2 TextField::content_min_size() const {
    glm::vec2 inner = glm::max(_text.min_size(), _placeholder.min_size());
    return inner + glm::vec2(CARET_WIDTH, 0.0f) + normal.margin_size();
}

void TextField::arrange_children() {
    _placeholder.font = _text.font;
    _placeholder.font.color = placeholder_color;
    _composition.font = _text.font;
    for (Label* label : {&_text, &_placeholder, &_composition}) {
        label->position = glm::vec2(normal.margin.x, normal.margin.y);
        label->size = glm::max(size - normal.margin_size(), glm::vec2(0.0f));
    }
    _composition.position.x += _typed_width();
}

float TextField::_typed_width() const {
    // Empty text counts as no width, whatever minimum the label reports, so the caret starts at
    // the margin.
    return text().empty() ? 0.0f : _text.min_size().x;
}

void TextField::draw(Painter& painter) const {
    painter.box(local_rect(), _focused ? focused_style : normal);
    painter.enter(glm::vec2(0.0f), Color(1, 1, 1, 1));
    painter.clip_to(local_rect());
    bool composing = !composition().empty();
    (text().empty() && !composing ? _placeholder : _text).draw_tree(painter);
    float h = _text.min_size().y;
    float x = normal.margin.x + _typed_width();
    if (composing) {
        _composition.draw_tree(painter);
        float w = _composition.min_size().x;
        // The underline sits 2 above the bottom of the centred text line: height 40 with text 20
        // high puts that bottom at 30 and the underline at 28.
        painter.rect(Rect(x, (size.y + h) * 0.5f - 2.0f, w, 1.5f), _text.font.color);
        x += w;
    }
    if (_focused) painter.rect(Rect(x, (size.y - h) * 0.5f, CARET_WIDTH, h), _text.font.color);
    painter.leave();
}

}  // namespace ui
