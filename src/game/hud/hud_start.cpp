#include <algorithm>
#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/text_field.h"
#include "engine/utf8.h"
#include "game/hud/hud.h"
#include "game/save/profile_names.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float COLUMN_GAP = 12.0f;
constexpr float COMPACT_GAP = 6.0f;
constexpr float PLAYER_ROW_MAX = 900.0f;
constexpr float NAME_FIELD_WIDTH = 240.0f, NAME_FIELD_MIN = 150.0f;
constexpr float MODE_WIDTH = 220.0f, MODE_COMPACT_WIDTH = 190.0f;
constexpr float MODE_HEIGHT = 66.0f, MODE_COMPACT_HEIGHT = 56.0f;
constexpr float LINKS_BESIDE_TITLE = 560.0f;  // the least width that holds them there
constexpr float START_SHADE_EDGE = 40.0f;     // how far the shade reaches past the column, fading
constexpr float KEYBOARD_GAP = 8.0f;          // between the name row and an on-screen keyboard

const Color DARK_BUTTON = Color(0.06f, 0.16f, 0.24f, 0.58f);
const Color ACTIVE_PLAYER = Color(0.28f, 0.68f, 0.28f, 0.85f);
const Color GREEN = Color(0.3f, 0.72f, 0.3f, 0.95f);

// A colour between a and b, k from 0 to 1.
Color blend(Color a, Color b, float k) {
    return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f);
}

bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

std::string trimmed(const std::string& text) {
    std::vector<char32_t> cps = utf8::decode(text);
    auto first = std::find_if_not(cps.begin(), cps.end(), is_blank);
    auto last = std::find_if_not(cps.rbegin(), cps.rend(), is_blank).base();
    return first < last ? utf8::encode(std::vector<char32_t>(first, last)) : "";
}

}  // namespace

// The smiling grass block of the title: a rounded sky tile, the block seen from above at an
// angle, and a face on its right side.
Image GameHUD::paint_logo() {
    Image img(96, 96);
    for (int y = 4; y <= 91; ++y)
        for (int x = 4; x <= 91; ++x) {
            float dx = std::max({22.0f - x, 0.0f, x - 73.0f});
            float dy = std::max({22.0f - y, 0.0f, y - 73.0f});
            if (dx * dx + dy * dy <= 18.0f * 18.0f)
                img.set_pixel(x, y, blend(Color::hex(0x8fd8ff), Color::hex(0xe2f6ff), y / 96.0f));
        }
    for (int y = 12; y <= 85; ++y)
        for (int x = 10; x <= 85; ++x) {
            float dx = x - 48.0f, dy = y - 31.0f;
            if (std::abs(dx) / 36.0f + std::abs(dy) / 18.0f <= 1.0f) {
                img.set_pixel(x, y, Color::hex(0x7ed957));
                continue;
            }
            bool left = dx >= -36.0f && dx < 0.0f, right = dx >= 0.0f && dx <= 36.0f;
            if (!left && !right) continue;
            float edge = left ? 31.0f + (dx + 36.0f) * 0.5f : 49.0f - dx * 0.5f;
            if (y < edge || y > edge + 35.0f) continue;
            bool grass = y < edge + 5.0f;
            std::uint32_t rgb =
                left ? (grass ? 0x5cae3c : 0x93613f) : (grass ? 0x4c9a31 : 0x74482c);
            img.set_pixel(x, y, Color::hex(rgb));
        }
    auto patch = [&](int x0, int x1, int y0, int y1, std::uint32_t rgb) {
        img.fill_rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, Color::hex(rgb));
    };
    patch(58, 62, 52, 59, 0xffffff);
    patch(71, 75, 52, 59, 0xffffff);
    patch(60, 62, 55, 58, 0x263238);
    patch(73, 75, 55, 58, 0x263238);
    patch(55, 58, 62, 65, 0xff9db0);
    patch(76, 79, 62, 65, 0xff9db0);
    for (int x = 61; x <= 73; ++x) {
        int y = static_cast<int>(std::lround(66.0f + 3.0f * std::sin((x - 61) / 12.0f * PI)));
        patch(x, x, y, y + 1, 0x263238);
    }
    return img;
}

