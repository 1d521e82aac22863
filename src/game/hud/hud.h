#pragma once
// game/hud/: everything drawn flat on the screen. GameHUD with its touch controls, status
// display, start screen, bag and the other panels (hud_*.cpp by topic), its style and fonts.
// It raises action events; it never changes the world itself.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/screen_area.h"
#include "engine/texture.h"
#include "engine/ui/box_style.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/root.h"
#include "game/hud/hud_fonts.h"
#include "game/world/realm.h"
#include "platform/platform.h"

class TextureAtlas;
class WorldData;

namespace ui {
class Button;
class BoxContainer;
class CenterContainer;
class ColorRect;
class GridContainer;
class Label;
class Panel;
class Painter;
class PictureRect;
class ScrollContainer;
class TextField;
}  // namespace ui

// Everything the HUD shows comes from one snapshot per frame, in the order the controller
// gathers it.
struct HudState {
    std::string profile_name;
    int eggs = 0;
    int villains_reformed = 0;
    bool temple_badge = false;
    bool survival = false;
    int health = 10;
    bool in_water = false;
    int cam_mode = 0;
    std::string action_label;
    std::vector<int> quick_slots;
    int selected_item = 0;
    bool stack_mode = false;
    bool flying = false;
    bool is_night = false;
    bool sound_on = true, music_on = true, voice_on = true;
    std::string status_line;
    bool golden_sword = false;
    Realm realm = Realm::OVERWORLD;
    float portal_charge = 0.0f;
    std::string portal_kind;
    bool sneaking = false;
    float darkness_pulse = 0.0f;
    bool him_mode = false;
    std::string import_clash;  // the listed child whose name a world waiting to come in has
};

// The profile list and the appearance of the active child, for the start screen.
struct HudProfile {
    std::vector<std::string> profiles;
    std::string active;
    std::string skin = "boy";
    std::string pet_type = "dog";
    bool pet_visible = true;
    bool dragon_hatched = false;
    bool golden_sword_unlocked = false;
    bool survival = false;
};

// The texts a player can read on the HUD right now (for scripted runs and tests); a text that
// is hidden reads empty.
struct HudTexts {
    std::string break_caption, place_caption, status, banner, toast, item_pill, hearts;
};

// A button on screen as a child sees it: its caption and colours as drawn now (tints included),
// and where it is in UI pixels (the units of `screen_size`).
struct HudButton {
    std::string name, caption;
    Color fill, border;
    ui::Rect rect;
};

// A text field on screen: what it holds, what an IME is still composing in it, where it is.
struct HudField {
    std::string name, text, composition;
    ui::Rect rect;
};

// One quick slot: the item it holds (its icon is the caption) and whether it is the held one.
struct HudSlot {
    int item = 0;
    std::string name;
    bool selected = false;
};

// The panels, in drawing order: a later one lies over an earlier one.
enum class HudPanel { Start, Bag, Pause, Map, Appearance, Help, Realm, Parent, Loading };

// An action event as the HUD raised it.
struct HudEvent {
    std::string name;
    std::vector<std::string> args;
};

// The 2D interface: touch controls, status display, start screen and bag, laid out in code and
// drawn over the 3D view. It changes no game state itself: every player action becomes a named
// action event for the controller, and the controller pushes the game state back once a frame.
class GameHUD {
  public:
    // The least a finger can hit: the style kit makes no button smaller than this either way.
    static constexpr float MIN_TOUCH = 44.0f;
    static constexpr float TOAST_SECONDS = 3.2f;
    static constexpr float ITEM_PILL_SECONDS = 1.6f;
    static constexpr float JOY_RADIUS = 64.0f;
    static constexpr float JOY_CAPTURE_RADIUS = 1.65f * JOY_RADIUS;
    static constexpr float JOY_INSET = 96.0f;
    static constexpr float LONG_PRESS_SECONDS = 0.72f;
    static constexpr float BREAK_REPEAT_AFTER = 0.38f;
    static constexpr float PLACE_REPEAT_AFTER = 0.32f;
    static constexpr float REPEAT_SECONDS = 0.28f;
    static constexpr float HURT_ALPHA = 0.45f;
    static constexpr float HURT_FADE_PER_SECOND = 1.5f;
    static constexpr double BAG_TAP_AFTER_DRAG_MS = 180.0;
    static constexpr float BAG_SCROLL_STEP = 160.0f;
    static constexpr int MAP_SIZE = 128;
    static constexpr std::size_t EVENT_LOG_MAX = 256;

