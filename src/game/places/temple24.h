#pragma once
// The desert temple; temple24_build.cpp builds it.

#include <array>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

class WorldData;

// The night-only temple in the desert: two discs on a jukebox raise it, dawn sinks it. It holds
// its own state, builds and clears itself in the overworld grid without ever touching the edit
// log, watches where the player is every frame and tells the controller what happened through
// the event callback (an event name and the message to show, empty for none).
class Temple24 {
  public:
    using EventFn = std::function<void(const std::string& name, const std::string& message)>;

    static constexpr int CX = 104, CZ = 86;
    static constexpr int BASE_Y = 14;    // the desert floor the temple stands on
    static constexpr int CHAMBER_Y = 7;  // the chamber's floor
    static constexpr int DOOR_Z = CZ - 8;
    static constexpr int SWITCH_X = 100, SWITCH_Y = 9, SWITCH_Z = 86;
    static constexpr int PLATE_X = 104, PLATE_Y = 8, PLATE_Z = 86;
    static constexpr int JUKEBOX_X = 104, JUKEBOX_Y = 8, JUKEBOX_Z = 83;
    static constexpr std::array<std::array<int, 3>, 4> CHEST_POS{
        {{101, 8, 83}, {107, 8, 83}, {101, 8, 89}, {107, 8, 89}}};
    static constexpr float FUSE_SECONDS = 3.0f;
    static constexpr float TICK_PERIOD = 0.35f;

    // Saved with the profile.
    std::array<bool, 4> chests_opened{};
    bool golden_sword_unlocked = false;
    bool badge_earned = false;
    // The trap's history: both survive dawn, until the switch resets the trap or a profile loads.
    bool defused = false;
    bool exploded = false;
    // This summoning.
    bool summoned = false;
    bool door_sealed = false;
    bool door_opened_by_switch = false;
    bool disc11_played = false, disc13_played = false;  // tonight's discs, cleared at dawn
    bool tnt_armed = false;
    float tnt_fuse = 0.0f;
    float fuse_tick = 0.0f;
    // Where the player was at the last update.
    bool player_in_desert = false, player_in_temple = false, player_in_chamber = false;

    int opened_count() const;
    // The temple zone back to flat sand, every trace of a temple gone; every profile load does
    // this right after the overworld is generated.
    void clear_to_empty_desert(WorldData& w);
    // A disc played on a jukebox: returns the disc the player should hold next (the one still
    // missing), or 0. Both discs at night raise the temple.
    int insert_disc(WorldData& w, int item_id, bool is_night, const EventFn& cb);
    void summon(WorldData& w, const EventFn& cb);
    // Sinks a standing temple; a player inside its area is set on the sand. Returns the position.
    glm::vec3 despawn_at_dawn(WorldData& w, glm::vec3 player_pos, const EventFn& cb);
    // Every overworld frame: dawn, the door's seal, the plate and the fuse. Returns the player's
    // position, which dawn may lift.
    glm::vec3 update(WorldData& w, float dt, glm::vec3 ppos, bool is_night, const EventFn& cb);
    // The rune switch: opens a sealed door, or else sets the trap again.
    void toggle_switch(WorldData& w, const EventFn& cb);
    // Lifts the pressure plate by hand; false when there is none to lift.
    bool defuse_plate(WorldData& w, const EventFn& cb);
    void arm_tnt(const EventFn& cb);
    // The trap's TNT lit with flint: it goes off on its own, so the trap counts as spent.
    void spend_trap_by_hand(WorldData& w);
    // True when chest `idx` was closed and is now open.
    bool open_chest(WorldData& w, int idx, const EventFn& cb);

    // Cells the break button treats as the switch, the plate and the trap's TNT layer.
    static bool is_switch_cell(int x, int y, int z);
    static bool is_plate_cell(int x, int y, int z);
    static bool is_trap_tnt_cell(int x, int y, int z);

  private:
    void _build(WorldData& w);
    void _clear_zone(WorldData& w);
    void _seal_door(WorldData& w, const EventFn& cb);
    void _reset_trap(WorldData& w, const EventFn& cb);
    void _detonate(WorldData& w, const EventFn& cb);
    void _write_door(WorldData& w, int id);
    static void _mark_temple_chunks(WorldData& w);
};
