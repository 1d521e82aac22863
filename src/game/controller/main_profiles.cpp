#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/controller/saved_progress.h"
#include "game/controller/world_load.h"
#include "game/entities/entities.h"
#include "game/look/chunk_mesher.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"
#include "game/world/blocks.h"

using json = nlohmann::json;

namespace {

constexpr const char* SAVE_FAILED_TOAST =
    "⚠️ 刚才没能存档（%s），我会一直再试！请告诉大人。";
constexpr const char* KEPT_UNSAVED_TOAST =
    "⚠️ 现在还存不了档，先不换人，免得你的世界丢了！请告诉大人。";
constexpr const char* CLOSING_TOAST =
    "⏳ 你的世界还没存好（%s），我正在努力保存，存好了就关！再关一次窗口就不存直接关。";
constexpr const char* STILL_UNSAVED_TOAST =
    "⚠️ 还是存不了档（%s），窗口先不关，我会一直再试！请告诉大人。";

// The save keeps the other realms' logs in the realm table's order, under its keys.
constexpr bool edit_keys_match() {
    for (int i = 1; i < REALM_COUNT; ++i)
        if (REALM_NAMES[i].edits_key != std::string_view(SaveMgr::REALM_EDIT_KEYS[i - 1]))
            return false;
    return true;
}
static_assert(edit_keys_match());

}  // namespace

bool Main::save_now() {
    if (!_started) return false;
    SaveMgr::RealmEditLogs realm_logs;
    for (int i = 1; i < REALM_COUNT; ++i) realm_logs[i - 1] = &grids[i].edits;
    // A save still being written beside the frame lands first; this newer one supersedes it.
    save_mgr.wait_for_save();
    save_mgr.finished_save();
    bool written = save_mgr.save_profile(active_profile_name(), overworld, realm_logs,
                                         saved_progress::collect(*this));
    save_dirty = false;
    return _after_save(written);
}

void Main::_save_beside_frame() {
    if (!_platform.saves_beside_frame()) {
        save_now();
        return;
    }
    SaveMgr::RealmEditLogs realm_logs;
    for (int i = 1; i < REALM_COUNT; ++i) realm_logs[i - 1] = &grids[i].edits;
    bool started = save_mgr.start_save(active_profile_name(), overworld, realm_logs,
                                       saved_progress::collect(*this));
    // Edits made while it is being written mark the world dirty again: they go in the next save.
    save_dirty = false;
    if (!started) _after_save(false);
}

bool Main::_after_save(bool written) {
    // A list that could not be written (a child added on a full disk) goes with every save.
    bool listed = save_mgr.write_pending_list();
    if (listed) _announce_welcome();
    // A failed write keeps the flag and tries again after the usual delay; the child hears of it
    // once, and again only after a save has worked in between.
    if (written && listed) {
        _save_failure_told = false;
        return true;
    }
    mark_save_dirty();
    _tell_save_failed(save_mgr.failure_words());
    return false;
}

void Main::_tell_save_failed(const std::string& cause) {
    if (!_save_failure_told) _notify(format_text(SAVE_FAILED_TOAST, cause.c_str()), true);
    _save_failure_told = true;
}

bool Main::_save_before_leaving() {
    bool unsaved = save_dirty || save_mgr.save_under_way();
    if (save_now() || save_now() || !unsaved) return true;
    // A held file is never written this run: the child was told so when it loaded.
    if (save_mgr.is_held(active_profile_name())) return true;
    _platform.log("unsaved changes could not be written; staying with " + active_profile_name());
    _notify(KEPT_UNSAVED_TOAST, true);
    return false;
}

void Main::_on_close_requested() {
    bool second_close = _closing_for >= 0.0f;
    if (second_close || !_started || save_now() || save_now() ||
        save_mgr.is_held(active_profile_name())) {
        if (second_close) _platform.log("closed again: quitting with unsaved play");
        _quit_requested = true;
        return;
    }
    _platform.log("close waits until the unsaved play is written");
    _closing_for = 0.0f;
    _close_retry = CLOSE_RETRY_SECONDS;
    _notify(format_text(CLOSING_TOAST, save_mgr.failure_words().c_str()), true);
}

void Main::_retry_close(float dt) {
    if (_closing_for < 0.0f) return;
    bool was_trying = _closing_for < CLOSE_TRY_SECONDS;
    _closing_for += dt;
    _close_retry -= dt;
    // Retried briskly for a few seconds; after that the usual save delay keeps trying.
    if (_closing_for < CLOSE_TRY_SECONDS && _close_retry <= 0.0f) {
        _close_retry = CLOSE_RETRY_SECONDS;
        save_now();
    } else if (was_trying && _closing_for >= CLOSE_TRY_SECONDS && save_dirty) {
        _notify(format_text(STILL_UNSAVED_TOAST, save_mgr.failure_words().c_str()), true);
    }
    if (!save_dirty && !save_mgr.list_pending()) _quit_requested = true;
}

void Main::_tell_save_notices() {
    std::string told;
    for (const std::string& line : save_mgr.take_notices())
        told += (told.empty() ? "" : " ") + line;
    if (!told.empty()) _notify(told, true);
}

void Main::_reset_transient_state() {
    motion.state.flying = false;
    if (him_mode) cam_mode = _pre_him_cam_mode;
    him_mode = false;
    realm = Realm::OVERWORLD;
    world = &overworld;
    motion.state.sneaking = false;
    elytra_glide_t = 0.0f;
    travel.reset();
    near_door_idx = near_torch_idx = near_bed_idx = -1;
    current_hit = RayHit{};
    flint_target = water_target = eye_target = ToolTarget{};
    stack_mode = false;
    stack_anchor = glm::ivec3(-1, -1, -1);
    audio->temple_mood = audio->nether_mood = audio->ancient_mood = false;
    ancient_city.reset();
    health = 10;
}

