/*
 * Builds the 2D interface as a widget tree and runs its input, layout and per-frame logic. Touches
 * go to the widgets first, and what they leave becomes joystick or camera movement; player actions
 * leave by name through raise. Whether a panel is open lives in the flags of _panels: _sync_panels
 * copies them to widget visibility, then _arrange sizes and places the tree. Queries that need
 * current geometry therefore run those two first. setup has to build the tree before there is
 * anything to place.
 */
#include "game/hud/hud.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

namespace {

constexpr float EDGE = 14.0f;    // margin between the HUD and the screen's edges
constexpr float TOP = 12.0f;     // top of the first row
constexpr float ROW_GAP = 8.0f;  // between stacked top widgets
constexpr float BANNER_MAX = 640.0f;
constexpr float TOAST_MAX = 540.0f;
constexpr float STATUS_ROOM_MIN = 150.0f;  // less than this beside the top bar: under it

// Indexed by HudPanel.
const char* const PANEL_NAMES[] = {"start", "bag",   "pause",  "map",    "appearance",
                                   "help",  "realm", "parent", "loading"};

// Pairs of skin name and picture file; the name becomes the key in _avatars.
const char* const AVATAR_FILES[][2] = {
    {"boy", "avatar_boy.png"}, {"girl", "avatar_girl.png"}, {"him", "avatar_him.png"}};

}  // namespace

GameHUD::GameHUD(platform::Platform& platform) : _platform(platform), _fonts(platform) {
    // Sets the scale and safe area at once, because converting a touch divides by the scale.
    _fit_to_window(glm::vec2(platform.screen_width(), platform.screen_height()));
}

GameHUD::~GameHUD() = default;

void GameHUD::setup(TextureAtlas& texture_atlas) {
    atlas = &texture_atlas;
    for (const auto& [skin, file] : AVATAR_FILES) {
        Image picture = _platform.load_asset_image(file);
        // An empty picture gets no entry, so a lookup in _avatars can miss.
        if (!picture.empty()) _avatars[skin] = std::make_shared<Texture>(std::move(picture), true);
    }
    // Overlays go in first so that they lie under whatever is added to the root after them.
    _build_overlays();
    _build_controls();
    _build_status();
    _build_start_screen();
    _build_bag();
    _build_pause();
    _build_map_panel();
    _build_appearance();
    _build_help();
    _build_realm_panel();
    _build_parent_panel();
    _build_loading();
    _build_toast();                      // last, so it is drawn over every panel
    _slot(HudPanel::Start).open = true;  // the first thing the child sees
    _sync_panels();
}

void GameHUD::raise(const std::string& name, const std::vector<std::string>& args) {
    // A full log drops its oldest event before taking the new one, so it holds the latest
    // EVENT_LOG_MAX. Events are logged even when no handler is set.
    if (_event_log.size() == EVENT_LOG_MAX) _event_log.erase(_event_log.begin());
    _event_log.push_back({name, args});
    // Called after logging, so events that the handler raises in turn stand behind this one in the
    // log.
    if (_on_action) _on_action(name, args);
}

std::vector<HudEvent> GameHUD::take_event_log() {
    std::vector<HudEvent> out;
    // The swap hands over the events and empties the log in one step, so each event is returned
    // once.
    out.swap(_event_log);
    return out;
}

void GameHUD::_build_overlays() {
    ui::Widget& base = _root.base();
    auto overlay = [&](Color c) {
        // The tints start fully transparent and show only when their alpha is raised, as update
        // does for _hurt.
        auto* rect = base.add<ui::ColorRect>(c.with_alpha(0.0f));
        rect->fill_parent = true;
        return rect;
    };
    _water = overlay(Color(0.07f, 0.4f, 0.68f));
    _portal = overlay(Color(0.58f, 0.1f, 0.88f));
    _darkness = overlay(Color(0.01f, 0.09f, 0.13f));
    _hurt = overlay(Color(0.9f, 0.12f, 0.18f));
    // Added between the tints and the in-game layer, so it is drawn over the first and under the
    // second.
    auto* canvas = base.add<ui::Canvas>();
    canvas->fill_parent = true;
    canvas->on_draw = [this](ui::Painter& p) { _draw_canvas(p); };
    _ingame = base.add<ui::Widget>();
    _ingame->name = "ingame";
    _ingame->fill_parent = true;
    // _sync_panels shows this layer once play has begun and the start screen is closed.
    _ingame->visible = false;
}

