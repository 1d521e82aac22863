#pragma once
// game/controller/: the game's controller, the top folder (it may include every other game
// folder, and none of them includes it). Main is the conductor; the classes it conducts sit
// beside it, each owning one topic:
//   player_motion.h   the body's motion against the grid           (the whole run)
//   break_ladder.h    what the break button says and does here     (no state)
//   mining.h          the break button's hold and the block it digs (the whole run)
//   saved_progress.h  every key a child's save keeps beside the edits (a table, no state)
//   travel.h          the portals' meter, cooldown and the way home  (every profile load)
//   status_line.h, teleport_targets.h, realm_rules.h, target_records.h: text, places, rules
// Main's own definitions spread over main_*.cpp by topic.
//
// A frame (`frame`): the meshes due, the save countdown, the HUD; then in play, in this order:
// the look, the player's motion, portal travel, the sky, the temple, boosts and sparks, the
// attractions, the ancient alarm, the creatures, the targeting and the break button's verb,
// mining, the camera, the status line and the HUD's state; last the audio and the scene.
// Input comes in between frames: keys and touches (`handle_input`), the HUD's action events
// (`handle_action`, one table in main_actions.cpp) and the subsystems' game events
// (`fire_game_event`, one table in main_events.cpp).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/color.h"
#include "engine/rng.h"
#include "engine/scene.h"
#include "engine/step_runner.h"
#include "game/controller/mining.h"
#include "game/controller/player_motion.h"
#include "game/controller/status_line.h"
#include "game/controller/target_records.h"
#include "game/controller/travel.h"
#include "game/hud/hud.h"
#include "game/look/texture_atlas.h"
#include "game/places/ancient_city_mgr.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"
#include "game/places/temple24.h"
#include "game/save/save_mgr.h"
#include "game/world/portal_frames.h"
#include "game/world/realm.h"
#include "game/world/world.h"
#include "platform/platform.h"

class AudioMgr;
class ChunkMesher;
class CoarseMesher;
class WorldMoves;
class WorldLoad;
class EntityMgr;
struct EntitySetup;
enum class MeleeResult;

// What the sky, fog, sun and ambient light look like this frame.
struct SkyState {
    Color top, horizon;
    // Below the horizon: it starts at the horizon's own colour, so there is no seam, and darkens
    // towards the bottom.
    Color ground_horizon, ground_bottom;
    Color fog_color;
    float fog_begin = 58.0f, fog_end = 138.0f;
    glm::vec3 sun_rotation{-0.92f, 0.58f, 0.0f};
    float sun_energy = 1.12f;
    Color sun_color;
    Color ambient_color;
    float ambient_energy = 0.35f;
};

// Where the camera looks from: the player's eyes, behind the player, or in front looking back.
// The view button steps through them in this order.
enum class CamMode { Eye, Behind, Front };
constexpr int CAM_MODE_COUNT = 3;

// Where the camera is and what it looks at; the view reads it every frame.
struct CameraPose {
    glm::vec3 pos{48.5f, 24.5f, 34.5f};
    glm::vec3 target{48.5f, 16.5f, 68.0f};
    bool held_item_visible = false;
    // The child's own body: drawn in the third-person views while the camera stands back far
    // enough to show it, not when a wall close behind pulls the camera in to the head.
    bool body_shown = false;
};

// A game event as a subsystem reports it: its name, where it happened (the player's feet when
// the reporter gives no place), an index (an egg's number) and a message (the temple's words).
struct GameEvent {
    std::string name;
    glm::vec3 pos{0.0f};
    int index = 0;
    std::string message;
};

// Progress kept for the managers that own it (eggs, villains, the ancient city); loaded from
// and written to the save so none of it is lost. The temple keeps its own.
struct ProfileProgress {
    std::array<bool, 6> eggs{};
    std::array<int, 3> villains{};
    std::vector<bool> ancient_chests;
    bool ancient_swift_sneak = false;
    bool ancient_warden_defeated = false;
    int ancient_echo_shards = 0;
    bool ancient_portal_lit = false;
    bool dragon_hatched = false;
};

