#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/world/fun_structures.h"

class Node;
class Rng;
class WorldData;

// What the break button would do at a fun-play attraction: `kind` "ghast", "ghast_dismount",
// "coaster", "coaster_exit" or "lava_start", the button's one-character `verb`, and where.
// An empty kind means nothing is in reach.
struct FunInteraction {
    std::string kind;
    std::string verb;
    glm::vec3 pos{0.0f};
    bool empty() const { return kind.empty(); }
};

// What a press did: `kind` "ghast_water", "ghast_grown", "ghast_mount", "ghast_dismount",
// "coaster_board", "coaster_exit" or "lava_start", at `pos`; `ok` false when nothing happened.
struct FunResult {
    bool ok = false;
    std::string kind;
    glm::vec3 pos{0.0f};
};

// A frame's word on the player: while the coaster runs it carries the player to `pos`.
struct RideFrame {
    bool override_pos = false;
    glm::vec3 pos{0.0f};
};

// A struck lucky block: the outcome's `kind`, the toast `msg` and where the effects go.
struct LuckyOutcome {
    std::string kind;
    glm::vec3 pos{0.0f};
    std::string msg;
};

struct ParkourFlag {
    glm::vec3 pos{0.0f};
    Node* node = nullptr;
    bool done = false;
    int idx = 0;
};

// The overworld's mini-games: the ghast that grows in three stages and is then ridden through
// the sky, the coaster that carries the player round the district, the parkour tower above the
// plaza pool, the lava-floor challenge around the spawn square and the lucky blocks' outcomes.
// Inactive outside the overworld. Only the ghast's stage outlives a setup; the controller saves
// it and hands it back in.
class FunPlayMgr {
  public:
    static constexpr int TRIAL_CX = fun_structures::TRIAL_CX;
    static constexpr int TRIAL_CZ = fun_structures::TRIAL_CZ;
    static constexpr int MAX_GHAST_STAGE = 2;
    static constexpr float COASTER_SPEED = 0.42f;  // segments a second, whatever their length
    static constexpr float CART_SEAT = 0.55f;      // the rider sits this far above the cart
    static constexpr float GHAST_SADDLE = 2.05f;   // the ridden ghast hangs this far below
    static constexpr float WARNING_SECONDS = 5.0f, LAVA_SECONDS = 15.0f;
    static constexpr float LAVA_BOUNCE_COOLDOWN = 1.2f;
    static constexpr int LUCKY_OUTCOMES = 7;

    using EventFn = std::function<void(const std::string& name, glm::vec3 at)>;

    // Props hang under `parent` (the scene's root) for the whole run.
    explicit FunPlayMgr(Node& parent);

    // A realm was entered or a world loaded. Every prop goes, the rides, the parkour flags and
    // the lava challenge start over, and the stage becomes `saved_ghast_stage` held within
    // 0..2. Outside the overworld (`show_overworld` false) nothing is built and every query is
    // empty; in it the props are built from the grid's surface heights.
    void setup(const WorldData& w, int saved_ghast_stage, bool show_overworld);
    // Ends both rides at once (a teleport or a realm change): the cart goes home to its station
    // and the ghast stays where it is.
    void end_rides();
    bool active() const { return _active; }

    // The nearest attraction in reach of the player's feet, or getting off the ride under way.
    FunInteraction find_interact(glm::vec3 ppos) const;
    // Carries out what `find_interact` offered.
    FunResult trigger_interact(const FunInteraction& hit);
    // The point of the loop at position t (in segments, any sign).
    glm::vec3 sample_coaster_pos(float t) const;
    // Advances the rides, the props, the parkour flags and the lava challenge by dt seconds.
    RideFrame update_all(float dt, glm::vec3 ppos, float pyaw, const EventFn& on_event);

    // Rolls a struck lucky block at cell `bp` (already air) and applies what belongs to the
    // grid: the candy hut is built there as the player's own edits. `forced_roll` 0..6 picks
    // the outcome (tests); otherwise each of the seven comes with a chance of 1/7.
    static LuckyOutcome roll_lucky_outcome(WorldData& w, glm::ivec3 bp, Rng& rng,
                                           int forced_roll = -1);

    // Saved with the profile.
    int ghast_stage = 0;  // 0 dried-up, 1 watered little ghast, 2 grown happy ghast
    // The rides and the challenge, forgotten at every setup.
    bool riding_ghast = false;
    glm::vec3 ghast_home{34.5f, 15.0f, 38.5f};
    glm::vec3 ghast_pos{34.5f, 15.0f, 38.5f};
    float ghast_yaw = 0.0f;
    glm::vec3 coaster_station{48.5f, 15.0f, 55.5f};
    bool riding_coaster = false;
    float coaster_t = 0.0f;
    std::vector<glm::vec3> coaster_pts;
    std::vector<ParkourFlag> parkour_flags;
    bool parkour_won = false;
    glm::vec3 lava_pillar_pos{53.5f, 15.0f, 45.5f};
    bool lava_active = false;
    int lava_phase = 0;  // 0 idle, 1 warning, 2 lava up
    float lava_timer = 0.0f;

  private:
    void _build_ghast();
    void _build_cart();
    void _build_parkour_flags();
    void _build_lava();
    void _update_ghast();
    RideFrame _update_coaster(float dt, const EventFn& on_event);
    void _update_parkour(glm::vec3 ppos, const EventFn& on_event);
    void _update_lava(float dt, glm::vec3 ppos, const EventFn& on_event);
    static bool _in_lava_zone(glm::vec3 p);

    Node* _root = nullptr;
    bool _active = false;
    float _clock = 0.0f;
    Node* _ghast = nullptr;
    Node* _ghast_label = nullptr;
    Node* _cart = nullptr;
    int _last_chime = -1;  // the segment of the last coaster chime; −1 before the first
    Node* _lava_plane = nullptr;
    float _lava_bounce_cd = 0.0f;
};