void GameHUD::_build_toast() {
    _toast_panel =
        _make_pill(_root.base(), Color(0.05f, 0.12f, 0.2f, 0.82f), Color(1, 1, 1, 0.3f), 14);
    _toast_panel->name = "toast";
    _toast_label = _make_label(*_toast_panel, "", 16);
    // Only a starting limit: _arrange sets it again from the room in the middle of the screen,
    // down to 120.
    _toast_label->max_width = TOAST_MAX;
    _toast_label->balanced = true;
    _toast_label->h_align = ui::Align::Center;
    _toast_panel->visible = false;
}

// ---- Input -------------------------------------------------------------------------------

ui::Touch GameHUD::_touch_of(const platform::InputEvent& event) const {
    // Window pixels become UI units here: at scale 2 a press at x 300 lands at x 150.
    return ui::Touch{event.finger, glm::vec2(event.x, event.y) / _scale, _platform.now_ms()};
}

bool GameHUD::handle_input(const platform::InputEvent& event) {
    using Kind = platform::InputEvent::Kind;
    switch (event.kind) {
        case Kind::TouchPress:
            _on_press(_touch_of(event));
            return true;
        case Kind::TouchDrag:
            _on_drag(_touch_of(event));
            return true;
        case Kind::TouchRelease:
            _on_release(_touch_of(event));
            return true;
        case Kind::KeyDown:
            return _on_key(event);
        case Kind::KeyUp:
            return wants_keyboard();
        case Kind::TextInput:
            return _root.text_input(event.text);
        case Kind::TextEditing:
            return _root.text_compose(event.text);
        case Kind::Resize:
            // The new size is applied, but the event is reported as unused so that the caller can
            // still act on it.
            _fit_to_window(glm::vec2(event.x, event.y));
            return false;
        default:
            return false;
    }
}

void GameHUD::_on_press(const ui::Touch& touch) {
    // The press has to be tested against what is open now, not against the layout of the last
    // drawn frame.
    _sync_panels();
    _arrange();
    // A press that a widget takes goes no further, and one that the world may not have is dropped.
    if (_root.touch_press(touch) || !_world_takes_touches()) return;
    // One finger at a time owns the stick, and a negative id means it is free. A second finger in
    // the same area falls through and looks around instead.
    if (_joy_finger < 0 && glm::distance(touch.pos, _joy_at) <= JOY_CAPTURE_RADIUS) {
        _joy_finger = touch.finger;
        _follow_joystick(touch.pos);
        return;
    }
    if (_look_finger < 0) {
        _look_finger = touch.finger;
        _look_last = touch.pos;
    }
}

void GameHUD::_on_drag(const ui::Touch& touch) {
    if (_root.touch_move(touch) || !_world_takes_touches()) return;
    if (touch.finger == _joy_finger) {
        _follow_joystick(touch.pos);
        return;
    }
    if (_look_finger < 0) {
        // A finger that began on a button starts looking from where it is now: no jump.
        _look_finger = touch.finger;
        _look_last = touch.pos;
        return;
    }
    if (touch.finger != _look_finger) return;
    // Deltas add up, so several drags between two reads all count: moves of 4 and then 3 leave 7.
    look_delta += touch.pos - _look_last;
    _look_last = touch.pos;
}

void GameHUD::_on_release(const ui::Touch& touch) {
    // Both roles are given up without asking whether the world takes touches. A finger lifted
    // after a panel opened would otherwise keep the stick or the view.
    if (touch.finger == _joy_finger) _free_joystick();
    if (touch.finger == _look_finger) _look_finger = -1;
    _root.touch_release(touch);
}

bool GameHUD::_on_key(const platform::InputEvent& event) {
    using PKey = platform::Key;
    // Without a text field in focus only Escape is used, and only if it closed a panel. Repeats
    // are ignored, so holding the key does not close one panel after another.
    if (!wants_keyboard()) return event.key == PKey::Escape && !event.repeat && close_top_panel();
    switch (event.key) {
        case PKey::Backspace:
            _root.key_press(ui::Key::Backspace);
            break;
        case PKey::Enter:
            _root.key_press(ui::Key::Enter);
            break;
        case PKey::Escape:
            _root.key_press(ui::Key::Escape);
            break;
        default:
            break;
    }
    return true;  // typing a name must not fly or open the bag
}

