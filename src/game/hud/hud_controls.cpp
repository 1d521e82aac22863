/*
 * Builds the in-game buttons, restyles them from each HudState snapshot, and draws the crosshair,
 * mining bar and joystick straight onto the canvas. Presses leave through raise() as named events,
 * apart from the map, help, pause and bag buttons, which open HUD panels directly. The break and
 * place buttons also keep a Hold, started on touch-down, aged by _advance_holds and ended on
 * touch-up or by _release_holds. The builders must run before a snapshot is applied, since the
 * apply methods dereference the button pointers stored here.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/painter.h"
#include "engine/ui/picture_rect.h"
#include "game/hud/hud.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

namespace {

constexpr float CANDY_RADIUS = 18.0f;
constexpr float SLOT_SIZE = 64.0f;
constexpr float SLOT_COMPACT = 52.0f;
constexpr float BAG_BUTTON_WIDTH = 104.0f;
constexpr float HOTBAR_GAP = 10.0f;
constexpr float HOTBAR_COMPACT_GAP = 6.0f;
constexpr int JOY_RING_SEGMENTS = 40;
// Both knob sizes are shares of JOY_RADIUS, so changing the stick's radius keeps its proportions.
constexpr float KNOB_RADIUS = 0.43f * GameHUD::JOY_RADIUS;
constexpr float KNOB_HIGHLIGHT_RADIUS = 0.22f * GameHUD::JOY_RADIUS;

const Color BREAK_DEFAULT = Color::hex(0xffae62);
const Color PLACE_DEFAULT = Color::hex(0x7cde5a);
const Color FLY_COLOR = Color::hex(0xc29ef5);
const Color JUMP_COLOR = Color::hex(0x6dc0f5);

// The break button's colour follows the verb the controller puts on it.
Color break_color(const std::string& label) {
    static const std::pair<const char*, std::uint32_t> COLORS[] = {
        {"摸", 0xff98b6}, {"赶", 0xc499f3}, {"砍", 0xf26b6b}, {"打", 0xf26b6b}, {"播", 0xffd15c},
        {"孵", 0xffd15c}, {"点", 0xffd15c}, {"抽", 0xffd15c}, {"变", 0xffd15c}, {"激", 0x64ffda},
        {"倒", 0x4fc3f7}, {"浇", 0x4fc3f7}, {"喂", 0x4fc3f7}, {"骑", 0xff80ab}, {"坐", 0xff80ab},
        {"玩", 0xff80ab}, {"闪", 0xb388ff}, {"下", 0xffab40}, {"踩", 0xff8a65}, {"投", 0xff8a65},
        {"开", 0xd7a86e}, {"关", 0xd7a86e}, {"拆", 0xd7a86e}, {"睡", 0xc58be0}};
    // The whole label has to equal a table entry; a longer label that merely starts with one of
    // these verbs gets the default. The plain digging label 挖 has no entry, so it lands on
    // BREAK_DEFAULT too.
    for (const auto& [verb, rgb] : COLORS)
        if (label == verb) return Color::hex(rgb);
    return BREAK_DEFAULT;
}

// Attacks repeat while the button is held; digging never does (the controller mines instead).
bool is_attack(const std::string& label) {
    return label == "砍" || label == "打" || label == "砸";
}

// What the place button shows for one held item: its caption, its fill, and the glow flag handed
// on to _set_candy_style.
struct PlaceLook {
    const char* caption;
    Color color;
    bool glow;
};

// The place button by the held item, first match wins; only plain placing does not glow.
PlaceLook place_look(int item, const std::string& action_label) {
    // Flint, the eye and the water bucket need the matching action label as well as the item,
    // while the items further down decide on their own. A water bucket held while the label reads
    // 挖 therefore falls through to the plain 放.
    if (item == Blocks::FLINT_ITEM && action_label == "点")
        return {"点", Color::hex(0xffd15c), true};
    if (item == Blocks::EYE_OF_ENDER_ITEM && action_label == "点")
        return {"点", Color::hex(0x64ffda), true};
    if (item == Blocks::WATER_BUCKET_ITEM && action_label == "倒")
        return {"倒", Color::hex(0x4fc3f7), true};
    if (item == Blocks::SNOWBALL_ITEM) return {"扔", Color::hex(0x81d4fa), true};
    if (item == Blocks::WIND_CHARGE_ITEM) return {"风", Color::hex(0x80deea), true};
    if (item == Blocks::FIREWORK_ITEM) return {"飞", Color::hex(0xff8a80), true};
    if (item == Blocks::HIM_STAFF_ITEM) return {"雷", Color::hex(0xb388ff), true};
    return {"放", PLACE_DEFAULT, false};
}

}  // namespace

// Needs _ingame to exist already, since all three groups are added beneath it.
void GameHUD::_build_controls() {
    _build_top_bar(*_ingame);
    _build_hotbar(*_ingame);
    _build_action_cluster(*_ingame);
}

// Fills the bar from left to right in the order of the add calls. Each button's pointer is kept so
// that _apply_top_bar can change captions and tints later.
void GameHUD::_build_top_bar(ui::Widget& parent) {
    _top_bar = parent.add<ui::BoxContainer>(false, 6.0f);
    _top_bar->name = "top_bar";
    auto add = [&](const char* name, const char* caption, std::function<void()> press) {
        ui::Button* b = _make_circle_icon_btn(*_top_bar, caption, MIN_TOUCH);
        b->name = name;
        b->on_pressed = std::move(press);
        return b;
    };
    // The closure keeps only the pointer to the event name, so pass string literals, which outlive
    // the button; a temporary string's c_str() would dangle.
    auto raising = [this](const char* event) { return [this, event] { raise(event); }; };
    _him_btn = add("him", "⚡", raising("toggle_him_pressed"));
    _map_btn = add("map", "图", [this] { toggle(HudPanel::Map); });
    _view_btn = add("view", "看", raising("toggle_view_pressed"));
    _day_btn = add("day", "☀️", raising("toggle_day_night_pressed"));
    _sound_btn = add("sound", "🔊", raising("toggle_sound_pressed"));
    _music_btn = add("music", "🎵", raising("toggle_music_pressed"));
    _voice_btn = add("voice", "语", raising("toggle_voice_pressed"));
    _help_btn = add("help", "?", [this] { open(HudPanel::Help); });
    _pause_btn = add("pause", "❚❚", [this] { open(HudPanel::Pause); });
    _him_btn->modulate = Color(1, 1, 1, 0.92f);
}

// Creates one button and icon per entry of _slot_btns, then the wider bag button. The slots start
// with a grass icon as a placeholder until the quick slots are applied.
void GameHUD::_build_hotbar(ui::Widget& parent) {
    _hotbar = parent.add<ui::BoxContainer>(false, HOTBAR_GAP);
    _hotbar->name = "hotbar";
    for (std::size_t i = 0; i < _slot_btns.size(); ++i) {
        auto* b = _hotbar->add<ui::Button>(_fonts);
        b->name = "slot" + std::to_string(i);
        b->custom_min_size = glm::vec2(SLOT_SIZE);
        _slot_icons[i] = _make_picture(*b, atlas->get_item_icon(Blocks::GRASS), glm::vec2(40));
        // Captures the slot's index rather than its item, so a press sends whatever _slot_items
        // holds at that moment, even after the quick slots have changed.
        b->on_pressed = [this, i] { raise("item_selected", {std::to_string(_slot_items[i])}); };
        _slot_btns[i] = b;
    }
    // Runs only after the loop, when every slot has its button and icon.
    _apply_quick_slots(_state);
    // The button's own text is empty because caption and icon are children in a row; that lets the
    // compact hotbar hide the icon and keep the words.
    _bag_btn = _make_btn(*_hotbar, "", Color::hex(0xff9f43), glm::vec2(BAG_BUTTON_WIDTH, SLOT_SIZE),
                         15, 16);
    _bag_btn->name = "bag_button";
    auto* content = _bag_btn->add<ui::BoxContainer>(false, 6.0f);
    content->align = ui::Align::Center;
    auto* caption = _make_label(*content, "🎒\n背包", 15);
    caption->h_align = ui::Align::Center;
    _outline_caption(caption->font, _bag_btn->normal.fill);
    _bag_btn_icon = _make_picture(*content, atlas->get_item_icon(Blocks::GRASS), glm::vec2(28));
    _bag_btn->on_pressed = [this] { toggle(HudPanel::Bag); };
}

// Narrows the hotbar without lowering it: slots go from 64 to 52 wide and the gap from 10 to 6,
// which saves 16 pixels for each slot and its gap. The height stays at SLOT_SIZE, and the bag
// button shrinks from 104 to 64 by dropping its icon.
void GameHUD::_set_hotbar_compact(bool compact) {
    _hotbar->separation = compact ? HOTBAR_COMPACT_GAP : HOTBAR_GAP;
    for (std::size_t i = 0; i < _slot_btns.size(); ++i) {
        _slot_btns[i]->custom_min_size = glm::vec2(compact ? SLOT_COMPACT : SLOT_SIZE, SLOT_SIZE);
        _slot_icons[i]->custom_min_size = glm::vec2(compact ? 34.0f : 40.0f);
    }
    _bag_btn_icon->visible = !compact;
    _bag_btn->custom_min_size.x = compact ? SLOT_SIZE : BAG_BUTTON_WIDTH;
}

// Stacks sneak, stack and two rows of buttons in a column aligned to its end. Buttons whose
// holding matters listen to on_down and on_up; the toggles use on_pressed.
void GameHUD::_build_action_cluster(ui::Widget& parent) {
    _cluster = parent.add<ui::BoxContainer>(true, 8.0f);
    _cluster->name = "cluster";
    _cluster->cross_align = ui::Align::End;
    auto row = [&] {
        auto* r = _cluster->add<ui::BoxContainer>(false, 8.0f);
        r->cross_align = ui::Align::End;
        return r;
    };
    auto candy = [&](ui::Widget& into, const char* name, const char* caption, Color color,
                     glm::vec2 size, int font) {
        ui::Button* b = _make_btn(into, caption, color, size, font, CANDY_RADIUS);
        b->name = name;
        _set_candy_style(*b, color, CANDY_RADIUS, false);
        return b;
    };
    _sneak_btn = candy(*_cluster, "sneak", "🤫 潜行静音", Color::hex(0x26c6da), {0, 46}, 16);
    _sneak_btn->on_pressed = [this] { raise("action_sneak_toggled"); };
    _sneak_btn->visible = false;
    _stack_btn = candy(*_cluster, "stack", "叠 ↑", Color::hex(0xffca58), {64, 46}, 18);
    _stack_btn->on_pressed = [this] { raise("action_stack_toggled"); };
    ui::BoxContainer* first = row();
    _break_btn = candy(*first, "break", "挖", BREAK_DEFAULT, {80, 80}, 32);
    _break_btn->on_down = [this] { _break_down(); };
    _break_btn->on_up = [this] { _break_up(); };
    _fly_btn = candy(*first, "fly", "飞", FLY_COLOR, {60, 60}, 22);
    _fly_btn->on_pressed = [this] { raise("action_fly_toggled"); };
    ui::BoxContainer* second = row();
    _place_btn = candy(*second, "place", "放", PLACE_DEFAULT, {68, 68}, 26);
    _place_btn->on_down = [this] { _place_down(); };
    _place_btn->on_up = [this] { _place_up(); };
    _descend_btn = candy(*second, "descend", "⬇降", JUMP_COLOR, {58, 68}, 18);
    _descend_btn->on_down = [this] { raise("action_descend_changed", {"true"}); };
    _descend_btn->on_up = [this] { raise("action_descend_changed", {"false"}); };
    // Hidden until a snapshot says the player is flying; _apply_controls then shows it between
    // place and jump.
    _descend_btn->visible = false;
    _jump_btn = candy(*second, "jump", "跳", JUMP_COLOR, {68, 68}, 24);
    _jump_btn->on_down = [this] { raise("action_jump_changed", {"true"}); };
    _jump_btn->on_up = [this] { raise("action_jump_changed", {"false"}); };
}

// ---- Holds -------------------------------------------------------------------------------

void GameHUD::_break_down() {
    _break_hold = Hold{true, 0.0f, 0.0f, false};
    raise("action_break_held_changed", {"true"});
    raise("action_break_pressed");
}

void GameHUD::_break_up() {
    _break_hold.held = false;
    raise("action_break_held_changed", {"false"});
}

// Unlike break, place sends no held event; listeners see only the first press and its repeats.
void GameHUD::_place_down() {
    _place_hold = Hold{true, 0.0f, 0.0f, false};
    raise("action_place_pressed");
}

void GameHUD::_place_up() {
    _place_hold.held = false;
}

// Ages both holds by dt seconds. Break can raise one long press per hold and repeats only for
// attack verbs; place repeats whatever it shows. The repeat timer starts counting once the initial
// delay has passed, so the first repeat comes roughly delay plus REPEAT_SECONDS after the touch.
void GameHUD::_advance_holds(float dt) {
    if (_break_hold.held) {
        Hold& h = _break_hold;
        h.time += dt;
        // long_raised limits this to once per hold; without it the event would go out on every
        // later call.
        if (!h.long_raised && h.time >= LONG_PRESS_SECONDS) {
            h.long_raised = true;
            raise("action_break_long_pressed");
        }
        // Held is read again in case raising the long press ended the hold. The verb comes from
        // the button's current text, so a hold that began on a block starts repeating if the label
        // turns into an attack.
        if (h.held && h.time >= BREAK_REPEAT_AFTER && is_attack(_break_btn->text())) {
            h.repeat += dt;
            if (h.repeat >= REPEAT_SECONDS) {
                // Resetting to zero instead of subtracting drops any remainder, so one slow frame
                // yields a single press and not a burst.
                h.repeat = 0.0f;
                raise("action_break_pressed");
            }
        }
    }
    if (_place_hold.held) {
        Hold& h = _place_hold;
        h.time += dt;
        if (h.time >= PLACE_REPEAT_AFTER) {
            h.repeat += dt;
            if (h.repeat >= REPEAT_SECONDS) {
                h.repeat = 0.0f;
                raise("action_place_pressed");
            }
        }
    }
}

// Ends everything a finger may be holding without waiting for touch-up. The false events go out
// even when nothing was held, so listeners must accept a repeated false. Place needs no event
// because it never announced a hold.
void GameHUD::_release_holds() {
    _break_hold.held = false;
    _place_hold.held = false;
    raise("action_break_held_changed", {"false"});
    raise("action_jump_changed", {"false"});
    raise("action_descend_changed", {"false"});
}

// ---- Joystick ----------------------------------------------------------------------------

void GameHUD::_follow_joystick(glm::vec2 pos) {
    glm::vec2 d = pos - _joy_at;
    float length = glm::length(d);
    // Only a drag beyond the rim is scaled back, which also keeps a zero length out of the
    // division.
    if (length > JOY_RADIUS) d *= JOY_RADIUS / length;
    _knob = d;
    // Screen y grows downwards, so it is negated to make pushing up positive. A finger two radii
    // above the centre gives d = (0, -2R), clamped to (0, -R), and joy_vec becomes (0, 1).
    joy_vec = glm::vec2(d.x / JOY_RADIUS, -d.y / JOY_RADIUS);
}

void GameHUD::_free_joystick() {
    // A negative finger means nobody holds the stick; _draw_joystick then shows the caption under
    // the knob.
    _joy_finger = -1;
    _knob = glm::vec2(0.0f);
    joy_vec = glm::vec2(0.0f);
}

// ---- Canvas ------------------------------------------------------------------------------

void GameHUD::_draw_canvas(ui::Painter& painter) const {
    if (!_world_takes_touches()) return;
    glm::vec2 c = _root.size() * 0.5f;
    auto bar = [&](float w, float h, Color color) {
        painter.rect(ui::Rect(c - glm::vec2(w, h) * 0.5f, glm::vec2(w, h)), color);
    };
    // Seen from in front the middle of the screen is the child's own chest: nothing to aim at.
    constexpr int FRONT_VIEW = 2;
    if (_state.cam_mode != FRONT_VIEW) {
        // The dark bars go first and are 2 pixels larger each way than the light ones, leaving a 1
        // pixel edge that keeps the cross visible on bright ground.
        bar(28, 4, Color(0, 0, 0, 0.38f));
        bar(4, 28, Color(0, 0, 0, 0.38f));
        bar(26, 2, Color(1, 1, 1, 0.94f));
        bar(2, 26, Color(1, 1, 1, 0.94f));
    }
    _draw_mining_bar(painter, c);
    _draw_joystick(painter);
}

void GameHUD::_draw_mining_bar(ui::Painter& painter, glm::vec2 c) const {
    // Near-zero progress hides the caption along with the bar.
    if (mining_ratio <= 0.005f) return;
    ui::Rect track(c.x - 64.0f, c.y + 22.0f, 128.0f, 8.0f);
    painter.rect(track.grown(2.0f), Color(0, 0, 0, 0.52f));
    painter.rect(track, Color(1, 1, 1, 0.18f));
    Color from = Color::hex(0xffd54f), to = Color::hex(0x69f0ae);
    // One ratio drives both colour and width: at 0.5 the fill is 64 of 128 pixels wide and halfway
    // from yellow to green.
    float k = mining_ratio;
    Color fill(from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
               from.b + (to.b - from.b) * k, 1.0f);
    painter.rect(ui::Rect(track.pos, glm::vec2(128.0f * k, 8.0f)), fill);
    if (mining_text.empty()) return;
    ui::FontStyle font;
    font.size = 13;
    font.color = Color(1, 1, 1, 0.95f);
    ui::TextExtent e = _fonts.measure(mining_text, font.size, 0);
    // The x terms reduce to c.x - e.width / 2, so a 60 pixel caption starts 30 left of the centre.
    glm::vec2 at(c.x - 110.0f + (220.0f - e.width) * 0.5f, track.pos.y + 23.0f - e.ascent);
    painter.text(at, mining_text, font);
}

void GameHUD::_draw_joystick(ui::Painter& painter) const {
    glm::vec2 centre = _joy_at;
    painter.disc(centre, JOY_RADIUS, Color(1, 1, 1, 0.12f));
    painter.ring(centre, JOY_RADIUS, 2.2f, Color(1, 1, 1, 0.35f), JOY_RING_SEGMENTS);
    if (_joy_finger < 0) {
        // Under the resting knob, outlined so the word reads over sand and sky alike.
        ui::FontStyle font;
        font.size = 15;
        font.color = Color(1, 1, 1, 0.95f);
        font.outline = 3;
        font.outline_color = Color(0.05f, 0.1f, 0.16f, 0.85f);
        painter.text(centre + glm::vec2(-8.0f, KNOB_RADIUS + 8.0f), "走", font);
    }
    // _knob is an offset from the stick's centre, at most JOY_RADIUS long, so a full push carries
    // the knob's outer edge past the ring. Shadow, face and highlight are painted in that order,
    // each over the last.
    glm::vec2 knob = centre + _knob;
    painter.disc(knob + glm::vec2(0, 3), KNOB_RADIUS, Color(0, 0, 0, 0.22f));
    painter.disc(knob, KNOB_RADIUS, Color::hex(0xd7ecff));
    painter.disc(knob + glm::vec2(-4, -5), KNOB_HIGHLIGHT_RADIUS, Color(1, 1, 1, 0.92f));
}

// ---- From the snapshot -------------------------------------------------------------------

void GameHUD::_apply_controls(const HudState& s) {
    // This text is more than a caption: _advance_holds reads it back to decide whether a held
    // break repeats.
    _break_btn->set_text(s.action_label);
    _set_candy_style(*_break_btn, break_color(s.action_label), CANDY_RADIUS, false);
    _apply_place_button(s);
    _sneak_btn->visible = s.realm == Realm::ANCIENT;
    _sneak_btn->set_text(s.sneaking ? "🤫 潜行静音 开" : "🤫 潜行静音");
    _set_candy_style(*_sneak_btn, Color::hex(s.sneaking ? 0x00e5ff : 0x26c6da), CANDY_RADIUS,
                     s.sneaking);
    _stack_btn->set_text(s.stack_mode ? "叠 ↑ 开" : "叠 ↑");
    _set_candy_style(*_stack_btn, Color::hex(s.stack_mode ? 0xffd458 : 0xffca58), CANDY_RADIUS,
                     s.stack_mode);
    _fly_btn->set_text(s.flying ? "落" : "飞");
    _set_candy_style(*_fly_btn, FLY_COLOR, CANDY_RADIUS, s.flying);
    _descend_btn->visible = s.flying;
    _jump_btn->set_text(s.flying ? "⬆升" : "跳");
    _jump_btn->font().size = s.flying ? 18 : 24;
    glm::vec2 size = s.flying ? glm::vec2(58, 68) : glm::vec2(68, 68);
    // With descend showing, the second row holds three buttons, so place and jump narrow from 68
    // to 58 to match it. The smaller jump font above leaves room for the two-character caption.
    _jump_btn->custom_min_size = _place_btn->custom_min_size = size;
    _set_candy_style(*_jump_btn, JUMP_COLOR, CANDY_RADIUS, false);
    _apply_top_bar(s);
}

void GameHUD::_apply_place_button(const HudState& s) {
    PlaceLook look = place_look(s.selected_item, s.action_label);
    _place_btn->set_text(look.caption);
    _set_candy_style(*_place_btn, look.color, CANDY_RADIUS, look.glow);
}

void GameHUD::_apply_top_bar(const HudState& s) {
    _him_btn->modulate = s.him_mode ? Color::hex(0xffd54f) : Color(1, 1, 1, 0.92f);
    static const char* const VIEW_CAPTIONS[3] = {"看", "背", "正"};
    static const Color VIEW_TINTS[3] = {Color(1, 1, 1, 1), Color::hex(0xa5f59c),
                                        Color::hex(0x80d8ff)};
    // The mode indexes both three-entry tables, so it is clamped first; a value of 5 would show
    // the last view.
    int mode = std::clamp(s.cam_mode, 0, 2);
    _view_btn->set_text(VIEW_CAPTIONS[mode]);
    _view_btn->modulate = VIEW_TINTS[mode];
    _day_btn->set_text(s.is_night ? "🌙" : "☀️");
    _sound_btn->set_text(s.sound_on ? "🔊" : "🔇");
    _sound_btn->modulate = Color(1, 1, 1, s.sound_on ? 1.0f : 0.55f);
    _music_btn->set_text(s.music_on ? "🎵" : "🔕");
    _music_btn->modulate = Color(1, 1, 1, s.music_on ? 1.0f : 0.55f);
    _voice_btn->modulate = Color(1, 1, 1, s.voice_on ? 1.0f : 0.55f);
}
