#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

class TextureAtlas;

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
    bool in_nether = false;
    float portal_charge = 0.0f;
    bool in_aether = false;
    std::string portal_kind;
    bool in_ancient = false;
    bool sneaking = false;
    float darkness_pulse = 0.0f;
    bool in_end = false;
    bool him_mode = false;
    bool in_shanhai = false;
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

// The 2D interface. It changes no game state itself: every player action becomes a named action
// event for the controller, and the controller pushes the game state back once a frame.
class GameHUD {
public:
    static constexpr float TOAST_SECONDS = 3.2f;

    using ActionHandler =
        std::function<void(const std::string& name, const std::vector<std::string>& args)>;

    // Read by the controller every frame: joystick deflection (x right, y forward, length ≤ 1)
    // and the look drag in pixels since the controller last zeroed it.
    glm::vec2 joy_vec{0.0f, 0.0f};
    glm::vec2 look_delta{0.0f, 0.0f};

    void setup(TextureAtlas& atlas);
    void set_action_handler(ActionHandler handler) { _on_action = std::move(handler); }
    void raise(const std::string& name, const std::vector<std::string>& args = {});

    // Per-frame UI clock and timers (toasts).
    void update(double dt);
    void update_state(const HudState& state);
    const HudState& state() const { return _state; }

    // Toasts last 3.2 s and replace each other.
    void show_toast(const std::string& text);
    const std::string& current_toast() const { return _toast; }
    // Every toast shown since the last call, in order (for the script runner's dump).
    std::vector<std::string> take_toast_log();

    // The mining bar: how far the block is broken (0–1) and its caption; empty text hides it.
    void set_mining_progress(float ratio, const std::string& text) {
        mining_ratio = ratio;
        mining_text = text;
    }
    float mining_ratio = 0.0f;
    std::string mining_text;

    void show_start_screen();
    void hide_start_screen();
    void sync_profile_ui(const HudProfile& profile) { _profile = profile; }
    const HudProfile& profile() const { return _profile; }

    void toggle_bag() { bag_visible = !bag_visible; }
    void toggle_map() { map_visible = !map_visible; }
    bool is_modal_open() const;
    // True while a text field has the keyboard, so game keys do not act.
    bool wants_keyboard() const { return false; }

    bool start_screen_visible = false;
    bool bag_visible = false;
    bool pause_visible = false;
    bool map_visible = false;
    bool appearance_visible = false;
    bool help_visible = false;
    bool realm_visible = false;

private:
    ActionHandler _on_action;
    HudState _state;
    HudProfile _profile;
    TextureAtlas* _atlas = nullptr;
    double _ui_clock = 0.0;
    std::string _toast;
    float _toast_left = 0.0f;
    std::vector<std::string> _toast_log;
};