    using ActionHandler =
        std::function<void(const std::string& name, const std::vector<std::string>& args)>;

    explicit GameHUD(platform::Platform& platform);
    ~GameHUD();
    GameHUD(const GameHUD&) = delete;
    GameHUD& operator=(const GameHUD&) = delete;

    // Read by the controller every frame: joystick deflection (x right, y forward, length ≤ 1)
    // and the look drag in pixels since the controller last zeroed it.
    glm::vec2 joy_vec{0.0f, 0.0f};
    glm::vec2 look_delta{0.0f, 0.0f};
    TextureAtlas* atlas = nullptr;  // for item icons, handed over in setup
    float mining_ratio = 0.0f;      // the bar under the crosshair, 0–1
    std::string mining_text;

    // Loads the avatars and builds every widget; afterwards panels are only shown and hidden.
    void setup(TextureAtlas& texture_atlas);
    void set_action_handler(ActionHandler handler) { _on_action = std::move(handler); }
    void raise(const std::string& name, const std::vector<std::string>& args = {});
    // The events raised since the last call, oldest first; at most EVENT_LOG_MAX are kept, so a
    // long game that nobody reads grows nothing.
    std::vector<HudEvent> take_event_log();

    // Every platform event comes here first; true when the HUD used it up. Releases always end
    // the joystick and look touches before any widget hears them, so a hold always ends.
    bool handle_input(const platform::InputEvent& event);

    // Per-frame UI clock, timers, hold repeats and overlay fades.
    void update(double dt);
    void update_state(const HudState& state);
    const HudState& state() const { return _state; }
    void set_mining_progress(float ratio, const std::string& text);
    void flash_hurt();
    float hurt_alpha() const { return _hurt_alpha; }

    // Toasts last 3.2 s and replace each other; only the one on screen is kept.
    void show_toast(const std::string& text);
    const std::string& current_toast() const { return _toast_text; }

    void show_start_screen();
    void hide_start_screen();
    void sync_profile_ui(const HudProfile& profile);
    const HudProfile& profile() const { return _profile; }

    // Every panel opens and closes here. Opening releases the holds first, so no button stays
    // pressed under it, and readies the panel (the bag's grid, the pause panel's reset button at
    // its first step, the appearance's choices). The start screen is shown and hidden by the
    // calls above, since they also start and end play.
    bool is_open(HudPanel panel) const;
    void open(HudPanel panel);
    void close(HudPanel panel);
    void toggle(HudPanel panel);
    // Escape and the browser's back: the panel on top goes as its own close target sends it (the
    // realm selector tells the controller the child stayed). The start screen stays. True when
    // a panel closed.
    bool close_top_panel();
    bool reset_armed() const { return _reset_armed; }
    // The card over everything while a child's world loads: it takes every touch, so nothing
    // acts on a world that is half there, and neither Escape nor the back closes it; the
    // controller closes it (`close(HudPanel::Loading)`) once the world is in. `done` is how far
    // the load is, 0 to 1.
    void show_loading(const std::string& child);
    void set_loading_progress(float done);
    bool is_modal_open() const;
    // True while a text field has the keyboard, so game keys do not act.
    bool wants_keyboard() const { return _root.focused() != nullptr; }

