/*
 * Builds the game's managers once, then drives them one frame at a time. start() has to come
 * first, since frame() does nothing until it has run. Outside play a frame shows the start screen
 * with its circling camera; in play it advances the world by a capped step, or holds it still
 * while another child's world loads. mark_save_dirty() starts a countdown that frame() runs down
 * before saving. A play step ends by gathering the managers' state into plain structs, one for the
 * status line and then one for the HUD, which carries that line.
 */
#include "game/controller/main.h"

#include <algorithm>
#include <cmath>

#include "game/audio/audio_mgr.h"
#include "game/controller/world_load.h"
#include "game/controller/world_moves.h"
#include "game/entities/entities.h"
#include "game/look/chunk_mesher.h"
#include "game/look/coarse_mesher.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"
#include "game/world/blocks.h"

namespace {
constexpr float ORBIT_RADIUS = 14.0f;
// One full circle takes about 28.6 seconds: 2π / 0.00022 is roughly 28,560 ms.
constexpr float ORBIT_SPEED = 0.00022f;  // radians per millisecond
constexpr float REGEN_SECONDS = 8.0f;
constexpr float SHAKE_DECAY = 2.4f;
constexpr float SWING_DECAY = 4.5f;
constexpr float YAW_PER_PIXEL = 0.0048f;
constexpr float PITCH_PER_PIXEL = 0.0044f;
// About 81 degrees, so the view stops short of straight up or down.
constexpr float PITCH_LIMIT = 1.42f;
constexpr float STACK_ANCHOR_RANGE = 8.5f;
constexpr float BOOST_SPARK_PERIOD = 0.15f;
}  // namespace

Main::Main(platform::Platform& platform, Rng gameplay_rng)
    : save_mgr(platform), _platform(platform), _rng(gameplay_rng) {}

// Defined here because the header only forward-declares several classes held by unique_ptr, and
// deleting them needs their full definitions.
Main::~Main() = default;

void Main::start() {
    if (_started) return;
    save_mgr.remove_leftover_temps();
    save_mgr.load_meta();
    atlas.build();
    update_sky(0.0f);
    audio = std::make_unique<AudioMgr>(_platform);
    mesher = std::make_unique<ChunkMesher>();
    // Dereferences the mesher, so that pointer must be filled first.
    coarse_mesher = std::make_unique<CoarseMesher>(*mesher);
    entities = std::make_unique<EntityMgr>(scene.root, _rng);
    kid_eggs = std::make_unique<KidEasterEggs>(scene.root, _rng);
    fun_play = std::make_unique<FunPlayMgr>(scene.root);
    hud = std::make_unique<GameHUD>(_platform);
    _setup_camera_and_held();
    _refresh_held_mesh();
    _setup_target_highlight();
    mining.setup_overlay(scene.root);
    hud->setup(atlas);
    _connect_hud();
    _setup_world_moves();
    _started = true;
    load_active_profile_world();
    _register_world_meshes();
    hud->show_start_screen();
    playing = false;
    _take_incoming_files();  // a world named at start comes in before the first frame
}

void Main::_connect_hud() {
    // Captures this, which stays good because Main cannot be copied and owns the HUD.
    hud->set_action_handler([this](const std::string& name, const std::vector<std::string>& args) {
        handle_action(name, args);
    });
}

void Main::frame(double raw_dt) {
    if (!_started) return;
    auto dt = static_cast<float>(raw_dt);
    mesher->rebuild_dirty(MESH_BUDGET);
    // Read once, so a switch that ends during this frame still skips play; the new world takes its
    // first step next frame.
    bool switching = !loading_child().empty();
    // While another child's world loads, the one being left holds still under the loading card.
    if (switching) {
        _advance_switch();
    } else {
        _run_save_countdown(dt);
        _take_incoming_files();
    }
    _retry_close(dt);
    hud->update(raw_dt);
    if (!playing) {
        _update_start_screen();
    } else if (!switching) {
        // A slow frame of 0.2 s moves play by only 0.05 s, so the game slows down instead of
        // jumping. The save countdown above uses the uncapped time.
        _update_play(std::clamp(raw_dt, 0.0, MAX_FRAME_TIME));
    }
    audio->update();
    // Last, so no stand-in drawn this frame lags behind what the frame changed.
    coarse_mesher->update(COARSE_MESH_BUDGET);
    _sync_scene();
}

