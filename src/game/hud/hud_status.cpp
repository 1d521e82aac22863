/*
 * Keeps the in-game readouts in step with the game: status pill, hearts, banner, quick slots,
 * screen tints, toasts and the map picture. _build_status must run first, since update_state
 * writes straight to the widgets it makes; update_state then hands one HudState to the _apply_
 * methods. Status text takes a second step: _apply_status marks it stale, and _fit_status sets it
 * once the room is known. Toasts and the item pill start countdowns that _tick_timers runs down.
 * update_map_texture repaints one shared texture, and only while the map is open.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text_format.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/text_layout.h"
#include "game/hud/hud.h"
#include "game/hud/map_marks.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

float lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

struct PortalTint {
    Color color;
    float alpha;
};

// The colour of the portal's shimmer by kind, pulsing with the UI clock t.
PortalTint portal_tint(const std::string& kind, float ratio, float t) {
    // Alpha follows the charge: at ratio 1 this kind reaches 0.68, so its cap of 0.72 matters only
    // for a ratio above about 1.06. The other kinds are capped the same way, just over their
    // full-charge value.
    if (kind == "aether")
        return {Color(0.24f, 0.72f + 0.12f * std::sin(12 * t), 1.0f),
                std::clamp(ratio * 0.68f, 0.0f, 0.72f)};
    if (kind == "ancient")
        return {Color(0.02f, 0.62f + 0.16f * std::sin(10 * t), 0.78f),
                std::clamp(ratio * 0.72f, 0.0f, 0.76f)};
    if (kind == "end")
        return {Color(0.08f, 0.12f, 0.32f + 0.14f * std::sin(12 * t)),
                std::clamp(ratio * 0.8f, 0.0f, 0.84f)};
    if (kind == "realm")
        return {Color(0.32f + 0.25f * std::sin(10 * t), 0.72f + 0.15f * std::cos(9 * t), 0.95f),
                std::clamp(ratio * 0.76f, 0.0f, 0.8f)};
    // Any kind not matched above, an empty one included, gets this purple.
    return {Color(0.52f + 0.14f * std::sin(14 * t), 0.08f, 0.88f),
            std::clamp(ratio * 0.72f, 0.0f, 0.76f)};
}

std::string count_of(const char* pattern, int n) {
    return format_text(pattern, n);
}

ui::BoxStyle slot_style(bool selected) {
    ui::BoxStyle s;
    // An unselected slot is a dark glass with a light edge, so it reads over sand and snow as
    // over grass; the selected one is light and ringed in white.
    s.fill = selected ? Color(1, 1, 1, 0.28f) : Color(0.04f, 0.1f, 0.16f, 0.5f);
    s.set_border(2.0f, Color(1, 1, 1, selected ? 1.0f : 0.45f));
    s.radius = 14.0f;
    s.set_margin(12, 12);
    s.shadow = Color(0, 0, 0, 0.22f);
    s.shadow_size = 6.0f;
    s.shadow_offset = glm::vec2(0, 3);
    return s;
}

constexpr int STATUS_SIZE = 15;
// The status may shrink this far to stay on one line; a child still reads it.
constexpr int STATUS_MIN_SIZE = 13;
constexpr const char* STATUS_SEPARATOR = "  |  ";

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    // The separator depends on whether anything is written yet, so an empty first part leaves none
    // behind: "" and "a" give just "a".
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

void draw_dot(Image& img, int x, int z, int r, Color c) {
    // A square rather than a disc: r = 2 fills 5 by 5 cells.
    img.fill_rect(x - r, z - r, 2 * r + 1, 2 * r + 1, c);
}

}  // namespace

void GameHUD::_build_status() {
    _status_pill =
        _make_pill(*_ingame, Color(0.04f, 0.1f, 0.16f, 0.58f), Color(1, 1, 1, 0.22f), 16);
    _status_pill->name = "status";
    auto* row = _status_pill->add<ui::BoxContainer>(false, 8.0f);
    _status_avatar = _make_picture(*row, _avatar_for("boy"), glm::vec2(28));
    // Shown until the first state arrives. Pieces and line are set together because _fit_status
    // needs both: the line while it fits in one row, the pieces when it has to break.
    _status_pieces = {"小棠的世界", "🥚 0/6", "🦹 0/3", "创造"};
    _status_line = joined(_status_pieces, STATUS_SEPARATOR);
    _status_label = _make_label(*row, _status_line, STATUS_SIZE);
    _status_label->name = "status_text";
    _hearts_pill =
        _make_pill(*_ingame, Color(0.04f, 0.1f, 0.16f, 0.58f), Color(1, 1, 1, 0.22f), 14);
    _hearts_pill->name = "hearts";
    _hearts_label = _make_label(*_hearts_pill, "", 16);
    _hearts_pill->visible = false;
    _banner = _ingame->add<ui::Panel>(
        _style_box(Color(0.24f, 0.15f, 0.09f, 0.86f), Color::hex(0xffd54f), 12, 2));
    _banner->name = "banner";
    _banner_label = _make_label(*_banner, "", 15, Color::hex(0xffe082));
    _banner_label->h_align = ui::Align::Center;
    _banner_label->balanced = true;
    _banner->visible = false;
    _item_pill = _make_pill(*_ingame, Color(0, 0, 0, 0.5f), Color(1, 1, 1, 0.16f), 12);
    _item_pill->name = "item_pill";
    _item_pill_label = _make_label(*_item_pill, "", 14);
    _item_pill_label->h_align = ui::Align::Center;
    _item_pill->visible = false;
}

void GameHUD::update_state(const HudState& s) {
    _state = s;
    if (s.golden_sword != _sword_unlocked) {
        _sword_unlocked = s.golden_sword;
        _refresh_bag_grid();
    }
    // Only a change pops the pill up; without this test each update would restart its countdown.
    if (s.selected_item != _last_selected_item) _apply_selected_item(s.selected_item);
    _apply_status(s);
    _apply_overlays(s);
    _apply_controls(s);
    _apply_parent_corner(s);
    _banner->visible = !s.status_line.empty();
    _banner_label->set_text(s.status_line);
    _apply_quick_slots(s);
}

std::vector<std::string> GameHUD::_status_parts(const HudState& s) {
    // A count past the goal still reads 6/6.
    std::string eggs = s.eggs >= 6 ? "👑 6/6" : count_of("🥚 %d/6", s.eggs);
    std::string villains =
        s.villains_reformed >= 3 ? "🦸 反派克星" : count_of("🦹 %d/3", s.villains_reformed);
    // Survival wins over flying when a state has both set.
    std::string mode = s.survival ? "生存" : s.flying ? "飞行" : "创造";
    std::string realm(REALM_NAMES[realm_index(s.realm)].status_prefix);
    std::string him = s.him_mode ? "⚡ HIM觉醒 · " : "";
    std::vector<std::string> parts = {him + realm + s.profile_name + "的世界", eggs, villains,
                                      mode};
    if (s.temple_badge) parts.push_back("🗡️24");
    return parts;
}

// The pill shares the top row with the round buttons: on a narrow screen its text first gets a
// little smaller to stay on one line, and past that it breaks between its parts into even lines,
// never inside a word (a lone "造" under "创" reads as nothing).
void GameHUD::_fit_status(float room) {
    // The same room again means nothing to measure. New text gets past this test because
    // _apply_status sets _status_room to -1, which no real width equals.
    if (room == _status_room) return;
    _status_room = room;
    _status_label->max_width = room;
    // Tries 15, 14, then 13 and keeps the first size whose single line is no wider than the room.
    for (int size = STATUS_SIZE; size >= STATUS_MIN_SIZE; --size) {
        if (_fonts.measure(_status_line, size, 0).width > room) continue;
        _status_label->font.size = size;
        _status_label->set_text(_status_line);
        return;
    }
    // No size fits on one line, so the text goes back to full size; the breaking measures with
    // that same size, so the lines are as wide as they will be drawn.
    _status_label->font.size = STATUS_SIZE;
    std::vector<std::string> lines =
        ui::break_between_parts(_status_pieces, STATUS_SEPARATOR, room, STATUS_SIZE, 0, _fonts);
    _status_label->set_text(joined(lines, "\n"));
}

void GameHUD::_apply_status(const HudState& s) {
    std::vector<std::string> parts = _status_parts(s);
    // Only changed parts cost a new fit. Until _fit_status runs again the label keeps its old
    // text.
    if (parts != _status_pieces) {
        _status_pieces = std::move(parts);
        _status_line = joined(_status_pieces, STATUS_SEPARATOR);
        _status_room = -1.0f;  // fitted afresh at the next layout
    }
    _status_avatar->texture = _avatar_for(s.him_mode ? "him" : _cur_skin);
    _hearts_pill->visible = s.survival;
    std::string hearts = "生存 ";
    // Always ten hearts: health 7 gives seven red and three white, and anything above 10 still
    // shows ten red.
    for (int i = 0; i < 10; ++i) hearts += i < s.health ? "❤️" : "🤍";
    _hearts_label->set_text(hearts);
}

void GameHUD::_apply_selected_item(int id) {
    _last_selected_item = id;
    _item_pill_label->set_text(std::string(Blocks::get_def(id).name));
    _item_pill->visible = true;
    // Another change while the pill is up starts the full time again rather than adding to it.
    _item_pill_left = ITEM_PILL_SECONDS;
    _bag_btn_icon->texture = atlas->get_item_icon(id);
}

void GameHUD::_apply_quick_slots(const HudState& s) {
    for (std::size_t i = 0; i < _slot_btns.size(); ++i) {
        // When the state lists fewer slots than there are buttons, the buttons left over keep
        // their last item.
        if (i < s.quick_slots.size()) _slot_items[i] = s.quick_slots[i];
        _slot_icons[i]->texture = atlas->get_item_icon(_slot_items[i]);
        ui::Button& b = *_slot_btns[i];
        // Compared by item, not by slot, so one item held in two slots lights both.
        b.normal = slot_style(_slot_items[i] == s.selected_item);
        // Hover and pressed are copies, so normal has to be set first. Hover then raises the
        // fill's alpha from 0.28 to 0.36 on a selected slot and from 0.5 to 0.58 on the others.
        b.hover = b.normal;
        b.hover.fill.a += 0.08f;
        b.pressed = b.normal;
        b.pressed.border = Color::hex(0xffd54f);
    }
}

void GameHUD::_apply_overlays(const HudState& s) {
    // Each call closes 18% of the gap that is left: entering water from 0 gives about 0.061, then
    // 0.111, nearing 0.34. The speed therefore depends on how often states arrive.
    _water->color.a = lerp(_water->color.a, s.in_water ? 0.34f : 0.0f, 0.18f);
    // While charging, the tint is set outright and tracks the charge at once. Afterwards only
    // alpha fades, by a quarter per call, so the last kind's colour stays to the end.
    if (s.portal_charge > 0.01f) {
        PortalTint tint =
            portal_tint(s.portal_kind, s.portal_charge, static_cast<float>(_ui_clock));
        _portal->color = tint.color.with_alpha(tint.alpha);
    } else {
        _portal->color.a = lerp(_portal->color.a, 0.0f, 0.25f);
    }
    float t = static_cast<float>(_ui_clock);
    // A pulse of 1 swings the target between 0.2 and 0.34; a pulse of 0.5 swings it between 0.1
    // and 0.17. Taking abs makes it beat twice per sine period.
    float target =
        std::clamp(s.darkness_pulse * (0.2f + 0.14f * std::abs(std::sin(4.5f * t))), 0.0f, 0.34f);
    _darkness->color.a = lerp(_darkness->color.a, target, 0.16f);
}

void GameHUD::set_mining_progress(float ratio, const std::string& text) {
    mining_ratio = std::clamp(ratio, 0.0f, 1.0f);
    mining_text = text;
}

void GameHUD::flash_hurt() {
    // A second hit during a flash puts it back to full strength instead of adding up.
    _hurt_alpha = HURT_ALPHA;
    _hurt->color.a = _hurt_alpha;
}

void GameHUD::show_toast(const std::string& text) {
    _toast_text = text;
    _toast_left = text.empty() ? 0.0f : TOAST_SECONDS;
    _toast_label->set_text(text);
    // Must be settled before _toast_waits is asked below, since that reads it.
    _toast_answers_bag = is_open(HudPanel::Bag);
    _toast_panel->visible = !text.empty() && !_toast_waits();
}

// A toast never covers an open panel: over the start screen, a menu, the map or the realm
// selector it waits (heard at once, shown once the panel closes, for its whole time). Over the
// bag only the answer to a tap in it shows, on the grid under the bag's header; one that came
// before the bag opened (the welcome, say) waits for it to close like the rest.
bool GameHUD::_toast_waits() const {
    const auto bag = static_cast<std::size_t>(HudPanel::Bag);
    // An open bag is passed over only for a toast that answers it; any other open panel still
    // holds that toast back.
    for (std::size_t i = 0; i < PANEL_COUNT; ++i)
        if (_panels[i].open && (i != bag || !_toast_answers_bag)) return true;
    return false;
}

void GameHUD::_tick_timers(float dt) {
    // A waiting toast loses no time: one with 1.5 seconds left when a menu opens is hidden, then
    // shows for those 1.5 seconds after it closes.
    if (_toast_left > 0.0f && _toast_waits()) {
        _toast_panel->visible = false;
    } else if (_toast_left > 0.0f) {
        _toast_panel->visible = true;
        _toast_left -= dt;
        if (_toast_left <= 0.0f) {
            _toast_text.clear();
            _toast_panel->visible = false;
        }
    }
    // Unlike the toast, the pill counts down even under an open panel.
    if (_item_pill_left > 0.0f) {
        _item_pill_left -= dt;
        if (_item_pill_left <= 0.0f) _item_pill->visible = false;
    }
}

// ---- Map ---------------------------------------------------------------------------------

Image GameHUD::paint_map(const WorldData& w, glm::vec3 ppos, float pyaw, bool temple_summoned) {
    // Later layers overwrite earlier ones: ground, landmarks, heading, then the player on top.
    Image img(MAP_SIZE, MAP_SIZE);
    for (int z = 0; z < MAP_SIZE; ++z)
        for (int x = 0; x < MAP_SIZE; ++x)
            img.set_pixel(x, z, Blocks::get_def(w.get_surface_type(x, z)).color.with_alpha(1.0f));
    for (const MapMark* m = MapMarks::begin(); m != MapMarks::end(); ++m)
        MapMarks::paint(img, *m, m->x, m->z);
    const MapMark& temple = temple_summoned ? MapMarks::temple() : MapMarks::altar();
    MapMarks::paint(img, temple, temple.x, temple.z);
    // Three cells of margin keep the whole 5 by 5 dot on the image.
    int px = std::clamp(WorldData::cell_of(ppos.x), 3, MAP_SIZE - 4);
    int pz = std::clamp(WorldData::cell_of(ppos.z), 3, MAP_SIZE - 4);
    for (int s = 1; s <= 5; ++s) {
        // Yaw 0 points toward smaller z: the line runs from pz - 1 to pz - 5, and the dot painted
        // afterwards covers its first two cells.
        int hx = std::clamp(static_cast<int>(std::lround(px - std::sin(pyaw) * s)), 1, 126);
        int hz = std::clamp(static_cast<int>(std::lround(pz - std::cos(pyaw) * s)), 1, 126);
        img.set_pixel(hx, hz, Color(1, 1, 1, 1));
    }
    draw_dot(img, px, pz, 2, Color::hex(MapMarks::player().rgb));
    return img;
}

void GameHUD::update_map_texture(const WorldData& w, glm::vec3 ppos, float pyaw,
                                 bool temple_summoned) {
    if (!is_open(HudPanel::Map)) return;
    // One texture, repainted: the renderer uploads it again when its revision moves on.
    Image picture = paint_map(w, ppos, pyaw, temple_summoned);
    if (_map_texture) {
        _map_texture->image = std::move(picture);
        ++_map_texture->revision;
    } else {
        _map_texture = std::make_shared<Texture>(std::move(picture), true);
    }
    // Assigned on each repaint, so a picture widget made after the texture still picks it up.
    if (_map_picture) _map_picture->texture = _map_texture;
}
