#include <algorithm>
#include <cmath>

#include "engine/json_read.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/look/chunk_mesher.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"
#include "game/world/ancient_city.h"
#include "game/world/blocks.h"
#include "game/world/end_realm.h"

using json = nlohmann::json;

namespace {

constexpr const char* SAVE_FAILED_TOAST =
    "⚠️ 刚才没能存档，我会一直再试！请告诉大人看看设备空间。";
constexpr const char* KEPT_UNSAVED_TOAST =
    "⚠️ 现在还存不了档，先不换人，免得你的世界丢了！请告诉大人。";

template <std::size_t N>
void read_flags(const json& record, const char* key, std::array<bool, N>& out) {
    out.fill(false);
    auto it = record.find(key);
    if (it == record.end() || !it->is_array()) return;
    for (std::size_t i = 0; i < N && i < it->size(); ++i)
        out[i] = (*it)[i].is_boolean() && (*it)[i].get<bool>();
}

// The save keeps the other realms' logs in the realm table's order, under its keys.
constexpr bool edit_keys_match() {
    for (int i = 1; i < REALM_COUNT; ++i)
        if (REALM_NAMES[i].edits_key != std::string_view(SaveMgr::REALM_EDIT_KEYS[i - 1]))
            return false;
    return true;
}
static_assert(edit_keys_match());

// A villain's shoos as saved: a number past either end of 0..3 is held to it, so a hand-edited
// 5 still reads as a friend; anything that is no number counts as none.
int saved_shoos(const json& value) {
    double n = json_read::number(value, 0.0);
    return static_cast<int>(std::clamp(std::floor(n), 0.0, 3.0));
}

}  // namespace

json Main::_collect_save_state() const {
    json state = json::object();
    json chests = json::array();
    const WorldData& ancient = grid(Realm::ANCIENT);
    for (const ChestRecord& c : ancient.chests) chests.push_back(c.opened);
    state["ancient_chests"] = chests;
    state["ancient_swift_sneak"] = progress.ancient_swift_sneak;
    state["ancient_warden_defeated"] = progress.ancient_warden_defeated;
    state["ancient_echo_shards"] = progress.ancient_echo_shards;
    state["ancient_portal_lit"] = progress.ancient_portal_lit;
    state["end_dragon_defeated"] = end_dragon_defeated;
    state["ghast_stage"] = fun_play->ghast_stage;
    state["trial_keys"] = trial_keys;
    state["elytra_unlocked"] = elytra_unlocked;
    state["temple_chests"] = temple.chests_opened;
    state["golden_sword_unlocked"] = temple.golden_sword_unlocked;
    state["badge_earned"] = temple.badge_earned;
    state["skin"] = skin_id;
    state["pet_type"] = pet_type;
    state["pet_visible"] = pet_visible;
    state["dragon_hatched"] = progress.dragon_hatched;
    state["eggs"] = progress.eggs;
    state["villains"] = progress.villains;
    state["cards"] = kid_eggs->cards_collected;
    state["survival"] = survival;
    state["sound"] = audio->sound_enabled;
    state["music"] = audio->music_enabled;
    state["voice"] = audio->voice_enabled;
    return state;
}

bool Main::_save_now() {
    if (!_started) return false;
    SaveMgr::RealmEditLogs realm_logs;
    for (int i = 1; i < REALM_COUNT; ++i) realm_logs[i - 1] = &grids[i].edits;
    bool written =
        save_mgr.save_profile(active_profile_name(), overworld, realm_logs, _collect_save_state());
    // A failed write keeps the flag and tries again after the usual delay; the child hears of it
    // once, and again only after a save has worked in between.
    if (written) {
        save_dirty = false;
        _save_failure_told = false;
    } else {
        _mark_save_dirty();
        if (!_save_failure_told) _notify(SAVE_FAILED_TOAST, true);
        _save_failure_told = true;
    }
    return written;
}

bool Main::_save_before_leaving() {
    bool unsaved = save_dirty;
    if (_save_now() || _save_now() || !unsaved) return true;
    _platform.log("unsaved changes could not be written; staying with " + active_profile_name());
    _notify(KEPT_UNSAVED_TOAST, true);
    return false;
}

void Main::_reset_transient_state() {
    flying = false;
    if (him_mode) cam_mode = _pre_him_cam_mode;
    him_mode = false;
    realm = Realm::OVERWORLD;
    world = &overworld;
    sneaking = false;
    elytra_glide_t = 0.0f;
    portal_kind = "nether";
    portal_charge = portal_cooldown = 0.0f;
    near_door_idx = near_torch_idx = near_bed_idx = -1;
    current_hit = RayHit{};
    flint_target = water_target = eye_target = ToolTarget{};
    stack_mode = false;
    stack_anchor = glm::ivec3(-1, -1, -1);
    audio->temple_mood = audio->nether_mood = audio->ancient_mood = false;
    ancient_city.reset();
    health = 10;
}