    // The map picture: one pixel per column of `w`, landmarks and the player on top. Redrawn
    // only while the map panel is up.
    void update_map_texture(const WorldData& w, glm::vec3 ppos, float pyaw, bool temple_summoned);
    static Image paint_map(const WorldData& w, glm::vec3 ppos, float pyaw, bool temple_summoned);
    const TextureRef& map_texture() const { return _map_texture; }
    // The smiling logo of the start screen.
    static Image paint_logo();

    // What is drawn this frame, in UI pixels (the renderer maps it onto the window).
    const ui::DrawList& draw_list();
    // Where the buttons and pills of play lay in the last drawing, rounded as drawn, in UI
    // pixels: the world's labels leave these out, so none shows through a see-through button.
    const std::vector<ScreenArea>& covered_areas() const { return _covered; }
    glm::vec2 screen_size() const { return _root.size(); }
    // The screen less the platform's insets, in UI pixels: where buttons and text may go.
    const ui::Rect& safe_rect() const { return _safe; }
    // Where the joystick's ring is centred, laid out as it is drawn.
    glm::vec2 joystick_center();
    float ui_scale() const { return _scale; }
    bool playing() const { return _playing; }
    HudTexts texts() const;
    // Every button that is shown, in drawing order, laid out as it is drawn.
    std::vector<HudButton> shown_buttons();
    std::vector<HudField> shown_fields();
    std::vector<HudSlot> quick_slots() const;
    std::vector<std::string> visible_panels() const;
    // The texts a child can read on a panel ("pause", "help", ...): labels and captions in
    // drawing order, those scrolled out of sight left out; empty while the panel is hidden.
    std::vector<std::string> panel_texts(const std::string& panel);
    // A named widget ("break", "slot0", "bag_item_105", ...), laid out as it is drawn, or null.
    ui::Widget* find_widget(const std::string& name);

  private:
    struct Hold {
        bool held = false;
        float time = 0.0f;
        float repeat = 0.0f;
        bool long_raised = false;
    };

    // hud.cpp: routing, layout, panels.
    void _on_press(const ui::Touch& touch);
    void _on_drag(const ui::Touch& touch);
    void _on_release(const ui::Touch& touch);
    bool _on_key(const platform::InputEvent& event);
    ui::Touch _touch_of(const platform::InputEvent& event) const;
    void _fit_to_window(glm::vec2 window);
    void _sync_panels();
    void _arrange();
    float _arrange_top(const ui::Rect& room);
    void _arrange_bottom(const ui::Rect& room);
    bool _joystick_is_clear() const;
    float _centred_x(float width) const;  // the left edge that centres `width` in the safe area
    void _fit_panels();
    void _note_covered_areas();
    void _tell_keyboard_targets();
    bool _world_takes_touches() const { return _playing && !is_modal_open(); }
    void _build_overlays();
    void _build_toast();

    // hud_style.cpp: the style kit.
    ui::BoxStyle _style_box(Color fill, Color border, float radius, float border_w = 2.0f,
                            float lip = 0.0f, Color lip_color = Color(0, 0, 0, 0.28f),
                            float margin_h = 12.0f, float margin_v = 7.0f) const;
    ui::Button* _make_btn(ui::Widget& parent, const std::string& caption, Color fill,
                          glm::vec2 min_size = {56, 56}, int font_size = 19, float radius = 16,
                          bool dark_text = false, float lip = 4);
    ui::Button* _make_circle_icon_btn(ui::Widget& parent, const std::string& caption,
                                      float size = 44, int font_size = 19);
    void _set_candy_style(ui::Button& button, Color color, float radius, bool glow) const;
    void _outline_caption(ui::FontStyle& font, Color fill) const;
    ui::Panel* _make_pill(ui::Widget& parent, Color fill, Color border, float radius);
    ui::Label* _make_label(ui::Widget& parent, const std::string& text, int size,
                           Color color = Color(1, 1, 1, 1));
    ui::PictureRect* _make_picture(ui::Widget& parent, TextureRef texture, glm::vec2 size);
    TextureRef _avatar_for(const std::string& skin) const;

