/*
 * Ties the moving of world files to the controller: the hooks let WorldMoves save, reload and
 * report through Main, and files the platform hands over go to it one by one. _setup_world_moves
 * has to run before _take_incoming_files, which uses world_moves unchecked.
 */
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/controller/world_moves.h"

void Main::_setup_world_moves() {
    WorldMoves::Hooks hooks;
    hooks.save_now = [this] { return save_now(); };
    // A save still being written counts as unsaved too.
    hooks.unsaved = [this] { return save_dirty || save_mgr.save_under_way(); };
    hooks.reload_active = [this] { load_active_profile_world(); };
    hooks.list_changed = [this] { _sync_hud_profile(); };
    hooks.tell = [this](const std::string& shown, const std::string& said) {
        hud->show_toast(shown);
        if (on_toast) on_toast(shown);
        audio->speak(said, true);
    };
    world_moves = std::make_unique<WorldMoves>(save_mgr, _platform, BW_GAME_VERSION, hooks);
}

void Main::_take_incoming_files() {
    // With the parent's corner open the parent is asked on a clash; else both are kept.
    ProfileKeeper::Clash clash = hud->is_open(HudPanel::Parent) ? ProfileKeeper::Clash::ASK
                                                                : ProfileKeeper::Clash::KEEP_BOTH;
    for (const platform::IncomingFile& file : _platform.take_incoming_files())
        world_moves->import_file(file, clash);
}

void Main::_ask_for_world_file() {
    // The hint to drag a file in appears only when no picker could be opened.
    if (!_platform.open_file_picker())
        _notify("📥 把 .xtworld 文件拖到游戏窗口里，就能搬进来。", true);
}