// ---- Layout ------------------------------------------------------------------------------

void GameHUD::_fit_to_window(glm::vec2 window) {
    // From here on sizes are in UI units: the root is the window divided by the scale.
    _scale = ui::Root::scale_for(window);
    _root.set_size(window / _scale);
    // Insets from outside are held to the screen: none below zero, none past the middle.
    glm::vec2 size = _root.size();
    platform::SafeInsets in = _platform.safe_insets();
    // At scale 2 an inset of 60 pixels becomes 30 units. On a screen 400 units wide each side
    // stops at 200, so the two together cannot give the safe area a negative width.
    auto inset = [&](float px, float half) { return std::clamp(px / _scale, 0.0f, half); };
    glm::vec2 lead(inset(in.left, size.x * 0.5f), inset(in.top, size.y * 0.5f));
    glm::vec2 trail(inset(in.right, size.x * 0.5f), inset(in.bottom, size.y * 0.5f));
    _safe = ui::Rect(lead, size - lead - trail);
    // The keyboard may cover the full height, so its limit is the whole screen and not half.
    _keyboard_cover = inset(_platform.keyboard_cover(), size.y);
}

void GameHUD::_sync_panels() {
    for (const PanelSlot& slot : _panels)
        if (slot.layer) slot.layer->visible = slot.open;
    // Other panels leave the in-game widgets visible beneath them; only the start screen hides
    // them.
    if (_ingame) _ingame->visible = _playing && !is_open(HudPanel::Start);
    // The device's back closes what Escape closes: every panel but the start screen.
    bool closable = false;
    for (std::size_t i = 0; i < PANEL_COUNT; ++i) {
        auto panel = static_cast<HudPanel>(i);
        // Loading is left out as well, since it is not for the player to close.
        closable |= _panels[i].open && panel != HudPanel::Start && panel != HudPanel::Loading;
    }
    _platform.set_back_closes_panel(closable);
}

namespace {

// An anchored group takes exactly its minimum size, so it shrinks again when its text does.
void place(ui::Widget& w, glm::vec2 pos) {
    w.position = pos;
    w.size = w.min_size();
}

bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    // Rectangles that merely share an edge do not overlap, since the common part then has no width
    // or height.
    ui::Rect both = a.intersected(b);
    return both.size.x > 0.0f && both.size.y > 0.0f;
}

}  // namespace

// Places the anchored groups from their minimum sizes inside the safe area; the containers then
// lay out inside.
void GameHUD::_arrange() {
    // Layout can be asked for before setup has built the widgets; there is nothing to place until
    // then.
    if (!_start_column) return;
    ui::Rect room(_safe.pos + glm::vec2(EDGE, TOP), _safe.size - glm::vec2(2 * EDGE, 2 * TOP));
    // The top goes first: it places the hearts, whose right edge limits the banner and toast
    // below.
    float second_row = _arrange_top(room);
    _arrange_bottom(room);

    // The banner and the toast share the middle, clear of the hearts on the left.
    float left_used =
        _hearts_pill->visible ? _hearts_pill->global_rect().end().x + ROW_GAP : room.pos.x;
    // The same width is given up on both sides so that centred text clears the hearts. In a room
    // 600 wide with 100 used on the left, 600 - 2 * 100 leaves 400.
    float middle = room.size.x - 2.0f * (left_used - room.pos.x);
    // The limit is for the text alone, so the banner's own margins come off first. It has to be
    // set before place, which reads the minimum size that follows from it.
    _banner_label->max_width =
        std::max(160.0f, std::min(BANNER_MAX, middle) - _banner->style.margin_size().x);
    place(*_banner, glm::vec2(_centred_x(_banner->min_size().x), second_row));
    float toast_top = _banner->visible ? second_row + _banner->size.y + ROW_GAP : second_row;
    _toast_label->max_width =
        std::max(120.0f, std::min(TOAST_MAX, middle - _toast_panel->style.margin_size().x));
    place(*_toast_panel, glm::vec2(_centred_x(_toast_panel->min_size().x), toast_top));

    _arrange_start(room);
    _arrange_bag(room);
    _fit_help_text(_safe.size);
    _fit_panels();
    for (const PanelSlot& slot : _panels)
        if (slot.frame) {
            slot.frame->position = _safe.pos;
            slot.frame->size = _safe.size;
        }
    // The containers lay out only now, after the sizes and positions of the groups above are
    // settled.
    _root.layout();
    if (_root.focused() == _name_field) _tell_text_input_rect();
    _tell_keyboard_targets();
    // Over the open bag the toast leaves the header clear: it sits on the grid, under it.
    if (is_open(HudPanel::Bag) && _toast_panel->visible) {
        // The header's rectangle is known only after the full layout, so the toast is moved
        // afterwards and laid out again by itself.
        _toast_panel->position.y = _bag_header->global_rect().end().y + ROW_GAP;
        _toast_panel->layout();
    }
}

