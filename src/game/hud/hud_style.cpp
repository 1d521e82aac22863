#include <algorithm>

#include <glm/common.hpp>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "game/hud/hud.h"

namespace {

const Color TEXT_DARK = Color::hex(0x163242);
const Color PRESS_GOLD = Color::hex(0xffd54f);

// Where a caption's own colour falls short of this against its button, its outline carries it.
constexpr float CAPTION_CONTRAST = 3.0f;
constexpr int CAPTION_OUTLINE = 2;

}  // namespace

// Light captions get a solid outline in a deep shade of their button, dark enough to stand 3:1
// against the button even where a translucent one lies over a white sky: white on a pastel
// button alone reads at 1.5:1. Dark captions already stand out on the light buttons they sit on.
void GameHUD::_outline_caption(ui::FontStyle& font, Color fill) const {
    if (contrast_ratio(font.color, Color(0, 0, 0, 1)) < CAPTION_CONTRAST) return;
    Color behind = laid_over(fill, Color(1, 1, 1, 1));
    Color shade = ui::darkened(fill.with_alpha(1.0f), 0.55f);
    for (int step = 0; step < 8 && contrast_ratio(shade, behind) < CAPTION_CONTRAST; ++step)
        shade = ui::darkened(shade, 0.35f);
    font.outline = CAPTION_OUTLINE;
    font.outline_color = shade;
}

ui::BoxStyle GameHUD::_style_box(Color fill, Color border, float radius, float border_w, float lip,
                                 Color lip_color, float margin_h, float margin_v) const {
    ui::BoxStyle s;
    s.fill = fill;
    s.set_border(border_w, border);
    // A lip is a thicker bottom edge, and the whole rim takes its colour, like a candy bevel.
    if (lip > 0.0f) {
        s.border_width.w = lip;
        s.border = lip_color;
    }
    s.radius = radius;
    s.shadow = Color(0, 0, 0, 0.22f);
    s.shadow_size = 6.0f;
    s.shadow_offset = glm::vec2(0.0f, 3.0f);
    s.set_margin(margin_h, margin_v);
    return s;
}

ui::Button* GameHUD::_make_btn(ui::Widget& parent, const std::string& caption, Color fill,
                               glm::vec2 min_size, int font_size, float radius, bool dark_text,
                               float lip) {
    auto* b = parent.add<ui::Button>(_fonts, caption);
    b->custom_min_size = glm::max(min_size, glm::vec2(MIN_TOUCH));
    b->font().size = font_size;
    b->font().color = dark_text ? TEXT_DARK : Color(1, 1, 1, 1);
    _outline_caption(b->font(), fill);
    Color lip_color = lip > 0.0f ? ui::darkened(fill, 0.32f) : Color(1, 1, 1, 0.32f);
    b->normal = _style_box(fill, Color(1, 1, 1, 0.35f), radius, 2, lip, lip_color, 10, 6);
    b->hover = _style_box(ui::lightened(fill, 0.07f), Color(1, 1, 1, 0.55f), radius, 2, lip,
                          lip_color, 10, 6);
    b->pressed = _style_box(ui::darkened(fill, 0.06f), PRESS_GOLD, radius, 2,
                            std::max(1.0f, lip - 2.0f), PRESS_GOLD, 10, 6);
    return b;
}

ui::Button* GameHUD::_make_circle_icon_btn(ui::Widget& parent, const std::string& caption,
                                           float size, int font_size) {
    auto* b = parent.add<ui::Button>(_fonts, caption);
    size = std::max(size, MIN_TOUCH);
    b->custom_min_size = glm::vec2(size);
    b->font().size = font_size;
    float r = size * 0.5f;
    b->normal = _style_box(Color(0.06f, 0.14f, 0.2f, 0.42f), Color(1, 1, 1, 0.28f), r, 1, 0,
                           Color(0, 0, 0, 0.28f), 0, 0);
    _outline_caption(b->font(), b->normal.fill);
    b->hover = _style_box(Color(0.1f, 0.22f, 0.3f, 0.58f), Color(1, 1, 1, 0.5f), r, 1, 0,
                          Color(0, 0, 0, 0.28f), 0, 0);
    b->pressed = _style_box(Color(0.35f, 0.78f, 0.38f, 0.68f), Color::hex(0xffe082), r, 2, 0,
                            Color(0, 0, 0, 0.28f), 0, 0);
    return b;
}

void GameHUD::_set_candy_style(ui::Button& button, Color color, float radius, bool glow) const {
    _outline_caption(button.font(), color);
    Color rim = ui::darkened(color, 0.28f);
    // The glow marks a toggle that is on, or a place action that does something special.
    button.normal =
        glow ? _style_box(color, Color::hex(0xfff59d), radius, 3, 3, Color::hex(0xfff59d), 4, 4)
             : _style_box(color, rim, radius, 2, 5, rim, 4, 4);
    button.hover = button.normal;
    button.hover.fill = ui::lightened(color, 0.06f);
    // Pressed: sunk in, its rim a thin white ring.
    button.pressed = _style_box(ui::darkened(color, 0.08f), Color(1, 1, 1, 1), radius, 2, 0,
                                Color(0, 0, 0, 0.28f), 4, 4);
}

ui::Panel* GameHUD::_make_pill(ui::Widget& parent, Color fill, Color border, float radius) {
    return parent.add<ui::Panel>(_style_box(fill, border, radius, 1));
}

ui::Label* GameHUD::_make_label(ui::Widget& parent, const std::string& text, int size,
                                Color color) {
    ui::FontStyle font;
    font.size = size;
    font.color = color;
    return parent.add<ui::Label>(_fonts, text, font);
}

ui::PictureRect* GameHUD::_make_picture(ui::Widget& parent, TextureRef texture, glm::vec2 size) {
    auto* picture = parent.add<ui::PictureRect>(std::move(texture));
    picture->custom_min_size = size;
    return picture;
}

TextureRef GameHUD::_avatar_for(const std::string& skin) const {
    auto it = _avatars.find(skin);
    if (it != _avatars.end()) return it->second;
    it = _avatars.find("boy");
    return it == _avatars.end() ? nullptr : it->second;
}
