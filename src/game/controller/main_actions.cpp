/*
 * Turns platform events and named action strings into changes to the game's state. Once the game
 * has started, an event is offered to the HUD first; what it leaves goes to saving, closing or the
 * key shortcuts. Most shortcuts raise the same action names as the HUD, and handle_action finds
 * each name in one static table whose function calls a handler on Main. Handlers change Main's
 * fields directly, tell the child through _notify, and mark the save dirty when the change has to
 * be kept. Choosing or adding a child has a fixed order: save the world being left, change the
 * profile, then load.
 */
#include <cstdio>

#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/controller/world_moves.h"
#include "game/look/chunk_mesher.h"
#include "game/world/blocks.h"

namespace {

using Key = platform::Key;

// Only the exact texts "true" and "1" count as true; a missing argument or another spelling such
// as "TRUE" is false.
bool arg_flag(const std::vector<std::string>& args, std::size_t i) {
    return i < args.size() && (args[i] == "true" || args[i] == "1");
}

std::string arg_text(const std::vector<std::string>& args, std::size_t i) {
    return i < args.size() ? args[i] : "";
}

// Leading digits are enough for sscanf, so "12abc" gives 12, while "abc" or an empty text gives
// the fallback.
int arg_int(const std::vector<std::string>& args, std::size_t i, int fallback) {
    if (i >= args.size()) return fallback;
    int value = 0;
    if (std::sscanf(args[i].c_str(), "%d", &value) != 1) return fallback;
    return value;
}

// The pattern must hold exactly one %s. The name goes in as an argument, so a percent sign typed
// in a name is not read as a format.
std::string with_name(const char* pattern, const std::string& name) {
    return format_text(pattern, name.c_str());
}

}  // namespace

void Main::handle_input(const platform::InputEvent& event) {
    // Before the start the HUD is passed over, and events go straight to the switch below.
    if (_started && hud->handle_input(event)) return;
    using Kind = platform::InputEvent::Kind;
    switch (event.kind) {
        case Kind::Paused:
        case Kind::FocusLost:
            save_now();
            break;
        case Kind::CloseRequested:
            _on_close_requested();  // the world goes with the window, or the window waits
            break;
        case Kind::SaveFailed:
            _tell_save_failed("设备没能把存档留住");
            break;
        case Kind::KeyDown:
            _handle_key(event);
            break;
        default:
            break;
    }
}

void Main::_handle_key(const platform::InputEvent& event) {
    // Most shortcuts are toggles, so key repeat has to be dropped: a held F would otherwise flip
    // flying on and off with each repeat.
    if (event.repeat || !playing || !_started || hud->wants_keyboard()) return;
    if (!loading_child().empty()) return;  // the loading card is up: no panel opens under it
    switch (event.key) {
        case Key::F:
            handle_action("action_fly_toggled");
            break;
        case Key::H:
            handle_action("toggle_him_pressed");
            break;
        case Key::C:
            // The realm is tested only for the key; the action itself toggles sneaking in
            // whichever realm it is raised.
            if (realm == Realm::ANCIENT) handle_action("action_sneak_toggled");
            break;
        case Key::V:
        case Key::F5:
            handle_action("toggle_view_pressed");
            break;
        case Key::N:
            handle_action("toggle_day_night_pressed");
            break;
        case Key::B:
        case Key::E:
            // Panels belong to the HUD, so these keys call it directly and have no row in the
            // action table.
            hud->toggle(HudPanel::Bag);
            break;
        case Key::M:
            hud->toggle(HudPanel::Map);
            break;
        default:
            break;
    }
}

namespace {
using Args = std::vector<std::string>;
}  // namespace

// Every action event the HUD (or a key) raises, one row each; the row's function is a lambda
// so that it may reach Main's private handlers.
struct Main::ActionRow {
    const char* name;
    // A plain function pointer, so the lambdas can't capture anything; Main comes in as m instead.
    void (*run)(Main& m, const Args& args);
};