// The top bar at the top right, in as many even rows as the width asks for; the status pill
// beside it where there is room for its text, under it where not, and the hearts under the pill.
// Returns where the middle row (banner, toast) starts.
float GameHUD::_arrange_top(const ui::Rect& room) {
    // Wrapping left on from the last call would falsify the width of a single row, so it is
    // switched off before measuring.
    _top_bar->wrap = false;
    float one_row = _top_bar->min_size().x;
    int buttons = 0;
    for (const auto& child : _top_bar->children()) buttons += child->visible ? 1 : 0;
    int rows = std::max(1, static_cast<int>(std::ceil(one_row / std::max(1.0f, room.size.x))));
    if (rows > 1 && buttons > 0) {
        // Eight buttons 50 wide and 6 apart measure 442, which in a room of 400 makes 2 rows of 4.
        // One step is (442 + 6) / 8 = 56, so the wrap width is 4 * 56 - 6 + 0.5 = 218.5. The half
        // unit absorbs rounding that could push the fourth button down.
        int per_row = (buttons + rows - 1) / rows;
        float button = (one_row + _top_bar->separation) / static_cast<float>(buttons);
        _top_bar->wrap = true;
        _top_bar->wrap_width = per_row * button - _top_bar->separation + 0.5f;
    }
    glm::vec2 bar = _top_bar->min_size();
    place(*_top_bar, glm::vec2(room.end().x - bar.x, room.pos.y));
    // What the pill adds around its text, needed to turn a width for the pill into one for the
    // label.
    float pill_extra = _status_pill->min_size().x - _status_label->min_size().x;
    float beside = _top_bar->position.x - ROW_GAP - room.pos.x - pill_extra;
    bool under = beside < STATUS_ROOM_MIN;
    // The text is given at least STATUS_ROOM_MIN, even when the row under the bar is narrower than
    // that.
    _fit_status(std::max(STATUS_ROOM_MIN, under ? room.size.x - pill_extra : beside));
    float pill_top = under ? room.pos.y + bar.y + ROW_GAP : room.pos.y;
    place(*_status_pill, glm::vec2(room.pos.x, pill_top));
    float below_pill = pill_top + _status_pill->size.y + ROW_GAP;
    float hearts_extra = _hearts_pill->min_size().x - _hearts_label->min_size().x;
    _hearts_label->max_width = room.size.x - hearts_extra;
    place(*_hearts_pill, glm::vec2(room.pos.x, below_pill));
    float below_hearts =
        _hearts_pill->visible ? below_pill + _hearts_pill->size.y + ROW_GAP : below_pill;
    // With the pill under the bar, the middle row starts below the hearts too. Beside the bar it
    // may start level with them, because _arrange keeps it clear of them sideways. In both cases
    // it stays below the bar.
    return std::max(under ? below_hearts : below_pill, room.pos.y + bar.y + ROW_GAP);
}