// The root of the running game: owns the six realm grids and every manager, runs the one frame
// loop in its fixed order, turns the HUD's action events and keys into game actions, and
// decides when the active child's world is saved.
class Main {
  public:
    static constexpr float SAVE_DELAY = 1.2f;
    // A close with unsaved play tries again this often for this long before it says so again;
    // the game quits once the play is written or the window is closed a second time.
    static constexpr float CLOSE_RETRY_SECONDS = 0.5f;
    static constexpr float CLOSE_TRY_SECONDS = 5.0f;
    static constexpr double MAX_FRAME_TIME = 0.05;
    static constexpr int MESH_BUDGET = 6;
    static constexpr int COARSE_MESH_BUDGET = 8;  // far columns' stand-ins a frame, ~20 µs each
    static constexpr float REACH = 6.2f;

    explicit Main(platform::Platform& platform, Rng gameplay_rng = Rng::from_entropy());
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    void start();
    void frame(double dt);
    // Whether the renderer's rung draws far chunk columns from coarse stand-ins: while it does,
    // they are made (a few a frame) and kept in step with the world.
    void set_far_chunks_coarse(bool wanted);
    void handle_input(const platform::InputEvent& event);
    // An action event as the HUD raises it; arguments as text ("true", "42", a name). A name
    // with no handler is logged and changes nothing.
    void handle_action(const std::string& name, const std::vector<std::string>& args = {});
    static bool has_action(const std::string& name);
    static std::vector<std::string> action_names();  // every name of the action table, in order
    // A game event from any subsystem: its sound, vibration, shake, particles, toast and state
    // change, and an entry in `events_fired`. An unknown name is logged and changes nothing.
    void fire_game_event(const GameEvent& event);
    static bool has_game_event(const std::string& name);
    static std::vector<std::string> game_event_names();  // every name of the event table
    bool quit_requested() const { return _quit_requested; }

    // ---- Owned for the whole run. Every realm's grid lives as long as Main; a profile load
    // regenerates all of them and travel only changes which one is current.
    std::array<WorldData, REALM_COUNT> grids;
    WorldData& overworld = grids[realm_index(Realm::OVERWORLD)];
    TextureAtlas atlas;
    SaveMgr save_mgr;
    std::unique_ptr<AudioMgr> audio;  // its sound, music and voice switches are saved
    // A child's world carried out and in, and the list tidied by a parent.
    std::unique_ptr<WorldMoves> world_moves;
    std::unique_ptr<ChunkMesher> mesher;
    std::unique_ptr<CoarseMesher> coarse_mesher;  // the far columns' stand-ins, for weak devices
    std::unique_ptr<EntityMgr> entities;
    std::unique_ptr<KidEasterEggs> kid_eggs;  // owns the cards, which the save keeps
    std::unique_ptr<FunPlayMgr> fun_play;     // owns the ghast's stage, which the save keeps
    std::unique_ptr<GameHUD> hud;
    Scene scene;          // what the renderer draws, brought up to date at the end of every frame
    PlayerMotion motion;  // the body: feet, velocity, facing and how it stands (player_motion.h)
    Mining mining;        // the break button's hold and the block it digs (mining.h)
    using BreakHold = ::BreakHold;
    // Told of every toast as it is shown; the script runner keeps them for its dump, while the
    // game itself keeps only the toast on screen.
    std::function<void(const std::string&)> on_toast;

    // ---- Saved with the profile (saved_progress.h lists every key): read by every load,
    // written by every save. The temple's treasures, the cards, the ghast and the sound
    // switches are their owners' and saved the same way.
    bool survival = false;
    std::string skin_id = "boy", pet_type = "dog";
    bool pet_visible = true;
    ProfileProgress progress;
    bool end_dragon_defeated = false, elytra_unlocked = false;
    int trial_keys = 0;

    // ---- Rebuilt by every profile load: the child starts at the spawn in the overworld with
    // full hearts, no power and no ride, whatever the last child was doing.
    // Made fresh by every profile load, which clears its zone to sand; its chests, sword and
    // badge are saved with the profile, nothing else of it.
    Temple24 temple;
    // The ancient city's sculk alarm: reset on every way into the city, run only there.
    AncientCityMgr ancient_city;
    Realm realm = Realm::OVERWORLD;
    WorldData* world = &overworld;  // the current realm's grid
    Travel travel;  // the portals' meter and cooldown, where a trip home lands (travel.h)
    glm::vec3 respawn_pos{48.5f, 16.0f, 48.5f};
    int health = 10;
    // HIM mode is a power, not a look: it never writes `skin_id`, so turning it off rebuilds the
    // body in the skin the child chose, "him" included. A profile load turns it off.
    bool him_mode = false;
    bool stack_mode = false;
    glm::ivec3 stack_anchor{-1, -1, -1};