    // hud_controls.cpp: top bar, hotbar, action cluster, joystick, look, holds.
    void _build_controls();
    void _build_top_bar(ui::Widget& parent);
    void _build_hotbar(ui::Widget& parent);
    void _build_action_cluster(ui::Widget& parent);
    // Narrow slots and a bag button without its caption, for a hotbar squeezed between the
    // joystick and the cluster.
    void _set_hotbar_compact(bool compact);
    void _break_down();
    void _break_up();
    void _place_down();
    void _place_up();
    void _advance_holds(float dt);
    void _release_holds();
    void _follow_joystick(glm::vec2 pos);
    void _free_joystick();
    void _draw_canvas(ui::Painter& painter) const;
    void _draw_mining_bar(ui::Painter& painter, glm::vec2 c) const;
    void _draw_joystick(ui::Painter& painter) const;
    void _apply_controls(const HudState& s);
    void _apply_place_button(const HudState& s);
    void _apply_top_bar(const HudState& s);

    // hud_status.cpp: status pill, hearts, banner, item pill, toasts, overlays.
    void _build_status();
    void _apply_status(const HudState& s);
    void _apply_selected_item(int id);
    void _apply_quick_slots(const HudState& s);
    void _apply_overlays(const HudState& s);
    void _tick_timers(float dt);
    bool _toast_waits() const;
    static std::vector<std::string> _status_parts(const HudState& s);
    void _fit_status(float room);

    // hud_start.cpp: the start screen.
    void _build_start_screen();
    void _arrange_start(const ui::Rect& room);
    void _fit_start_column(glm::vec2 room);
    void _set_start_compact(bool compact, float width);
    void _rebuild_player_row(const HudProfile& p);
    void _highlight_mode(bool survival);
    void _toggle_add_row();
    void _tell_text_input_rect();
    void _submit_new_name();
    void _start_pressed();
    static std::string _pet_label(const std::string& pet_type);

    // hud_menus.cpp: the full-screen panels' frame, the pause and help panels.
    struct Modal {
        ui::Widget* layer = nullptr;
        ui::CenterContainer* center = nullptr;
        ui::Panel* card = nullptr;
        ui::BoxContainer* column = nullptr;
    };
    // A hidden full-screen layer of `dim` that takes every touch (a press on it outside the card
    // runs `on_outside` when given) and, centred on it, a card holding a column.
    Modal _make_modal(HudPanel panel, Color dim, std::function<void()> on_outside = {});
    // One row per panel: its name in dumps and tests, its layer, the frame that centres its card
    // in the safe area (the start screen and the bag place their own), whether it is up.
    struct PanelSlot {
        const char* name = "";
        ui::Widget* layer = nullptr;
        ui::CenterContainer* frame = nullptr;
        bool open = false;
    };
    static constexpr std::size_t PANEL_COUNT = static_cast<std::size_t>(HudPanel::Loading) + 1;
    PanelSlot& _slot(HudPanel panel) { return _panels[static_cast<std::size_t>(panel)]; }
    const PanelSlot& _slot(HudPanel panel) const {
        return _panels[static_cast<std::size_t>(panel)];
    }
    // The panel's full-screen layer, hidden, named after the panel and entered in its row.
    ui::Widget* _make_layer(HudPanel panel);
    ui::Widget* _panel_layer(const std::string& panel) const;
    // A row of a panel's card that wraps when the card is narrow.
    ui::BoxContainer* _add_panel_row(ui::Widget& column);
    // What the panel's own close target does.
    void _dismiss(HudPanel panel);
    void _build_pause();
    void _set_reset_armed(bool armed);
    void _build_help();
    void _fit_help_text(glm::vec2 screen);
    void _build_loading();