// The joystick bottom left, the action cluster bottom right and the hotbar between them, made
// narrower if that lets it fit. Where it still does not (an upright phone) it takes the bottom
// row itself and the other two stand on it. The joystick then rises until no button lies under
// its ring.
void GameHUD::_arrange_bottom(const ui::Rect& room) {
    glm::vec2 cluster = _cluster->min_size();
    float ring_right = _safe.pos.x + JOY_INSET + JOY_RADIUS + ROW_GAP;
    float cluster_left = room.end().x - cluster.x - ROW_GAP;
    float between = cluster_left - ring_right;
    // The full form is measured first, so a hotbar made compact earlier can grow back when there
    // is room. If even the compact form is too wide, the full one returns, as it then gets a row
    // to itself.
    _set_hotbar_compact(false);
    if (_hotbar->min_size().x > between) _set_hotbar_compact(true);
    if (_hotbar->min_size().x > between) _set_hotbar_compact(false);  // it goes under them
    glm::vec2 hotbar = _hotbar->min_size();
    bool fits = hotbar.x <= between;
    // Centred, but pushed aside by the joystick or the cluster if need be. std::clamp needs its
    // lower bound not to exceed the upper, and that holds only because this branch is taken when
    // the hotbar fits.
    float hotbar_x = fits ? std::clamp(_centred_x(hotbar.x), ring_right, cluster_left - hotbar.x)
                          : _centred_x(hotbar.x);
    place(*_hotbar, glm::vec2(hotbar_x, _safe.end().y - TOP - hotbar.y));
    // The line the other two groups stand on: the bottom of the safe area, or just above a hotbar
    // that has the row to itself.
    float ground = fits ? _safe.end().y : _hotbar->position.y - ROW_GAP;
    place(*_cluster, glm::vec2(room.end().x - cluster.x, ground - EDGE - cluster.y));
    // Both are laid out ahead of the rest because _joystick_is_clear reads the rectangles of their
    // buttons.
    _hotbar->layout();
    _cluster->layout();

    _joy_at = glm::vec2(_safe.pos.x + JOY_INSET, ground - JOY_INSET);
    // The stick climbs in steps of ROW_GAP and stops here even if a button is still under it, so
    // the loop ends on any screen.
    float highest = room.pos.y + JOY_RADIUS;
    while (!_joystick_is_clear() && _joy_at.y > highest) _joy_at.y -= ROW_GAP;

    glm::vec2 pill = _item_pill->min_size();
    // The item pill sits above whatever is highest in the middle: the hotbar if it fits, otherwise
    // the cluster or the ring.
    float over =
        fits ? _hotbar->position.y : std::min(_cluster->position.y, _joy_at.y - JOY_RADIUS);
    place(*_item_pill, glm::vec2(_centred_x(pill.x), over - ROW_GAP - pill.y));
}

float GameHUD::_centred_x(float width) const {
    // Centred in the safe area, not the screen: 300 wide from x 40, a width of 100 starts at 40 +
    // 100 = 140.
    return _safe.pos.x + (_safe.size.x - width) * 0.5f;
}

// True when no button of the hotbar or the cluster lies under the joystick's ring.
bool GameHUD::_joystick_is_clear() const {
    // The ring is tested as its bounding square, so a button near a corner counts even if the
    // circle misses it.
    ui::Rect ring(_joy_at - glm::vec2(JOY_RADIUS), glm::vec2(2 * JOY_RADIUS));
    // The lambda receives itself as a parameter in order to recurse. Hidden branches count as
    // clear, and the search ends at a button without looking at its children.
    auto clear = [&](auto& self, const ui::Widget& w) -> bool {
        if (!w.visible) return true;
        if (dynamic_cast<const ui::Button*>(&w)) return !overlaps(ring, w.global_rect());
        return std::all_of(w.children().begin(), w.children().end(),
                           [&](const auto& child) { return self(self, *child); });
    };
    return clear(clear, *_hotbar) && clear(clear, *_cluster);
}

glm::vec2 GameHUD::joystick_center() {
    _sync_panels();
    _arrange();
    return _joy_at;
}

const ui::DrawList& GameHUD::draw_list() {
    _sync_panels();
    _arrange();
    _root.draw(_draw_list);
    _note_covered_areas();
    // The list is a member that the next call fills again, so the reference shows the latest frame
    // only.
    return _draw_list;
}

void GameHUD::_note_covered_areas() {
    _covered.clear();
    // Under a panel the world's labels are not drawn at all.
    if (is_modal_open()) return;
    auto visit = [&](auto& self, const ui::Widget& w) -> void {
        if (!w.visible) return;
        const ui::BoxStyle* style = nullptr;
        if (const auto* b = dynamic_cast<const ui::Button*>(&w))
            style = &b->current_style();
        else if (const auto* p = dynamic_cast<const ui::Panel*>(&w))
            style = &p->style;
        // A style with neither visible fill nor visible border hides nothing, so it is not noted.
        // Its children are still visited.
        if (style && (style->fill.a > 0.0f || style->border.a > 0.0f)) {
            ui::Rect r = w.global_rect();
            _covered.push_back({r.pos, r.size, style->radius});
        }
        for (const auto& child : w.children()) self(self, *child);
    };
    visit(visit, _root.base());
}