void GameHUD::_build_start_screen() {
    ui::Widget* layer = _make_layer(HudPanel::Start);
    // The world turns slowly behind the start screen, dimmed so the title, the children and the
    // buttons read over it and its signs stay in the background.
    auto* backdrop = layer->add<ui::ColorRect>(Color(0.03f, 0.12f, 0.2f, 0.62f));
    backdrop->fill_parent = true;
    backdrop->mouse_filter = ui::MouseFilter::Stop;
    // Behind the column itself the world is dimmed further, with a soft edge, so the column reads
    // alike on every screen: on a large one it stands over the dark sky, on a phone sideways it
    // covers the bright ground from edge to edge.
    ui::BoxStyle shade;
    shade.shadow = Color(0.02f, 0.07f, 0.12f, 0.42f);
    shade.shadow_size = START_SHADE_EDGE;
    shade.radius = START_SHADE_EDGE;
    _start_shade = layer->add<ui::Panel>(shade);
    _start_shade->name = "start_shade";
    _start_column = layer->add<ui::BoxContainer>(true, COLUMN_GAP);
    _start_column->name = "start_column";

    auto* logo_row = _start_column->add<ui::BoxContainer>(false, 14.0f);
    _logo_row = logo_row;
    _logo = _make_picture(*logo_row, std::make_shared<Texture>(paint_logo(), true), glm::vec2(78));
    _title = _make_label(*logo_row, "小棠的方块世界", 42);
    _title->font.outline = 6;
    _title->font.outline_color = Color::hex(0x1b4d18);
    _title->shadow_color = Color::hex(0x2f7a2a);
    _title->shadow_offset = glm::vec2(0, 4);

    // Who is playing, with the links to the look and to the help beside it.
    auto* who = _start_column->add<ui::BoxContainer>(false, COLUMN_GAP);
    who->align = ui::Align::Center;
    who->wrap = true;
    who->line_separation = COMPACT_GAP;
    _who_row = who;
    ui::Panel* pill = _make_pill(*who, Color(0.04f, 0.1f, 0.16f, 0.6f), Color(1, 1, 1, 0.25f), 18);
    auto* pill_row = pill->add<ui::BoxContainer>(false, 10.0f);
    _child_avatar = _make_picture(*pill_row, _avatar_for("boy"), glm::vec2(46));
    auto* lines = pill_row->add<ui::BoxContainer>(true, 2.0f);
    lines->cross_align = ui::Align::Begin;
    _child_name = _make_label(*lines, "小棠", 17);
    _child_sub = _make_label(*lines, "青禾小学 · 一年级小建筑师", 12, Color::hex(0xd8f0ff));

    _player_row = _start_column->add<ui::BoxContainer>(false, 8.0f);
    _player_row->name = "players";
    _player_row->wrap = true;
    _player_row->align = ui::Align::Center;

    _add_row = _start_column->add<ui::BoxContainer>(false, 8.0f);
    _add_row->visible = false;
    _name_field = _add_row->add<ui::TextField>(_fonts, "输入名字，比如：小棠");
    _name_field->name = "name_field";
    _name_field->max_length = ProfileNames::MAX_CODE_POINTS;
    _name_field->custom_min_size = glm::vec2(NAME_FIELD_WIDTH, MIN_TOUCH);
    _name_field->font().size = 16;
    _name_field->normal = _style_box(Color(0, 0, 0, 0.38f), Color(1, 1, 1, 0.4f), 12, 2, 0,
                                     Color(0, 0, 0, 0.28f), 12, 8);
    _name_field->focused_style = _name_field->normal;
    _name_field->focused_style.border = Color::hex(0xffd54f);
    _name_field->on_focus_changed = [this](bool focused) {
        if (!focused) return _platform.stop_text_input();
        _platform.start_text_input();
        _told_input_rect = {};  // a new start of typing hears where the field is again
        _tell_text_input_rect();
    };
    _name_field->on_submit = [this](const std::string&) { _submit_new_name(); };
    ui::Button* use = _make_btn(*_add_row, "用这个名字", GREEN, glm::vec2(0, MIN_TOUCH), 16, 12);
    _use_name_btn = use;
    use->name = "use_name";
    use->on_pressed = [this] { _submit_new_name(); };

    // The two modes, and the start button under them (beside them on a short screen).
    _modes_row = _start_column->add<ui::BoxContainer>(false, COLUMN_GAP);
    _modes_row->wrap = true;
    _modes_row->line_separation = COLUMN_GAP;
    _modes_row->align = ui::Align::Center;
    ui::BoxContainer* modes = _modes_row;
    _creative_btn = _make_btn(*modes, "创造模式\n无限方块 · 能飞 · 没危险", DARK_BUTTON,
                              glm::vec2(MODE_WIDTH, MODE_HEIGHT), 16, 14);
    _creative_btn->name = "mode_creative";
    _survival_btn = _make_btn(*modes, "生存模式\n10颗红心 · 晚上有僵尸", DARK_BUTTON,
                              glm::vec2(MODE_WIDTH, MODE_HEIGHT), 16, 14);
    _survival_btn->name = "mode_survival";
    for (ui::Button* b : {_creative_btn, _survival_btn}) {
        bool survival = b == _survival_btn;
        b->on_pressed = [this, survival] {
            raise("mode_changed", {survival ? "true" : "false"});
            _highlight_mode(survival);
        };
    }
    _highlight_mode(false);

    _start_btn = _make_btn(*_modes_row, "▶  开始游戏", Color::hex(0x8be36a), glm::vec2(280, 62), 24,
                           18, true, 5);
    _start_btn->name = "start_game";
    _start_btn->on_pressed = [this] { _start_pressed(); };
    _links = who->add<ui::BoxContainer>(false, COLUMN_GAP);
    auto link = [&](const char* name, const char* caption, std::function<void()> press) {
        ui::Button* b = _make_btn(*_links, caption, Color(0.04f, 0.1f, 0.16f, 0.55f),
                                  glm::vec2(0, MIN_TOUCH), 15, 12, false, 0);
        b->name = name;
        b->on_pressed = std::move(press);
    };
    link("start_help", "❓ 怎么玩？", [this] { open(HudPanel::Help); });
    link("start_appearance", "👦 角色 / 宠物", [this] { open(HudPanel::Appearance); });
}