    // hud_parent.cpp: the gate on the pause panel and the parent's corner behind it.
    static constexpr float PARENT_HOLD_SECONDS = 3.0f;
    void _build_parent_button(ui::Widget& column);
    void _build_parent_panel();
    void _advance_parent_hold(float dt);
    void _ask_parent_sum();
    void _show_parent_view(int view);  // 0 the sum, 1 the corner, 2 a new name
    void _apply_parent_corner(const HudState& s);

    // hud_map.cpp: the map panel and the realm selector.
    void _build_map_panel();
    void _build_realm_panel();

    // hud_appearance.cpp: skins, pets and the pet's visibility.
    void _build_appearance();
    void _refresh_custom_ui();
    void _raise_appearance();

    // hud_bag.cpp: the bag panel.
    void _build_bag();
    void _arrange_bag(const ui::Rect& room);
    void _set_bag_tab(bool props);
    void _refresh_bag_grid();
    void _on_bag_item(int id);

    platform::Platform& _platform;
    HudFonts _fonts;
    ui::Root _root;
    ui::DrawList _draw_list;
    std::vector<ScreenArea> _covered;
    float _scale = 1.0f;
    ui::Rect _safe;                // the screen less the insets
    float _keyboard_cover = 0.0f;  // the bottom that an on-screen keyboard covers
    ActionHandler _on_action;
    std::vector<HudEvent> _event_log;
    HudState _state;
    HudProfile _profile;
    bool _playing = false;
    double _ui_clock = 0.0;
    std::map<std::string, TextureRef> _avatars;  // "boy", "girl", "him"
    std::string _cur_skin = "boy";
    TextureRef _map_texture;

    // Controls.
    glm::vec2 _joy_at{0.0f};  // the ring's centre
    int _joy_finger = -1;
    glm::vec2 _knob{0.0f};
    int _look_finger = -1;
    glm::vec2 _look_last{0.0f};
    Hold _break_hold, _place_hold;
    float _hurt_alpha = 0.0f;

    // Status.
    int _last_selected_item = -1;
    bool _sword_unlocked = false;
    std::string _toast_text;
    float _toast_left = 0.0f;
    bool _toast_answers_bag = false;  // raised while the bag was open: shown over it
    float _item_pill_left = 0.0f;

    // Bag.
    bool _bag_tab_is_props = false;

    // Panels.
    std::array<PanelSlot, PANEL_COUNT> _panels{};
    bool _reset_armed = false;  // only while the pause panel stays open
    ui::Button* _parent_btn = nullptr;
    float _parent_hold = -1.0f;  // seconds the 👪 button is held; below 0 while it is not
    std::uint64_t _parent_seed = 0x2545f4914f6cdd1dull;  // the sums' own small generator
    int _parent_answer = 0;
    std::array<ui::BoxContainer*, 3> _parent_views{};
    ui::Label* _parent_question = nullptr;
    ui::Label* _parent_title = nullptr;
    std::array<ui::Button*, 4> _parent_choices{};
    std::array<int, 4> _parent_choice_values{};
    ui::Button* _parent_remove_btn = nullptr;
    bool _parent_remove_armed = false;
    ui::BoxContainer* _parent_clash_row = nullptr;
    ui::TextField* _parent_name_field = nullptr;
    std::string _parent_child;  // the active child, whom the corner acts on
    ui::PictureRect* _loading_logo = nullptr;
    ui::Label* _loading_title = nullptr;
    ui::Panel* _loading_bar = nullptr;  // its width is the part of the load done