std::span<const Main::ActionRow> Main::_action_rows() {
    // Built once, on the first call, and kept for the whole run, so the span and the row pointers
    // taken from it stay valid. Names should be unique, because the lookup stops at the first
    // match.
    static const ActionRow rows[] = {
        {"start_game_pressed", [](Main& m, const Args&) { m._on_start_game(); }},
        {"profile_selected",
         [](Main& m, const Args& a) { m._on_profile_selected(arg_text(a, 0)); }},
        {"profile_added", [](Main& m, const Args& a) { m._on_profile_added(arg_text(a, 0)); }},
        {"switch_player_pressed", [](Main& m, const Args&) { m._on_switch_player(); }},
        {"reset_world_confirmed", [](Main& m, const Args&) { m._on_reset_world(); }},
        {"world_export_requested", [](Main& m, const Args&) { m.world_moves->export_active(); }},
        {"world_import_requested", [](Main& m, const Args&) { m._ask_for_world_file(); }},
        {"parent_line_shown", [](Main& m, const Args& a) { m._notify(arg_text(a, 0), true); }},
        {"import_clash_answered",
         [](Main& m, const Args& a) {
             // Only the two known answers decide the clash; a missing or unknown text falls
             // through to ASK.
             m.world_moves->answer_clash(arg_text(a, 0) == "replace" ? ProfileKeeper::Clash::REPLACE
                                         : arg_text(a, 0) == "keep_both"
                                             ? ProfileKeeper::Clash::KEEP_BOTH
                                             : ProfileKeeper::Clash::ASK);
         }},
        {"child_rename_requested",
         [](Main& m, const Args& a) {
             m.world_moves->rename_child(arg_text(a, 0), arg_text(a, 1));
         }},
        {"child_remove_confirmed",
         [](Main& m, const Args& a) { m.world_moves->remove_child(arg_text(a, 0)); }},
        {"appearance_changed", [](Main& m, const Args& a) { m._on_appearance_changed(a); }},
        {"mode_changed", [](Main& m, const Args& a) { m._on_mode_changed(arg_flag(a, 0)); }},
        {"action_break_pressed", [](Main& m, const Args&) { m._on_break_pressed(); }},
        {"action_break_long_pressed", [](Main& m, const Args&) { m._do_break_long(); }},
        {"action_place_pressed", [](Main& m, const Args&) { m._do_place(); }},
        {"action_break_held_changed",
         [](Main& m, const Args& a) { m._on_break_held_changed(arg_flag(a, 0)); }},
        {"action_stack_toggled", [](Main& m, const Args&) { m._on_stack_toggled(); }},
        {"action_fly_toggled", [](Main& m, const Args&) { m._on_fly_toggled(); }},
        {"action_sneak_toggled", [](Main& m, const Args&) { m._on_sneak_toggled(); }},
        {"action_jump_changed", [](Main& m, const Args& a) { m.jump_held = arg_flag(a, 0); }},
        {"action_descend_changed", [](Main& m, const Args& a) { m.descend_held = arg_flag(a, 0); }},
        {"item_selected", [](Main& m, const Args& a) { m._on_item_selected(arg_int(a, 0, -1)); }},
        {"locked_sword_clicked",
         [](Main& m, const Args&) {
             m._notify("🔒 晚上去黄金沙漠召唤 24 号神殿，找齐 4 个宝箱就能解锁黄金圣剑哦！");
         }},
        {"toggle_view_pressed", [](Main& m, const Args&) { m._on_toggle_view(); }},
        {"toggle_him_pressed", [](Main& m, const Args&) { m._toggle_him_mode(-1); }},
        {"toggle_day_night_pressed", [](Main& m, const Args&) { m._on_toggle_day_night(); }},
        {"toggle_sound_pressed", [](Main& m, const Args&) { m._on_sound_switch("sound"); }},
        {"toggle_music_pressed", [](Main& m, const Args&) { m._on_sound_switch("music"); }},
        {"toggle_voice_pressed", [](Main& m, const Args&) { m._on_sound_switch("voice"); }},
        {"realm_panel_closed", [](Main& m, const Args&) { m._on_realm_panel_closed(); }},
        {"teleport_requested", [](Main& m, const Args& a) { m.teleport_to(arg_text(a, 0)); }},
        {"realm_selected",
         [](Main& m, const Args& a) { m._select_realm_destination(arg_text(a, 0)); }},
    };
    return rows;
}

// Compares the text of the names row by row and gives nullptr for an unknown one, which has_action
// and handle_action both rely on.
const Main::ActionRow* Main::_action_row(const std::string& name) {
    for (const ActionRow& row : _action_rows())
        if (name == row.name) return &row;
    return nullptr;
}

std::vector<std::string> Main::action_names() {
    std::vector<std::string> names;
    for (const ActionRow& row : _action_rows()) names.emplace_back(row.name);
    return names;
}

bool Main::has_action(const std::string& name) {
    return _action_row(name) != nullptr;
}

void Main::handle_action(const std::string& name, const std::vector<std::string>& args) {
    // Actions raised before the start are dropped without a log line.
    if (!_started) return;
    // Nothing acts on the world being left while another loads; a second choice of child waits.
    if (!loading_child().empty() && name != "profile_selected") return;
    if (const ActionRow* row = _action_row(name)) return row->run(*this, args);
    _platform.log("no handler for action " + name);
}