void Main::set_far_chunks_coarse(bool wanted) {
    // Before start() there is no coarse mesher and the wish is not remembered, so it must be given
    // again afterwards.
    if (coarse_mesher) coarse_mesher->set_wanted(wanted);
}

void Main::_run_save_countdown(float dt) {
    // A finished save is handled before the dirty check, so its result is taken even when nothing
    // new waits to be saved.
    if (std::optional<bool> landed = save_mgr.finished_save()) _after_save(*landed);
    // The countdown stands still while a save is under way, so a second one is not started on top
    // of it.
    if (!save_dirty || save_mgr.save_under_way()) return;
    save_timer -= dt;
    // Never exactly 0 after subtracting dt, so "at or below".
    if (save_timer <= 0.0f) _save_beside_frame();
}

void Main::_update_start_screen() {
    update_sky(0.0f);
    auto t = static_cast<float>(_platform.now_ms() * ORBIT_SPEED);
    // Circles the point (48.5, 48.5) at a fixed height while the target stays put. At t = 0 this
    // gives (48.5, 24.5, 34.5), the camera's default position.
    camera.pos =
        glm::vec3(48.5f + ORBIT_RADIUS * std::sin(t), 24.5f, 48.5f - ORBIT_RADIUS * std::cos(t));
    camera.target = glm::vec3(48.5f, 16.5f, 68.0f);
    camera.held_item_visible = false;
    if (target_box) target_box->visible = false;
}

void Main::_update_play(double step) {
    auto dt = static_cast<float>(step);
    camera.held_item_visible = cam_mode == CamMode::Eye;
    shake = std::max(0.0f, shake - SHAKE_DECAY * dt);
    swing_anim = std::max(0.0f, swing_anim - SWING_DECAY * dt);
    _regenerate(dt);
    _apply_look();
    bool walking = _update_player(dt);
    _update_portal_travel(dt);
    update_sky(step);  // the clock takes the step at full precision
    _update_temple(dt);
    _update_boost(dt);
    _update_him_sparks(dt);
    _update_attractions(dt);
    if (realm == Realm::ANCIENT) ancient_city.update(dt);
    _update_entities(dt);
    // Runs after the player and the creatures have moved, so the aim and the button's verb match
    // this frame's positions, and mining below works on that same aim.
    _update_targeting();
    _update_mining(dt);
    // An x of -1 means no anchor is set. Walking more than 8.5 blocks from the anchor cell's
    // centre clears it, but stack mode itself stays on.
    if (stack_mode && stack_anchor.x >= 0) {
        glm::vec3 centre = glm::vec3(stack_anchor) + glm::vec3(0.5f);
        glm::vec3 d = motion.state.feet - centre;
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > STACK_ANCHOR_RANGE)
            stack_anchor = glm::ivec3(-1, -1, -1);
    }
    _place_camera();
    _pose_body(walking);
    _sway_held_item();
    status_line = _build_status_line();
    _push_hud_state();
    hud->update_map_texture(*world, motion.state.feet, motion.state.yaw, temple.summoned);
}

void Main::_regenerate(float dt) {
    // Leaving early keeps the time already counted: five seconds gathered before nightfall still
    // count when healing resumes, unless something else resets the timer.
    if (!survival || is_night || health >= 10) return;
    regen_timer += dt;
    if (regen_timer >= REGEN_SECONDS) {
        regen_timer = 0.0f;
        health = std::min(10, health + 1);
    }
}

void Main::_update_boost(float dt) {
    if (speed_boost_t <= 0.0f) return;
    speed_boost_t = std::max(0.0f, speed_boost_t - dt);
    _boost_spark_t -= dt;
    if (_boost_spark_t > 0.0f) return;
    _boost_spark_t = BOOST_SPARK_PERIOD;
    entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 0.15f, 0.0f),
                              Color::hex(0xff9100), 2);
}

void Main::_apply_look() {
    motion.state.yaw -= hud->look_delta.x * YAW_PER_PIXEL;
    ppitch = std::clamp(ppitch - hud->look_delta.y * PITCH_PER_PIXEL, -PITCH_LIMIT, PITCH_LIMIT);
    // The movement is used up here; left in place, one drag would keep turning the view every
    // frame.
    hud->look_delta = glm::vec2(0.0f);
}

