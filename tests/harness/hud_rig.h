/*
 * Lets a test act as the player's finger on a HUD with no game behind it. The touch and text
 * helpers hand events straight to the HUD without a frame passing, while `frames` moves the clock
 * and updates the HUD. Either path can raise actions, which the handler set at construction
 * appends to `raised` for `times_of` and `names` to read back. Edits to `state` reach the HUD only
 * when a frame is stepped.
 */
#pragma once
// The HUD on its own, on the headless backend: touches go in as platform events, every action
// event it raises is recorded with the time it came, and each frame pushes the snapshot in
// `state`, as the controller does while playing.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/widget.h"
#include "game/hud/hud.h"
#include "game/look/texture_atlas.h"
#include "harness/test_folders.h"
#include "platform/headless/headless_platform.h"

class HudRig {
  public:
    static constexpr double FRAME = 1.0 / 60.0;

    struct Raised {
        std::string name;
        std::vector<std::string> args;
        double at;  // seconds since the rig started
    };

    explicit HudRig(bool playing = true, int width = 1280, int height = 720)
        : device(test_folders::fresh("hud_rig"), width, height), hud(device) {
        device.set_assets_dir(BW_SOURCE_DIR "/assets");
        atlas.build();
        hud.setup(atlas);
        // The handler holds `this`, so the rig must stay at one address while its HUD lives.
        hud.set_action_handler([this](const std::string& name, const std::vector<std::string>& a) {
            raised.push_back({name, a, seconds});
        });
        state.action_label = "挖";
        state.quick_slots = {1, 101, 103};
        state.selected_item = 1;
        state.profile_name = "小棠";
        if (playing) {
            hud.hide_start_screen();
            frames(1);
            // Drops whatever the set-up raised, but leaves the clock alone: a tap right after
            // construction is stamped 1/60 s, not 0.
            raised.clear();
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            device.advance_ms(FRAME * 1000.0);
            // Moved before the update, so an action raised during a step carries the time at that
            // step's end.
            seconds += FRAME;
            hud.update(FRAME);
            // Comes after `update`, so a changed `state` is first seen by the next step's update.
            hud.update_state(state);
        }
    }

    void touch(platform::InputEvent::Kind kind, int finger, glm::vec2 at) {
        platform::InputEvent e;
        e.kind = kind;
        e.finger = finger;
        e.x = at.x;
        e.y = at.y;
        hud.handle_input(e);
    }
    void press(int finger, glm::vec2 at) {
        touch(platform::InputEvent::Kind::TouchPress, finger, at);
    }
    void drag(int finger, glm::vec2 at) {
        touch(platform::InputEvent::Kind::TouchDrag, finger, at);
    }
    void release(int finger, glm::vec2 at) {
        touch(platform::InputEvent::Kind::TouchRelease, finger, at);
    }
    void tap(glm::vec2 at, int finger = 0) {
        // Press and release share one time stamp; a long hold needs `press`, `frames`, then
        // `release`.
        press(finger, at);
        release(finger, at);
    }
    void type(const std::string& text) {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::TextInput;
        e.text = text;
        hud.handle_input(e);
    }

    ui::Widget& widget(const std::string& name) {
        ui::Widget* w = hud.find_widget(name);
        if (!w) ADD_FAILURE() << "no widget " << name;
        static ui::Widget none;
        return w ? *w : none;
    }
    glm::vec2 center_of(const std::string& name) { return widget(name).global_rect().center(); }
    glm::vec2 joystick() { return hud.joystick_center(); }

    // When each raising of `name` came, in seconds since the rig started.
    std::vector<double> times_of(const std::string& name) const {
        std::vector<double> out;
        for (const Raised& r : raised)
            if (r.name == name) out.push_back(r.at);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Raised& r : raised) out.push_back(r.name);
        return out;
    }

    // Declared before `hud`, which is constructed from it.
    platform::HeadlessPlatform device;
    TextureAtlas atlas;
    GameHUD hud;
    HudState state;
    std::vector<Raised> raised;
    double seconds = 0.0;
};