void Main::_on_item_selected(int id) {
    // An id without a definition, or air, leaves the selection as it was. A missing or unreadable
    // argument arrives here as -1.
    if (!Blocks::has_def(id) || id == Blocks::AIR) return;
    select_item(id);
    audio->speak(std::string(Blocks::get_def(id).name), true);
}

void Main::_on_start_game() {
    // Key shortcuts are ignored until this is set; _on_switch_player clears it again.
    playing = true;
    // Whatever changed under the start screen is meshed now: play must open on the whole world,
    // not on torches floating in a void while the rest fills in.
    mesher->rebuild_dirty(ChunkMesher::COLUMNS);
    hud->hide_start_screen();
    _notify(with_name("欢迎 %s！前面是青禾小学，左边是镜湖广场，晚上去沙漠能召唤 24 号神殿！",
                      active_profile_name()));
    _tell_save_notices();  // what the start found, now that the child is looking
}

void Main::_on_profile_selected(const std::string& name) {
    if (!save_mgr.is_listed(name)) {
        _platform.log("profile_selected for \"" + name + "\", who is not listed");
        return;
    }
    // A choice while another child's world loads is taken once that one is built.
    if (!loading_child().empty()) {
        // There is room for one waiting name, so a later choice replaces an earlier one.
        _switch.next = SaveMgr::clean_name(name);
        return;
    }
    // At any other pace _begin_switch takes over the whole change; the steps below are only for a
    // load done in one go.
    if (_load_pace() != StepRunner::Pace::AT_ONCE) return _begin_switch(name);
    // The save must come while the old child is still the active profile. If it fails, the switch
    // stops here and that child's world stays loaded.
    if (!_save_before_leaving()) return;
    save_mgr.set_active_profile(name);
    load_active_profile_world();
    _tell_switched(name);
}

void Main::_on_profile_added(const std::string& name) {
    if (SaveMgr::clean_name(name).empty()) return;
    // The second argument tells _begin_switch that this name is a new child, not one already
    // listed.
    if (_load_pace() != StepRunner::Pace::AT_ONCE) return _begin_switch(name, true);
    if (!_save_before_leaving()) return;
    // No set_active_profile call follows, unlike in _on_profile_selected, so the load below relies
    // on the profile this step leaves active.
    std::optional<SaveMgr::AddResult> added = _list_new_child(name);
    if (!added) return;
    load_active_profile_world();
    _welcome_added(*added);
}

// Adds the child or explains the refusal: a full list and a clash with another child's save have
// separate messages. An empty result means the child has already been told, so the caller only has
// to stop.
std::optional<SaveMgr::AddResult> Main::_list_new_child(const std::string& name) {
    SaveMgr::AddResult result = save_mgr.add_profile(name);
    if (!result.added && result.full) {
        _notify("😮 名单已经满啦，没有位置再加新伙伴了！请告诉大人。");
        return std::nullopt;
    }
    if (!result.added) {
        _notify(with_name("😮 这个名字和「%s」的存档撞车啦，换一个名字吧！", result.clash));
        return std::nullopt;
    }
    return result;
}

void Main::_welcome_added(const SaveMgr::AddResult& result) {
    // The name is stored before either path, since _announce_welcome reads it from here. If the
    // list isn't written yet, it stays pending until a later call announces it.
    _welcome_pending = result.name;
    if (result.listed) return _announce_welcome();
    // The list waits for the next save; the welcome is said only once it is written.
    mark_save_dirty();
    _notify(format_text("⏳ 正在为 %s 建存档，还没写好（%s），我会一直再试！请告诉大人看看。",
                        result.name.c_str(), save_mgr.failure_words().c_str()),
            true);
}

void Main::_announce_welcome() {
    // Safe to call repeatedly: the name is cleared after the message, so each welcome is said
    // once.
    if (_welcome_pending.empty()) return;
    _notify(with_name("欢迎新伙伴 %s！已为你建好专属存档！", _welcome_pending));
    _welcome_pending.clear();
}

void Main::_on_switch_player() {
    // Written beside the frame where the device can: a big world takes tens of milliseconds.
    if (!save_mgr.save_under_way()) _save_beside_frame();
    playing = false;
    hud->show_start_screen();
}

void Main::_on_reset_world() {
    // The save has to go before the load, or the load would find the old world again.
    save_mgr.delete_profile_save(active_profile_name());
    load_active_profile_world(false);
    _notify("🌍 已重新生成崭新的青禾街道世界！");
}

void Main::_on_appearance_changed(const std::vector<std::string>& args) {
    if (args.size() < 3) return;
    // Both names are checked before any field is written, so a bad pet can't leave a new skin half
    // applied.
    if (!SaveMgr::is_skin(args[0]) || !SaveMgr::is_pet(args[1])) {
        _platform.log("appearance_changed with an unknown skin or pet; nothing changes");
        return;
    }
    skin_id = args[0];
    pet_type = args[1];
    pet_visible = arg_flag(args, 2);
    // The body is rebuilt only after the three fields hold their new values.
    _rebuild_body_and_pet();
    _sync_hud_profile();
    mark_save_dirty();
}