    // ---- Kept for the run, across children: the view, the held item, the clock and saving.
    float ppitch = -0.05f;
    CamMode cam_mode = CamMode::Eye;
    int selected_item = 1;                      // grass
    std::vector<int> quick_slots{1, 101, 103};  // grass, torch, axe
    // Time of day, 0 midnight to 1. Kept in double: a day is tens of thousands of small steps,
    // and a float clock drifts by a minute a day.
    double world_time = 0.42;
    bool time_auto = true;
    bool playing = false;
    bool save_dirty = false;
    float save_timer = 0.0f;
    // What happened since the script runner's last dump (it empties them): the game events
    // fired, at most EVENT_LOG_MAX, and whether the hearts ran out.
    static constexpr std::size_t EVENT_LOG_MAX = 256;
    std::vector<GameEvent> events_fired;
    bool died_since_dump = false;

    // ---- Per frame: timers, the buttons held, what the player aims at and what is near,
    // worked out again every frame; the sky and camera follow from them.
    float regen_timer = 0.0f;
    float lava_hurt_cd = 0.0f;
    float elytra_glide_t = 0.0f;
    float speed_boost_t = 0.0f;
    float walk_bob = 0.0f, swing_anim = 0.0f, shake = 0.0f;
    bool jump_held = false, descend_held = false;
    bool is_night = false;
    SkyState sky;
    CameraPose camera;
    std::string action_label = "挖";  // the break button's verb, from the break ladder
    // What the attractions offer this frame; the break action takes it.
    FunInteraction near_fun_play;
    EggInteraction near_kid_egg;
    int near_door_idx = -1, near_torch_idx = -1, near_bed_idx = -1;
    RayHit current_hit;
    ToolTarget flint_target, water_target, eye_target;
    Node* held_root = nullptr;   // hangs from the camera; the held item's model is built under it
    Node* target_box = nullptr;  // the yellow edges around the cell the buttons act on
    std::string status_line;

    // Operations that the script runner, the tests and the benches call, as Main itself does.
    void select_item(int id);
    void mark_save_dirty();
    // Writes the active child's save in this frame, after any save under way; true when written.
    bool save_now();
    // `read_save` false loads a fresh world without touching the file (the world reset).
    void load_active_profile_world(bool read_save = true);
    void finish_break_block(glm::ivec3 cell, int id);
    bool try_use_water_bucket();
    void hurt_player(int damage);
    // The overworld's attractions (main_fun_play.cpp). `setup_attractions` builds them for the
    // current realm from their own current state; call it on every realm change.
    void setup_attractions();
    void apply_lucky_outcome(const LuckyOutcome& outcome);
    void emit_ancient_sound(glm::vec3 at, AncientCityMgr::Noise noise);
    Temple24::EventFn temple_events();
    // A loaded record's saved progress into the running game (saved_progress.h), after the
    // state of the profile before is cleared.
    void take_save_state(const nlohmann::json& record);
    void update_sky(double dt);
    // Travel (main_travel.cpp). The HUD's `teleport_requested` and `realm_selected` come here.
    // Moves the player into `target` and rebuilds what shows it; false when the player is
    // already there or the realm cannot be entered. `announce` says the arrival aloud.
    bool switch_realm(Realm target, bool announce);
    // A landmark of the overworld (TeleportTargets), or "shanhai", which travels to that realm;
    // an unknown place is the spawn.
    void teleport_to(const std::string& target);
    RayHit raycast(float reach, bool pass_non_solid) const;
    ToolTarget find_flint_target() const;
    WorldData& grid(Realm r) { return grids[realm_index(r)]; }
    const WorldData& grid(Realm r) const { return grids[realm_index(r)]; }
    const std::string& active_profile_name() const { return save_mgr.active_profile; }
    // The child whose world is loading behind the loading card, or "" when none is: until it is
    // in, the world being left stays on screen, saved, with play and the HUD's actions held.
    const std::string& loading_child() const { return _switch.to; }
    platform::Platform& platform() { return _platform; }
    Rng& gameplay_rng() { return _rng; }