void Main::_take_save_state(const json& record) {
    const std::string& name = active_profile_name();
    json defaults = SaveMgr::default_record(name);
    skin_id = json_read::text_at(record, "skin", defaults["skin"].get<std::string>());
    pet_type = json_read::text_at(record, "pet_type", defaults["pet_type"].get<std::string>());
    pet_visible = json_read::flag_at(record, "pet_visible", true);
    progress = ProfileProgress{};
    progress.dragon_hatched = json_read::flag_at(record, "dragon_hatched", false);
    survival = json_read::flag_at(record, "survival", false);
    _reset_transient_state();
    audio->sound_enabled = json_read::flag_at(record, "sound", true);
    audio->music_enabled = json_read::flag_at(record, "music", true);
    audio->voice_enabled = json_read::flag_at(record, "voice", true);
    read_flags(record, "temple_chests", temple.chests_opened);
    temple.golden_sword_unlocked = json_read::flag_at(record, "golden_sword_unlocked", false);
    temple.badge_earned = json_read::flag_at(record, "badge_earned", false);
    read_flags(record, "eggs", progress.eggs);
    read_flags(record, "cards", kid_eggs->cards_collected);
    if (auto it = record.find("villains"); it != record.end() && it->is_array()) {
        for (std::size_t i = 0; i < progress.villains.size() && i < it->size(); ++i)
            progress.villains[i] = saved_shoos((*it)[i]);
    }
    end_dragon_defeated = json_read::flag_at(record, "end_dragon_defeated", false);
    elytra_unlocked = json_read::flag_at(record, "elytra_unlocked", false);
    trial_keys = json_read::int_at(record, "trial_keys", 0, 1000000, 0);
    // A stage beyond the last is the grown ghast, not a dried-up one again.
    double stage = json_read::number_at(record, "ghast_stage", 0.0);
    fun_play->ghast_stage = static_cast<int>(
        std::floor(std::clamp(stage, 0.0, static_cast<double>(FunPlayMgr::MAX_GHAST_STAGE))));
    progress.ancient_swift_sneak = json_read::flag_at(record, "ancient_swift_sneak", false);
    progress.ancient_warden_defeated = json_read::flag_at(record, "ancient_warden_defeated", false);
    progress.ancient_echo_shards = json_read::int_at(record, "ancient_echo_shards", 0, 1000000, 0);
    progress.ancient_portal_lit = json_read::flag_at(record, "ancient_portal_lit", false);
    if (auto it = record.find("ancient_chests"); it != record.end() && it->is_array()) {
        for (const json& v : *it)
            progress.ancient_chests.push_back(v.is_boolean() && v.get<bool>());
    }
}

void Main::_load_active_profile_world(bool read_save) {
    SaveMgr::LoadedProfile saved =
        read_save ? save_mgr.load_profile(active_profile_name()) : SaveMgr::LoadedProfile{};
    overworld.generate(WorldData::DEFAULT_SEED);
    // A fresh temple every load: the desert is flat sand until the discs play tonight.
    temple = Temple24{};
    temple.clear_to_empty_desert(overworld);
    _take_save_state(saved.record);
    if (!saved.empty()) overworld.apply_saved_data(saved.record, saved.edits[0]);
    // Every other realm is built from scratch and its own log replayed over it, so travel later
    // only switches grids.
    for (const RealmName& r : REALM_NAMES) {
        if (r.realm == Realm::OVERWORLD) continue;
        WorldData& g = grid(r.realm);
        generate_realm(g, r.realm, WorldData::DEFAULT_SEED);
        // A lit monument portal is rebuilt as generated, so its cells never enter the log.
        if (r.realm == Realm::ANCIENT && progress.ancient_portal_lit)
            ancient_city::fill_monument_portal(g, false);
        // A beaten dragon left its fountain open: built again raw, so only the edits made at
        // the victory are in the log.
        if (r.realm == Realm::END && end_dragon_defeated)
            end_realm::open_victory_fountain(g, false);
        if (g.replay_edits(saved.edits[realm_index(r.realm)], false) == 0) continue;
        g.rebuild_surface();
        g.mark_all_dirty();
    }
    // The city's chests come back opened in their generation order.
    std::vector<ChestRecord>& city_chests = grid(Realm::ANCIENT).chests;
    for (std::size_t i = 0; i < city_chests.size() && i < progress.ancient_chests.size(); ++i)
        city_chests[i].opened = progress.ancient_chests[i];
    world = &overworld;
    mesher->setup(&overworld, &atlas);
    entities->setup(&overworld, Realm::OVERWORLD, _entity_setup());
    _setup_attractions();
    // The spawn teleport: on the ground, facing the school, and one child's bed never becomes
    // the next child's respawn point.
    _teleport_to("spawn");
    if (selected_item == Blocks::SWORD_ITEM && !temple.golden_sword_unlocked)
        _select_item(Blocks::GRASS);
    _sync_hud_profile();
    // A child's world comes up whole: the start screen's first frame shows every column, not
    // rows of them filling in over the next frames (all of them together take about a ms).
    mesher->rebuild_dirty(ChunkMesher::COLUMNS);
    save_dirty = false;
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
