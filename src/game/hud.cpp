/*
 * Keeps the state behind a HUD made of plain flags: named actions go out through an optional
 * handler, a whole snapshot comes in, and one toast counts down while a log holds the texts until
 * it is drained.
 */
#include "game/hud.h"

void GameHUD::setup(TextureAtlas& atlas) { _atlas = &atlas; }

void GameHUD::raise(const std::string& name, const std::vector<std::string>& args) {
    if (_on_action) _on_action(name, args);
}

void GameHUD::update(double dt) {
    _ui_clock += dt;
    if (_toast_left > 0.0f) {
        _toast_left -= static_cast<float>(dt);
        // Reached once per toast: afterwards the time left is no longer above zero, so later steps
        // skip the block.
        if (_toast_left <= 0.0f) _toast.clear();
    }
}

void GameHUD::update_state(const HudState& state) { _state = state; }

void GameHUD::show_toast(const std::string& text) {
    _toast = text;
    _toast_left = TOAST_SECONDS;
    _toast_log.push_back(text);
}

std::vector<std::string> GameHUD::take_toast_log() {
    std::vector<std::string> out;
    out.swap(_toast_log);
    return out;
}

void GameHUD::show_start_screen() {
    start_screen_visible = true;
    bag_visible = pause_visible = map_visible = appearance_visible = help_visible = false;
    realm_visible = false;
}

void GameHUD::hide_start_screen() { start_screen_visible = false; }

bool GameHUD::is_modal_open() const {
    return start_screen_visible || bag_visible || pause_visible || map_visible ||
           appearance_visible || help_visible || realm_visible;
}