void Main::_push_hud_state() {
    HudState s;
    s.profile_name = active_profile_name();
    s.import_clash = world_moves->pending_clash();
    s.eggs = static_cast<int>(std::count(progress.eggs.begin(), progress.eggs.end(), true));
    // Only a villain whose stage is exactly 3 counts as reformed; lower stages are left out.
    s.villains_reformed =
        static_cast<int>(std::count(progress.villains.begin(), progress.villains.end(), 3));
    s.temple_badge = temple.badge_earned;
    s.survival = survival;
    s.health = health;
    s.in_water = motion.state.in_water;
    s.cam_mode = static_cast<int>(cam_mode);
    s.action_label = action_label;
    s.quick_slots = quick_slots;
    s.selected_item = selected_item;
    s.stack_mode = stack_mode;
    s.flying = motion.state.flying || fun_play->riding_ghast;  // the ghast flies like flying
    s.is_night = is_night;
    s.sound_on = audio->sound_enabled;
    s.music_on = audio->music_enabled;
    s.voice_on = audio->voice_enabled;
    s.status_line = status_line;
    s.golden_sword = temple.golden_sword_unlocked;
    s.realm = realm;
    s.portal_charge = travel.charge;
    s.portal_kind = travel.portal_kind;
    s.sneaking = motion.state.sneaking;
    s.darkness_pulse = realm == Realm::ANCIENT ? ancient_city.darkness_pulse : 0.0f;
    s.him_mode = him_mode;
    hud->update_state(s);
}

std::string Main::_build_status_line() const {
    StatusFacts f;
    f.realm = realm;
    f.dragon_fight_on = realm == Realm::END && entities->dragon.active;
    f.dragon_hp = entities->dragon.hp;
    f.crystals_left = entities->dragon.alive_crystals();
    f.quiet = _quiet_underfoot(motion.state.feet);
    f.warden_awake = realm == Realm::ANCIENT && entities->warden.active;
    f.warden_hp = entities->warden.hp;
    f.alarm_level = ancient_city.warning_level;
    f.echo_shards = progress.ancient_echo_shards;
    f.realm_portal_lit = progress.ancient_portal_lit;
    if (fun_play->lava_active) {
        f.lava_phase = fun_play->lava_phase;
        f.lava_timer = fun_play->lava_timer;
    }
    f.riding_ghast = fun_play->riding_ghast;
    f.riding_coaster = fun_play->riding_coaster;
    f.elytra_glide_t = elytra_glide_t;
    f.in_desert =
        realm == Realm::OVERWORLD && WorldData::is_desert(WorldData::cell_of(motion.state.feet.x),
                                                          WorldData::cell_of(motion.state.feet.z));
    // In the other realms these facts keep their defaults, so a temple or boss of the overworld
    // does not show up in their status line.
    if (realm == Realm::OVERWORLD) {
        f.temple_summoned = temple.summoned;
        f.temple_tnt_armed = temple.tnt_armed;
        f.tnt_fuse = temple.tnt_fuse;
        f.in_temple = temple.player_in_temple;
        f.in_temple_chamber = temple.player_in_chamber;
        f.temple_chests_opened = temple.opened_count();
        const Bosses& b = entities->bosses;
        // Zero stands for no boss, so an active one is reported with at least 1: active at 0 hp
        // gives 1, inactive gives 0.
        f.guardian_hp = b.guardian.active() ? std::max(1, b.guardian.hp) : 0;
        f.him_hp = b.him.active() ? std::max(1, b.him.hp) : 0;
    }
    f.speed_boost_t = speed_boost_t;
    f.him_mode = him_mode;
    return StatusLine::build(f);
}

void Main::select_item(int id) {
    selected_item = id;
    _refresh_held_mesh();
    // An item already in a slot keeps its place, so choosing it again does not reorder the bar.
    if (std::find(quick_slots.begin(), quick_slots.end(), id) != quick_slots.end()) return;
    quick_slots.insert(quick_slots.begin(), id);
    // Drops the last slot after the insert: choosing 5 with slots 1, 101, 103 leaves 5, 1, 101.
    quick_slots.resize(3);
}

void Main::_notify(const std::string& message, bool urgent) {
    hud->show_toast(message);
    if (on_toast) on_toast(message);
    audio->speak(message, urgent);
}

void Main::mark_save_dirty() {
    save_dirty = true;
    // Each call restarts the full 1.2 seconds, so a burst of quick changes ends in one save after
    // the last of them.
    save_timer = SAVE_DELAY;
}