ui::Widget* GameHUD::find_widget(const std::string& name) {
    _sync_panels();
    _arrange();
    return _root.base().find(name);
}

// ---- Panels ------------------------------------------------------------------------------

ui::Widget* GameHUD::_make_layer(HudPanel panel) {
    PanelSlot& slot = _slot(panel);
    // The enum's value picks the name, so PANEL_NAMES must keep the order of HudPanel.
    slot.name = PANEL_NAMES[static_cast<std::size_t>(panel)];
    slot.layer = _root.base().add<ui::Widget>();
    slot.layer->name = slot.name;
    slot.layer->fill_parent = true;
    slot.layer->visible = false;
    return slot.layer;
}

ui::Widget* GameHUD::_panel_layer(const std::string& panel) const {
    for (const PanelSlot& slot : _panels)
        if (panel == slot.name) return slot.layer;
    // An unknown name gives null, which panel_texts turns into an empty list.
    return nullptr;
}

bool GameHUD::is_open(HudPanel panel) const {
    return _slot(panel).open;
}

bool GameHUD::is_modal_open() const {
    // The start screen and the loading panel count here too, although the player cannot dismiss
    // them.
    return std::any_of(_panels.begin(), _panels.end(), [](const PanelSlot& s) { return s.open; });
}

std::vector<std::string> GameHUD::visible_panels() const {
    std::vector<std::string> out;
    for (const PanelSlot& slot : _panels)
        if (slot.open) out.push_back(slot.name);
    return out;
}

void GameHUD::open(HudPanel panel) {
    // Anything held down is let go first, so it does not carry on behind the panel.
    _release_holds();
    switch (panel) {
        case HudPanel::Bag:
            _refresh_bag_grid();
            break;
        case HudPanel::Pause:
            // The pause panel opens with reset disarmed, whatever state it was left in.
            _set_reset_armed(false);
            break;
        case HudPanel::Appearance:
            _refresh_custom_ui();
            break;
        default:
            break;
    }
    // Only the flag changes; the widget follows at the next _sync_panels. Other open panels stay
    // open.
    _slot(panel).open = true;
}

void GameHUD::close(HudPanel panel) {
    _slot(panel).open = false;
}

void GameHUD::toggle(HudPanel panel) {
    if (is_open(panel))
        close(panel);
    else
        open(panel);
}

void GameHUD::_dismiss(HudPanel panel) {
    close(panel);
    // Dismissing the realm panel is announced, while a plain close raises nothing. Code that
    // closes it through close therefore sends no such event.
    if (panel == HudPanel::Realm) raise("realm_panel_closed");
}

bool GameHUD::close_top_panel() {
    // The test comes before the decrement: with 9 panels i runs from 8 down to 1 and does not
    // reach the start screen at 0.
    for (std::size_t i = PANEL_COUNT; i-- > 1;) {  // from the top down, the start screen stays
        if (!_panels[i].open) continue;
        // An open loading panel ends the search, so panels below it stay open as well.
        if (static_cast<HudPanel>(i) == HudPanel::Loading) return false;  // it goes by itself
        _dismiss(static_cast<HudPanel>(i));
        return true;
    }
    return false;
}

void GameHUD::show_start_screen() {
    _release_holds();
    // The flags are cleared directly, so a realm panel closed this way raises no event.
    for (PanelSlot& slot : _panels) slot.open = false;
    _slot(HudPanel::Start).open = true;
    _playing = false;
    _sync_panels();
}

void GameHUD::hide_start_screen() {
    _root.drop_focus();  // a half-typed name must not keep the keyboard in play
    close(HudPanel::Start);
    _playing = true;
    _sync_panels();
}