  private:
    friend class BreakLadder;
    // Shows a toast and speaks it; `urgent` speaks it even right after another message.
    void _notify(const std::string& message, bool urgent = false);
    // The autosave: taken in this frame and written on a worker thread where the device allows.
    void _save_beside_frame();
    // What follows a save's result: the waiting list written, the child told of a failure.
    bool _after_save(bool written);
    // The child hears once that a save failed (and why, in a few words), and again only after
    // one has worked in between.
    void _tell_save_failed(const std::string& cause);
    void _sync_hud_profile();
    // Breaking and mining (main_mining.cpp). A tap does what the break ladder's rule for the
    // place says (break_ladder.h), the rule that also names the button.
    BreakHold _do_break();
    void _do_break_long();
    void _update_mining(float dt);
    void _burst_from_block(glm::ivec3 cell, int id, int count);
    void _sync_mining_visual(glm::ivec3 cell, int id, float ratio);
    void _reset_mining();
    // Placing and item use (main_placing.cpp).
    void _do_place();
    void _place_at_cell(glm::ivec3 cell);
    bool _try_use_flint();
    bool _try_use_eye();
    // Portals (main_portals.cpp): lighting a frame kind at a cell, with its feedback.
    void _light_portal(const PortalFrameKind& kind, glm::ivec3 cell);
    void _show_portal_lit(const PortalFrameKind& kind, const PortalLit& lit);
    // A reinforced deepslate frame built anywhere: the break button shows 激 while it aims at
    // one whose inside is not all lit, and lights it.
    bool _aims_at_unlit_realm_frame() const;
    void _light_realm_frame();
    void _show_realm_portal_lit(glm::vec3 centre);
    void _refresh_held_mesh();  // main_held_item.cpp
    // Creatures and effects (main_creatures.cpp).
    EntitySetup _entity_setup() const;
    // HIM mode (main_him.cpp): -1 flips it, 1 turns it on, 0 off; asking for the state it is
    // already in does nothing.
    void _toggle_him_mode(int forced = -1);
    void _him_lightning_strike();
    void _him_shadow_blink();
    // The body in the current skin with what it has earned, and the pet beside the player.
    void _rebuild_body_and_pet();
    // The break action's creature cases; each is true when it took the tap.
    bool _try_melee();
    bool _try_hatch_star_egg();
    bool _try_pet_animal();
    int _melee_damage(bool smash) const;
    void _on_melee_result(MeleeResult result);
    void _update_attractions(float dt);
    void _trigger_fun_play();
    void _on_fun_play_event(const std::string& name, glm::vec3 at);
    void _trigger_lucky_block(glm::ivec3 cell);
    void _open_trial_vault(glm::ivec3 cell);
    bool _try_kid_egg();  // true when an attraction took the tap
    void _on_kid_egg_auto(const std::string& name, glm::vec3 at);
    // The ancient city (main_ancient.cpp): the noises its sensors hear, what its alarm and its
    // warden report, and the warden's defeat.
    void _start_ancient_alarm();
    void _count_ancient_steps(float dt, bool walking);
    void _on_ancient_event(const std::string& name, glm::vec3 at);
    void _on_warden_defeated(const char* toast);
    // Sneaking, or wool under `feet`: the sensors hear nothing of a step or a jump there.
    bool _quiet_underfoot(glm::vec3 feet) const;
    // At the monument's altar with its portal still dark: the break and place buttons light it.
    bool _at_ancient_altar() const;
    void _light_ancient_realm_portal();
    // The end's fight (main_end.cpp). `toast_format` takes the crystals left.
    void _on_crystal_broken(const char* toast_format);
    void _on_ender_dragon_defeated();
    void _tap_dragon_egg(glm::ivec3 cell);
    // Chests, doors, beds and torches answer the break button (main_interactions.cpp).
    bool _open_nearby_chest();
    // The break action's shoo of a villain near (main_collectibles.cpp); false with none near.
    bool _try_shoo_villain();
    // The temple (main_temple.cpp): its frame, its events' callback, the jukebox and the
    // chamber's cells.
    void _update_temple(float dt);
    void _play_jukebox();
    // The break action on the switch or the plate of a standing temple; false for other cells.
    bool _try_temple_cell();
    int _find_nearby_chest() const;  // the first unopened chest in reach, or −1
    void _open_temple_chest(ChestRecord& chest);
    void _toggle_aimed_door();
    void _sleep_in_bed();
    void _take_aimed_torch();
    std::string _build_status_line() const;
    // Charges the meter while the player stands in a portal, and travels when it is full; the
    // ancient city's realm gate shows the realm selector instead.
    void _update_portal_travel(float dt);
    void _offer_realm_choice();
    // The selector closed without a choice: the gate holds still until the child steps out.
    void _on_realm_panel_closed();
    // The realm selector's choice by realm id; an unknown id goes home to the overworld.
    void _select_realm_destination(const std::string& id);