// The field in window pixels, for the IME's candidate list; told again whenever the layout moves
// it while it has the keyboard.
void GameHUD::_tell_text_input_rect() {
    ui::Rect r = _name_field->global_rect();
    std::array<int, 4> px{static_cast<int>(std::lround(r.pos.x * _scale)),
                          static_cast<int>(std::lround(r.pos.y * _scale)),
                          static_cast<int>(std::lround(r.size.x * _scale)),
                          static_cast<int>(std::lround(r.size.y * _scale))};
    if (px == _told_input_rect) return;
    _told_input_rect = px;
    _platform.set_text_input_rect(px[0], px[1], px[2], px[3]);
}

// Centred in the safe area. While a name is typed over an on-screen keyboard the column rises
// until the name row and its button stand above the keyboard, and comes back down after.
void GameHUD::_arrange_start(const ui::Rect& room) {
    _fit_start_column(room.size);
    glm::vec2 column = _start_column->min_size();
    glm::vec2 at(room.pos.x + (room.size.x - column.x) * 0.5f,
                 room.pos.y + std::max(0.0f, (room.size.y - column.y) * 0.5f));
    _start_column->position = at;
    _start_column->size = column;
    bool typing = _keyboard_cover > 0.0f && _add_row->visible && _root.focused() == _name_field;
    if (typing) {
        _start_column->layout();
        float above = _root.size().y - _keyboard_cover - KEYBOARD_GAP;
        float row_bottom = _add_row->global_rect().end().y;
        if (row_bottom > above) _start_column->position.y -= row_bottom - above;
    }
    _start_shade->position = _start_column->position - glm::vec2(START_SHADE_EDGE);
    _start_shade->size = column + glm::vec2(2.0f * START_SHADE_EDGE);
}