    // Widgets, owned by the tree.
    ui::ColorRect *_water = nullptr, *_portal = nullptr, *_darkness = nullptr, *_hurt = nullptr;
    ui::Widget* _ingame = nullptr;
    ui::Panel* _status_pill = nullptr;
    ui::PictureRect* _status_avatar = nullptr;
    ui::Label* _status_label = nullptr;
    // The status's parts (realm and child, eggs, villains, mode, badge), its whole text on one
    // line (what the dump reads, however the pill breaks it) and the room it was last fitted to.
    std::vector<std::string> _status_pieces;
    std::string _status_line;
    float _status_room = -1.0f;
    ui::Panel* _hearts_pill = nullptr;
    ui::Label* _hearts_label = nullptr;
    ui::Panel* _banner = nullptr;
    ui::Label* _banner_label = nullptr;
    ui::Panel* _item_pill = nullptr;
    ui::Label* _item_pill_label = nullptr;
    ui::Panel* _toast_panel = nullptr;
    ui::Label* _toast_label = nullptr;
    ui::BoxContainer* _top_bar = nullptr;
    ui::Button *_him_btn = nullptr, *_map_btn = nullptr, *_view_btn = nullptr, *_day_btn = nullptr,
               *_sound_btn = nullptr, *_music_btn = nullptr, *_voice_btn = nullptr,
               *_help_btn = nullptr, *_pause_btn = nullptr;
    ui::BoxContainer* _hotbar = nullptr;
    std::array<ui::Button*, 3> _slot_btns{};
    std::array<ui::PictureRect*, 3> _slot_icons{};
    std::array<int, 3> _slot_items{1, 1, 1};
    ui::Button* _bag_btn = nullptr;
    ui::PictureRect* _bag_btn_icon = nullptr;
    ui::BoxContainer* _cluster = nullptr;
    ui::Button *_sneak_btn = nullptr, *_stack_btn = nullptr, *_break_btn = nullptr,
               *_fly_btn = nullptr, *_place_btn = nullptr, *_descend_btn = nullptr,
               *_jump_btn = nullptr;

    ui::BoxContainer* _start_column = nullptr;
    ui::Panel* _start_shade = nullptr;  // the darker, soft-edged dim right behind the column
    ui::PictureRect* _logo = nullptr;
    ui::Label* _title = nullptr;
    ui::BoxContainer* _modes_row = nullptr;
    ui::PictureRect* _child_avatar = nullptr;
    ui::Label *_child_name = nullptr, *_child_sub = nullptr;
    ui::BoxContainer* _player_row = nullptr;
    ui::BoxContainer* _add_row = nullptr;
    ui::BoxContainer *_who_row = nullptr, *_logo_row = nullptr, *_links = nullptr;
    ui::Button* _use_name_btn = nullptr;
    ui::TextField* _name_field = nullptr;
    std::array<int, 4> _told_input_rect{};
    std::vector<platform::PixelRect> _told_keyboard_targets;
    ui::Button* _new_player_btn = nullptr;
    ui::Button *_creative_btn = nullptr, *_survival_btn = nullptr, *_start_btn = nullptr;

    ui::Button* _reset_btn = nullptr;
    ui::ScrollContainer* _help_scroll = nullptr;
    std::vector<ui::Label*> _help_texts;
    ui::PictureRect* _map_picture = nullptr;
    ui::Label* _map_title = nullptr;
    ui::BoxContainer* _map_body = nullptr;
    ui::BoxContainer* _map_side = nullptr;  // the legend over the landmarks, or beside them
    std::vector<ui::Button*> _realm_btns;
    std::vector<ui::Button*> _card_btns;  // a card's wide buttons: their captions wrap to fit it
    std::vector<ui::BoxContainer*> _panel_rows;
    std::vector<ui::Label*> _card_texts;  // wrapped to a narrow card's width
    std::map<std::string, ui::Button*> _skin_btns, _pet_btns;
    ui::Button* _pet_vis_btn = nullptr;

    ui::Panel* _bag_card = nullptr;
    ui::BoxContainer* _bag_header = nullptr;
    ui::Button *_tab_blocks = nullptr, *_tab_props = nullptr;
    ui::BoxContainer *_bag_tabs = nullptr, *_bag_tools = nullptr;
    ui::Widget* _bag_spacer = nullptr;
    float _bag_item_width = 102.0f;
    ui::ScrollContainer* _bag_scroll = nullptr;
    ui::GridContainer* _bag_grid = nullptr;
};
