#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/ui/box_style.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace ui {

// A one-line text field. A tap gives it the keyboard (the owner then opens the platform's text
// input, so an IME can compose Chinese names); typed and composed text is appended up to
// `max_length` code points, line breaks and control characters dropped; Backspace removes the
// last code point, Enter submits, Escape lets go of the keyboard. While it has the keyboard it
// consumes those keys. The placeholder shows while the text is empty. What an IME is still
// composing (pinyin being typed) shows after the text, underlined, until it is committed.
class TextField : public Widget {
  public:
    TextField(const FontMetrics& metrics, std::string placeholder_text = "");

    void set_text(const std::string& text);
    const std::string& text() const { return _text.text(); }
    const std::string& composition() const { return _composition.text(); }
    std::size_t max_length = 0;  // code points; 0: no limit
    FontStyle& font() { return _text.font; }
    Color placeholder_color = Color(1, 1, 1, 0.45f);
    BoxStyle normal, focused_style;
    std::function<void(bool)> on_focus_changed;
    std::function<void(const std::string&)> on_submit;

    bool has_focus() const { return _focused; }
    glm::vec2 content_min_size() const override;

    bool takes_focus() const override { return true; }
    void set_focused(bool focused) override;
    bool key_press(Key key) override;
    void text_input(std::string_view text) override;
    void text_compose(std::string_view composition) override;

  protected:
    void draw(Painter& painter) const override;
    void arrange_children() override;

  private:
    float _typed_width() const;

    Label _text;
    Label _placeholder;
    Label _composition;
    bool _focused = false;
};

}  // namespace ui