std::vector<std::string> GameHUD::panel_texts(const std::string& panel) {
    _sync_panels();
    _arrange();
    std::vector<std::string> out;
    ui::Widget* layer = _panel_layer(panel);
    if (!layer || !layer->visible) return out;
    // A scroll area shows only what lies inside it: rows scrolled away are not read.
    auto visit = [&](auto& self, const ui::Widget& w, const ui::Rect* clip) -> void {
        if (!w.visible) return;
        ui::Rect r = w.global_rect();
        // Rows wholly outside are skipped, and touching the edge counts as outside. In an area
        // from y 100 to 300, a row from 80 to 100 is left out and one from 80 to 110 is read.
        if (clip && (r.end().y <= clip->pos.y || r.pos.y >= clip->end().y)) return;
        if (const auto* b = dynamic_cast<const ui::Button*>(&w); b && !b->text().empty())
            out.push_back(b->text());
        if (const auto* l = dynamic_cast<const ui::Label*>(&w); l && !l->text().empty())
            out.push_back(l->text());
        ui::Rect own = r;
        // A scroll area inside another replaces the outer clip rather than narrowing it. The
        // pointer refers to a local that lives until the children have been visited.
        const ui::Rect* inner = dynamic_cast<const ui::ScrollContainer*>(&w) ? &own : clip;
        for (const auto& child : w.children()) self(self, *child, inner);
    };
    visit(visit, *layer, nullptr);
    return out;
}

HudTexts GameHUD::texts() const {
    // This query is const and does not sync or arrange, so a pill's visibility is that of the last
    // sync. A hidden or unbuilt pill gives an empty string.
    auto shown = [](const ui::Panel* pill, const ui::Label* label) {
        return pill && pill->is_visible_in_tree() ? label->text() : std::string();
    };
    return HudTexts{_break_btn ? _break_btn->text() : "",
                    _place_btn ? _place_btn->text() : "",
                    _status_line,
                    shown(_banner, _banner_label),
                    _toast_text,
                    shown(_item_pill, _item_pill_label),
                    shown(_hearts_pill, _hearts_label)};
}

std::vector<HudButton> GameHUD::shown_buttons() {
    _sync_panels();
    _arrange();
    std::vector<HudButton> out;
    // Colours as drawn: tinted by the button's own and every ancestor's modulate.
    auto visit = [&](auto& self, const ui::Widget& w, Color tint) -> void {
        if (!w.visible) return;
        // The tint is passed by value, so one branch's modulate reaches its descendants but not
        // its siblings.
        tint = tint.tinted(w.modulate);
        if (const auto* b = dynamic_cast<const ui::Button*>(&w)) {
            const ui::BoxStyle& style = b->current_style();
            out.push_back({b->name, b->text(), style.fill.tinted(tint), style.border.tinted(tint),
                           b->global_rect()});
        }
        for (const auto& child : w.children()) self(self, *child, tint);
    };
    visit(visit, _root.base(), Color(1, 1, 1, 1));
    return out;
}

std::vector<HudField> GameHUD::shown_fields() {
    _sync_panels();
    _arrange();
    std::vector<HudField> out;
    auto visit = [&](auto& self, const ui::Widget& w) -> void {
        if (!w.visible) return;
        // Text still being composed is reported apart from the field's own text.
        if (const auto* f = dynamic_cast<const ui::TextField*>(&w))
            out.push_back({f->name, f->text(), f->composition(), f->global_rect()});
        for (const auto& child : w.children()) self(self, *child);
    };
    visit(visit, _root.base());
    return out;
}

std::vector<HudSlot> GameHUD::quick_slots() const {
    std::vector<HudSlot> out;
    for (int id : _slot_items)
        out.push_back({id, std::string(Blocks::get_def(id).name), id == _state.selected_item});
    return out;
}

// ---- Frame -------------------------------------------------------------------------------

void GameHUD::update(double dt) {
    auto step = static_cast<float>(dt);
    _ui_clock += dt;
    // Scaling by the frame time makes the fade last equally long at any frame rate, and the floor
    // keeps alpha from going negative.
    _hurt_alpha = std::max(0.0f, _hurt_alpha - HURT_FADE_PER_SECOND * step);
    if (_hurt) _hurt->color.a = _hurt_alpha;
    _tick_timers(step);
    // The parent hold advances even while panels keep touches from the world; the other holds wait
    // for the world to take them.
    _advance_parent_hold(step);
    if (_world_takes_touches()) _advance_holds(step);
    // The angle is worked out from the clock and not added up, so it stays within 0.04 either way
    // and cannot drift.
    if (_logo) _logo->rotation = 0.04f * std::sin(1.8f * static_cast<float>(_ui_clock));
    if (_loading_logo)
        _loading_logo->rotation = 0.22f * std::sin(7.0f * static_cast<float>(_ui_clock));
    // Size, insets and keyboard cover are read again each frame, so a change that comes without a
    // resize event is still picked up.
    _fit_to_window(glm::vec2(_platform.screen_width(), _platform.screen_height()));
}