    // Camera (main_camera.cpp).
    glm::vec3 _safe_cam_pos(glm::vec3 from, glm::vec3 to) const;
    // Aiming (main_targeting.cpp).
    glm::vec3 _look_dir() const;
    ToolTarget _find_water_bucket_target() const;
    ToolTarget _find_eye_target() const;
    int _find_aimed_door() const;
    int _find_aimed_torch() const;
    int _find_nearby_bed() const;

    struct EventRow;
    static std::span<const EventRow> _event_rows();
    static const EventRow* _event_row(const std::string& name);
    struct ActionRow;
    static std::span<const ActionRow> _action_rows();
    static const ActionRow* _action_row(const std::string& name);
    void _connect_hud();
    void _start_breaking(glm::ivec3 cell, int id);
    void _break_mined(glm::ivec3 cell, int id, bool quick);
    void _place_bed(glm::ivec3 cell);
    void _use_wind_charge();
    void _use_firework();
    void _register_world_meshes();
    void _sync_scene();
    void _handle_key(const platform::InputEvent& event);
    void _run_save_countdown(float dt);
    // Saves before the world is replaced, with one more try after a failure; false (with the
    // child told) when unsaved changes could not be written, so the caller keeps this world.
    bool _save_before_leaving();
    // A switch of child over the frames (main_profiles.cpp): the world being left is saved
    // beside the frame, then the new one is built by a WorldLoad and moved in at once.
    StepRunner::Pace _load_pace() const;
    // `add` lists the child first (a new name), once the world being left is saved.
    void _begin_switch(const std::string& name, bool add = false);
    void _advance_switch();
    // True once the world being left is written (or held, as _save_before_leaving allows);
    // false while a save of it is under way, and when it cannot be written: then the switch is
    // called off and the child told.
    bool _leaving_world_saved();
    // A child chosen while the switch was under way becomes the one it loads; false with none.
    bool _take_later_choice();
    // The child of an added name listed and made active; false (the switch called off, the
    // child told why) when the list refuses the name.
    bool _list_added_child();
    std::optional<SaveMgr::AddResult> _list_new_child(const std::string& name);
    // The welcome of an added child, or the note that its list waits to be written.
    void _welcome_added(const SaveMgr::AddResult& result);
    void _end_switch();
    // A built world into the running game: the file's recovery, the grids, the saved progress,
    // the creatures, the spawn and the meshes.
    void _take_loaded_world(WorldLoad& load);
    void _tell_switched(const std::string& name);
    void _on_close_requested();
    void _retry_close(float dt);
    // Tells the child, in one toast, what the save manager recovered on its own.
    void _tell_save_notices();
    // main_world_moves.cpp: the mover and the files brought in since the last frame (a
    // name that is taken gets a second child: nobody is asked while no panel asks).
    void _setup_world_moves();
    void _take_incoming_files();
    void _ask_for_world_file();
    // The welcome of a child added while the list could not be written, said once it is.
    void _announce_welcome();
    void _update_start_screen();
    void _update_play(double step);
    void _regenerate(float dt);
    void _update_boost(float dt);
    void _update_entities(float dt);
    // The body where the feet are drawn, walking or still, shown as the camera allows.
    void _pose_body(bool walking);
    void _on_explosion();
    void _on_entity_event(const std::string& name, int data);
    // Game events with more than a fixed bundle of feedback (main_events.cpp).
    void _on_egg_found(const GameEvent& e);
    void _on_wind_burst(const GameEvent& e);
    void _on_breeze_gust(const GameEvent& e);
    void _on_nezha_wheels(const GameEvent& e);
    void _on_temple_props_changed(const GameEvent& e);
    void _on_temple_summoned(const GameEvent& e);
    void _on_temple_trap_armed(const GameEvent& e);
    void _on_snowball_land(const GameEvent& e);
    void _on_snowball_lure(const GameEvent& e);
    void _on_warden_hear(const GameEvent& e);
    void _on_summon_warden(const GameEvent& e);
    void _on_end_fight_event(const GameEvent& e);
    void _respawn();
    void _update_him_sparks(float dt);
    void _apply_look();
    void _push_hud_state();