void Main::_on_mode_changed(bool survival_mode) {
    survival = survival_mode;
    // Entering survival ends flight and sets health to 10, even if survival was already on;
    // leaving it touches neither.
    if (survival) {
        motion.state.flying = false;
        health = 10;
    }
    mark_save_dirty();
}

void Main::_on_break_pressed() {
    // The HUD repeats the press during a hold; a hold that is used up answers none of them.
    if (mining.button_held && mining.hold != BreakHold::Free) return;
    BreakHold used = _do_break();
    // The result is kept only during a hold. If the first press returns something other than Free,
    // the repeated presses are ignored until _on_break_held_changed sets Free again; a single tap
    // never blocks the next one.
    if (mining.button_held) mining.hold = used;
}

void Main::_on_break_held_changed(bool held) {
    // Tested before button_held is overwritten, because the hint is only for the moment a real
    // hold ends.
    if (!held && mining.button_held && mining.hint_hold_now())
        _notify(
            "⛏️ "
            "按住『挖』不放就能挖碎坚硬的方块哦！不同方块硬度不一样~");
    mining.button_held = held;
    mining.hold = BreakHold::Free;  // a new press, or the finger up: the next hold starts free
    if (!held) _reset_mining();
}

void Main::_on_stack_toggled() {
    stack_mode = !stack_mode;
    // Cleared on turning the mode on and off, so a new stack never continues from an old anchor.
    stack_anchor = glm::ivec3(-1, -1, -1);
    _notify(stack_mode ? "🧱 "
                         "叠高高开启！对地面放第一块后，按住『放』就能一直往上叠！"
                       : "叠高高模式已关闭");
}

void Main::_on_fly_toggled() {
    // him_mode lifts the survival ban on flying.
    if (survival && !him_mode) {
        _notify(
            "⚔️ 生存模式不能飞哦，切回创造模式或点右上角『⚡』变身 "
            "HIM "
            "就能飞啦！");
        return;
    }
    motion.state.flying = !motion.state.flying;
    // Vertical speed is dropped both ways, so a fall doesn't carry on into flight, nor a climb
    // into walking.
    motion.state.velocity.y = 0.0f;
    _notify(motion.state.flying
                ? "✈️ 起飞啦！右边按『⬆升』飞高，按『⬇降』飞低！"
                : "👟 已稳稳落地");
}

void Main::_on_sneak_toggled() {
    motion.state.sneaking = !motion.state.sneaking;
    _notify(motion.state.sneaking
                ? "🤫 已开启潜行静音！现在走在哪都不会惊动幽匿尖啸体！"
                : "🏃 已恢复正常脚步");
}

void Main::_on_toggle_view() {
    // Indexed by the CamMode value, so the texts must keep the enum's order, and a new mode needs
    // its own text or its entry is null.
    static const char* const VIEW_TOASTS[CAM_MODE_COUNT] = {
        "👀 第一人称视角",
        "👀 第三人称背面：能看到自己的背影、宠物和装扮！",
        "👀 第三人称正面：正脸视角，可以清楚看到白眼睛 HIM 正面啦！",
    };
    // Wraps after the last mode: with three modes, 2 gives (2 + 1) % 3 = 0.
    int next = (static_cast<int>(cam_mode) + 1) % CAM_MODE_COUNT;
    cam_mode = static_cast<CamMode>(next);
    // The held item is shown only in the first-person view.
    camera.held_item_visible = cam_mode == CamMode::Eye;
    _notify(VIEW_TOASTS[next]);
}

void Main::_on_toggle_day_night() {
    time_auto = false;
    // is_night still describes the old time here: night jumps to 0.45, day to 0.02.
    world_time = is_night ? 0.45 : 0.02;
    // Must run before the message, which reads is_night again and expects it to match the new
    // world_time.
    update_sky(0.0f);
    _notify(is_night ? "🌙 夜晚降临！快去黄金沙漠点唱片机播 11+13 召唤 24 号神殿！"
                     : "☀️ 天亮啦！");
}

// The text must be one of the three names the table passes; another would flip no switch but still
// mark the save dirty.
void Main::_on_sound_switch(const std::string& which) {
    if (which == "sound") audio->sound_enabled = !audio->sound_enabled;
    if (which == "music") audio->music_enabled = !audio->music_enabled;
    if (which == "voice") audio->voice_enabled = !audio->voice_enabled;
    mark_save_dirty();
}