void Main::take_save_state(const json& record) {
    progress = ProfileProgress{};
    _reset_transient_state();
    saved_progress::take(*this, record, active_profile_name());
}

void Main::load_active_profile_world(bool read_save) {
    save_mgr.wait_for_save();  // what is read is what was last written
    WorldLoad load(_platform.store(),
                   read_save ? save_mgr.get_save_path(active_profile_name()) : "",
                   StepRunner::Pace::AT_ONCE);
    _take_loaded_world(load);
}

void Main::_take_loaded_world(WorldLoad& load) {
    SaveMgr::LoadedProfile saved;
    if (!load.read.file.empty()) saved = save_mgr.take_read(std::move(load.read));
    for (std::size_t i = 0; i < grids.size(); ++i) grids[i] = std::move(load.grids()[i]);
    temple = std::move(load.temple);
    take_save_state(saved.record);
    // The city's chests come back opened in their generation order.
    std::vector<ChestRecord>& city_chests = grid(Realm::ANCIENT).chests;
    for (std::size_t i = 0; i < city_chests.size() && i < progress.ancient_chests.size(); ++i)
        city_chests[i].opened = progress.ancient_chests[i];
    world = &overworld;
    mesher->setup(&overworld, &atlas);
    entities->setup(&overworld, Realm::OVERWORLD, _entity_setup());
    setup_attractions();
    // The spawn teleport: on the ground, facing the school, and one child's bed never becomes
    // the next child's respawn point.
    teleport_to("spawn");
    if (selected_item == Blocks::SWORD_ITEM && !temple.golden_sword_unlocked)
        select_item(Blocks::GRASS);
    _sync_hud_profile();
    // A child's world comes up whole: the start screen's first frame shows every column, not
    // rows of them filling in over the next frames (all of them together take about a ms).
    mesher->rebuild_dirty(ChunkMesher::COLUMNS);
    save_dirty = false;
}

// ---- A switch of child over the frames ----------------------------------------------------

StepRunner::Pace Main::_load_pace() const {
    if (!_platform.loads_over_frames()) return StepRunner::Pace::AT_ONCE;
    return _platform.saves_beside_frame() ? StepRunner::Pace::BESIDE_FRAME
                                          : StepRunner::Pace::ONE_PER_FRAME;
}

void Main::_begin_switch(const std::string& name, bool add) {
    _switch = Switch{};
    _switch.to = SaveMgr::clean_name(name);
    _switch.add = add;
    hud->show_loading(_switch.to);
}

void Main::_advance_switch() {
    if (_switch.to.empty()) return;
    // The card is drawn before any heavy work, so the tap is answered at once.
    if (_switch.frames++ == 0) return;
    if (!_load) {
        if (!_leaving_world_saved()) return;
        if (_switch.add && !_list_added_child()) return;
        _take_later_choice();
        _load = std::make_unique<WorldLoad>(_platform.store(), save_mgr.get_save_path(_switch.to),
                                            _load_pace());
        return;  // its first step goes in the next frame
    }
    bool built = _load->advance();
    hud->set_loading_progress(_load->progress());
    if (!built) return;
    std::unique_ptr<WorldLoad> load = std::move(_load);
    // A child chosen while this world was built: it is never shown, the later choice loads.
    if (_take_later_choice()) return;
    std::string name = _switch.to;
    std::optional<SaveMgr::AddResult> added = _switch.added;
    if (!added) save_mgr.set_active_profile(name);  // an added child is active already
    _take_loaded_world(*load);
    _end_switch();
    if (added) return _welcome_added(*added);
    _tell_switched(name);
}

bool Main::_list_added_child() {
    _switch.add = false;
    _switch.added = _list_new_child(_switch.to);
    if (!_switch.added) {
        _end_switch();  // refused, and told: this world stays
        return false;
    }
    _switch.to = _switch.added->name;
    return true;
}

bool Main::_take_later_choice() {
    std::string next = std::exchange(_switch.next, "");
    if (next.empty() || next == _switch.to) return false;
    _switch.to = next;
    _switch.added.reset();  // a child added on the way stays listed, unwelcomed
    hud->show_loading(_switch.to);
    return true;
}

bool Main::_leaving_world_saved() {
    if (std::optional<bool> landed = save_mgr.finished_save()) _after_save(*landed);
    if (save_mgr.save_under_way()) return false;
    if (!save_dirty) return true;
    // One more try after a failure, as _save_before_leaving gives.
    if (_switch.saves_tried < 2) {
        ++_switch.saves_tried;
        _save_beside_frame();
        return false;  // whether it landed is seen in the next frame
    }
    // A held file is never written this run: the child was told so when it loaded.
    if (save_mgr.is_held(active_profile_name())) return true;
    _platform.log("unsaved changes could not be written; staying with " + active_profile_name());
    _end_switch();
    _notify(KEPT_UNSAVED_TOAST, true);
    return false;
}

void Main::_end_switch() {
    _switch = Switch{};
    hud->close(HudPanel::Loading);
}

void Main::_tell_switched(const std::string& name) {
    _notify(format_text("已切换到 %s 的专属方块世界！", name.c_str()));
    _tell_save_notices();
}

void Main::_sync_hud_profile() {
    HudProfile p;
    p.profiles = save_mgr.profiles;
    p.active = active_profile_name();
    p.skin = skin_id;
    p.pet_type = pet_type;
    p.pet_visible = pet_visible;
    p.dragon_hatched = progress.dragon_hatched;
    p.golden_sword_unlocked = temple.golden_sword_unlocked;
    p.survival = survival;
    hud->sync_profile_ui(p);
}