// The name field and the button that opens it, in window pixels, told again when they move.
void GameHUD::_tell_keyboard_targets() {
    std::vector<platform::PixelRect> targets;
    for (const ui::Widget* w : {static_cast<const ui::Widget*>(_new_player_btn),
                                static_cast<const ui::Widget*>(_name_field)}) {
        if (!w || !w->is_visible_in_tree()) continue;
        ui::Rect r = w->global_rect();
        targets.push_back({static_cast<int>(std::lround(r.pos.x * _scale)),
                           static_cast<int>(std::lround(r.pos.y * _scale)),
                           static_cast<int>(std::lround(r.size.x * _scale)),
                           static_cast<int>(std::lround(r.size.y * _scale))});
    }
    if (targets == _told_keyboard_targets) return;
    _told_keyboard_targets = targets;
    _platform.set_keyboard_targets(targets);
}

void GameHUD::_fit_start_column(glm::vec2 room) {
    _player_row->wrap_width = std::min(room.x, PLAYER_ROW_MAX);
    _who_row->wrap_width = room.x;
    float pill_extra = _who_row->children().front()->min_size().x - _child_sub->min_size().x;
    _child_sub->max_width = std::max(120.0f, room.x - std::max(0.0f, pill_extra));
    float use = _use_name_btn->min_size().x + _add_row->separation;
    _name_field->custom_min_size.x = std::clamp(room.x - use, NAME_FIELD_MIN, NAME_FIELD_WIDTH);
    _set_start_compact(false, room.x);
    glm::vec2 need = _start_column->min_size();
    if (need.y > room.y || need.x > room.x) _set_start_compact(true, room.x);
}

// A short screen (a phone held sideways) tightens the column: a smaller logo and title, less
// room between the rows, and a narrower start button beside the two modes rather than under them.
void GameHUD::_set_start_compact(bool compact, float width) {
    _start_column->separation = compact ? COMPACT_GAP : COLUMN_GAP;
    // The links to the help and the look stand beside the title, out of the child's row.
    ui::BoxContainer* links_home = compact && width >= LINKS_BESIDE_TITLE ? _logo_row : _who_row;
    if (_links->parent() != links_home) links_home->add_child(_links->shared_from_this());
    _logo->custom_min_size = glm::vec2(compact ? 48.0f : 78.0f);
    _child_avatar->custom_min_size = glm::vec2(compact ? 38.0f : 46.0f);
    // While a new name is typed on a short screen, the card of the child playing now makes room.
    _who_row->children().front()->visible = !(compact && _add_row->visible);
    _title->font.size = compact ? 30 : 42;
    _title->font.outline = compact ? 4 : 6;
    _start_btn->custom_min_size = glm::vec2(std::min(compact ? 180.0f : 280.0f, width),
                                            compact ? MODE_COMPACT_HEIGHT : 62.0f);
    for (ui::Button* b : {_creative_btn, _survival_btn}) {
        b->custom_min_size = compact ? glm::vec2(MODE_COMPACT_WIDTH, MODE_COMPACT_HEIGHT)
                                     : glm::vec2(MODE_WIDTH, MODE_HEIGHT);
        b->font().size = compact ? 14 : 16;
    }
    float two_modes =
        _creative_btn->min_size().x + _modes_row->separation + _survival_btn->min_size().x;
    _modes_row->wrap_width = compact ? width : std::min(two_modes, width);
}