    // Moving (main_player.cpp).
    bool _update_player(float dt);
    // x and z within the walls, y below the height limit; a position or speed that is not a
    // number at all goes back to the spawn.
    void _keep_body_in_range();
    glm::vec2 _read_move_input() const;
    // The water and lava at the feet: a splash on the way in, lava's burn in survival.
    void _feel_liquids(float dt);
    bool _advance_glide(float dt);
    // Below the aether's clouds, the end's island or the world: somewhere safe.
    void _catch_fall();
    // Camera (main_camera.cpp).
    void _setup_camera_and_held();
    void _place_camera();
    // Where the eye and the body are drawn from: the feet, less what a step still trails.
    glm::vec3 _shown_feet() const;
    void _place_front_camera(glm::vec3 eye);
    void _sway_held_item();
    // Aiming (main_targeting.cpp).
    void _setup_target_highlight();
    void _update_targeting();
    ToolTarget _find_tool_target(int tool) const;
    void _update_target_highlight();
    void _update_action_label();
    const char* _temple_cell_verb() const;
    void _reset_transient_state();
    // Travel (main_travel.cpp).
    glm::vec3 _return_position() const;
    void _forget_old_realm();
    void _arrive(Realm from, bool announce);
    // The toast of a trip into the current realm from `from`, when it has one.
    void _announce_arrival(Realm from);

    // Action handlers.
    void _on_start_game();
    void _on_profile_selected(const std::string& name);
    void _on_profile_added(const std::string& name);
    void _on_switch_player();
    void _on_reset_world();
    void _on_appearance_changed(const std::vector<std::string>& args);
    void _on_mode_changed(bool survival_mode);
    void _on_item_selected(int id);
    void _on_break_pressed();
    void _on_break_held_changed(bool held);
    void _on_stack_toggled();
    void _on_fly_toggled();
    void _on_sneak_toggled();
    void _on_toggle_view();
    void _on_toggle_day_night();
    void _on_sound_switch(const std::string& which);

    // Per frame, private: the sparks' and steps' rhythms, and the camera mode HIM mode left.
    float _boost_spark_t = 0.0f, _him_spark_t = 0.0f, _step_sound_t = 0.0f;
    CamMode _pre_him_cam_mode = CamMode::Eye;

    platform::Platform& _platform;
    Rng _rng;
    bool _started = false;
    bool _quit_requested = false;
    bool _save_failure_told = false;  // the child heard a save failed; cleared by the next success
    float _closing_for = -1.0f;       // seconds since a close waiting on a save; −1 when none
    float _close_retry = 0.0f;
    std::string _welcome_pending;  // the added child whose list has not landed yet
    // A switch of child under way, and the new world being built once the old one is written.
    struct Switch {
        std::string to;       // "" when none is under way
        std::string next;     // a choice made meanwhile: taken once this world is built, unshown
        int frames = 0;       // since it began; the first only draws the loading card
        int saves_tried = 0;  // of the world being left
        bool add = false;     // `to` is a name to list first
        std::optional<SaveMgr::AddResult> added;  // the child listed for it
    };
    Switch _switch;
    std::unique_ptr<WorldLoad> _load;
};