void GameHUD::sync_profile_ui(const HudProfile& p) {
    _profile = p;
    _cur_skin = p.skin;
    _sword_unlocked = p.golden_sword_unlocked;
    _highlight_mode(p.survival);
    _rebuild_player_row(p);
    TextureRef avatar = _avatar_for(p.skin);
    _child_avatar->texture = avatar;
    _status_avatar->texture = avatar;
    _child_name->set_text(p.active);
    _child_sub->set_text("青禾小学 · 一年级小建筑师  ·  " +
                         (p.pet_visible ? _pet_label(p.pet_type) : std::string("不带宠物")));
    _refresh_bag_grid();
    _refresh_custom_ui();
}

void GameHUD::_rebuild_player_row(const HudProfile& p) {
    _player_row->clear_children();
    _make_label(*_player_row, "谁在玩？", 16, Color::hex(0xffffff));
    for (const std::string& name : p.profiles) {
        bool active = name == p.active;
        ui::Button* b = _make_btn(*_player_row, name, active ? ACTIVE_PLAYER : DARK_BUTTON,
                                  glm::vec2(0, MIN_TOUCH), 14, 12, false, 0);
        b->name = "player_" + name;
        if (active) b->normal.border = Color::hex(0xb9f59a);
        b->on_pressed = [this, name] { raise("profile_selected", {name}); };
    }
    ui::Button* add = _make_btn(*_player_row, "+ 新玩家", Color(0.16f, 0.42f, 0.66f, 0.8f),
                                glm::vec2(0, MIN_TOUCH), 14, 12, false, 0);
    add->name = "new_player";
    _new_player_btn = add;
    add->on_pressed = [this] { _toggle_add_row(); };
}

void GameHUD::_highlight_mode(bool survival) {
    auto paint = [this](ui::Button& b, bool active, Color fill, Color border, Color lip) {
        if (!active) {
            fill = Color(0.06f, 0.16f, 0.24f, 0.62f);
            border = Color(1, 1, 1, 0.28f);
            lip = Color(0, 0, 0, 0.25f);
        }
        b.normal = _style_box(fill, border, 14, 2, 3, lip, 10, 6);
        b.hover = _style_box(ui::lightened(fill, 0.07f), border, 14, 2, 3, lip, 10, 6);
        b.pressed = _style_box(ui::darkened(fill, 0.08f), Color::hex(0xffd54f), 14, 2, 3,
                               Color::hex(0xffd54f), 10, 6);
        _outline_caption(b.font(), fill);
    };
    paint(*_creative_btn, !survival, Color(0.22f, 0.56f, 0.24f, 0.82f), Color::hex(0xb9f59a),
          Color::hex(0x1f4d20));
    paint(*_survival_btn, survival, Color(0.62f, 0.22f, 0.22f, 0.82f), Color::hex(0xffab91),
          Color::hex(0x4a1818));
}

// The row opens with its field ready for typing, so the first key already counts.
void GameHUD::_toggle_add_row() {
    _add_row->visible = !_add_row->visible;
    if (_add_row->visible)
        _root.focus(_name_field);
    else
        _root.drop_focus();
}

void GameHUD::_submit_new_name() {
    std::string name = trimmed(_name_field->text());
    if (name.empty()) return;
    _name_field->set_text("");
    _add_row->visible = false;
    _root.drop_focus();
    raise("profile_added", {name});
}

void GameHUD::_start_pressed() {
    hide_start_screen();
    raise("start_game_pressed");
}

std::string GameHUD::_pet_label(const std::string& pet_type) {
    if (pet_type == "cat") return "🐱 小猫咪咪";
    if (pet_type == "rabbit") return "🐰 小兔跳跳";
    if (pet_type == "dragon") return "🐲 小星龙";
    return "🐶 小狗旺财";
}
