/*
 * Turns taps and holds of the break button into broken blocks. A tap goes to the rule BreakLadder
 * picks, while _update_mining carries a held dig on from frame to frame. Both ways of digging ask
 * `mining` how far the dig has come, and a finished one goes through _break_mined to
 * finish_break_block, which empties the cell and clears the progress. `mining.hold` must be Free
 * for a held button to dig, and a long press on a door sets it to Spent.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/node.h"
#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/break_ladder.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "game/world/portal_frames.h"

namespace {

using B = Blocks;

constexpr int START_CHIPS = 4, MINING_CHIPS = 3, BREAK_CHIPS = 12;

}  // namespace

Main::BreakHold Main::_do_break() {
    swing_anim = 1.0f;
    return BreakLadder::here(*this).rule->tap(*this);
}

// A block that breaks at once returns early, so it shows no cracks and plays no dig sound, only
// the break's own.
void Main::_start_breaking(glm::ivec3 cell, int id) {
    float total = B::get_break_time(id, selected_item, survival, him_mode);
    Mining::Dig dig = mining.start(cell, id, total);
    if (dig.breaks) return _break_mined(cell, id, dig.quick);
    _sync_mining_visual(cell, id, mining.ratio());
    _burst_from_block(cell, id, START_CHIPS);
    audio->play_sfx("dig");
    audio->buzz(12);
}

// The pause comes second because finish_break_block resets `mining`, which could otherwise wipe
// it.
void Main::_break_mined(glm::ivec3 cell, int id, bool quick) {
    finish_break_block(cell, id);
    if (quick) mining.pause_after_quick_break();
}

// Takes down the aimed door. The index is checked against the list first, as it may be unset or
// out of date.
void Main::_do_break_long() {
    if (mining.hold == BreakHold::Spent) return;
    if (near_door_idx < 0 || near_door_idx >= static_cast<int>(world->doors.size())) return;
    const DoorRecord& door = world->doors[near_door_idx];
    entities->spawn_particles(glm::vec3(door.x + 0.5f, door.y + 1.0f, door.z + 0.5f),
                              Color::hex(0x9b6a3e), 12);
    // `door` refers into this list, so it must not be read after the erase; the index is cleared
    // because it would now name the next door.
    world->doors.erase(world->doors.begin() + near_door_idx);
    near_door_idx = -1;
    entities->sync_props();
    audio->play_sfx("break");
    audio->buzz(35);
    _notify("🚪 木门拆下来收好啦！");
    mark_save_dirty();
    // Still held over the floor behind: that floor stays, and so does the door's toast.
    if (mining.button_held) mining.hold = BreakHold::Spent;
}

void Main::_update_mining(float dt) {
    mining.tick(dt);
    // The button's label is part of the logic: a held button digs only while it reads exactly this
    // text.
    bool can_mine = mining.button_held && mining.hold == BreakHold::Free && playing &&
                    !hud->is_modal_open() && action_label == "挖" && current_hit.hit;
    if (!can_mine || current_hit.pos.y <= 0 || BreakLadder::is_never_mined(current_hit.id)) {
        // A negative x means no dig is under way, so the reset runs once when digging stops, not
        // in every idle frame.
        if (mining.pos.x >= 0) _reset_mining();
        return;
    }
    glm::ivec3 cell = current_hit.pos;
    int id = current_hit.id;
    float total = B::get_break_time(id, selected_item, survival, him_mode);
    Mining::Dig dig = mining.hold_on(cell, id, total, dt);
    // Lifting the swing back to 0.85 whenever it drops below 0.25 keeps the arm moving for as long
    // as the dig lasts.
    if (!dig.quick && swing_anim < 0.25f) swing_anim = 0.85f;
    if (dig.chipped) {
        _burst_from_block(cell, id, MINING_CHIPS);
        audio->play_sfx("dig");
        audio->buzz(10);
    }
    if (dig.breaks) {
        swing_anim = 1.0f;
        _break_mined(cell, id, dig.quick);
    } else if (!dig.quick) {
        _sync_mining_visual(cell, id, mining.ratio());
    }
}

void Main::_burst_from_block(glm::ivec3 cell, int id, int count) {
    entities->spawn_particles(glm::vec3(cell) + glm::vec3(0.5f), B::get_def(id).color, count);
}

void Main::finish_break_block(glm::ivec3 cell, int id) {
    // A portal block, or a frame block touching a sheet, takes the whole sheet with it.
    if (const PortalFrameKind* kind = PortalFrames::kind_of_block(id)) {
        // The portal is dealt with while the cell still holds its block; the cell is emptied only
        // further down.
        int removed = PortalFrames::break_around(*world, *kind, cell);
        if (kind == &PortalFrames::REALM && removed > 0 && realm == Realm::ANCIENT)
            progress.ancient_portal_lit = false;
    }
    if (!B::is_wool(id))
        emit_ancient_sound(glm::vec3(cell) + glm::vec3(0.5f), AncientCityMgr::Noise::Break);
    world->set_block(cell.x, cell.y, cell.z, B::AIR);
    // The cell is already air, so the chips take their colour from the `id` passed in.
    _burst_from_block(cell, id, BREAK_CHIPS);
    audio->play_sfx("break");
    audio->buzz(26);
    _reset_mining();
    mark_save_dirty();
}

// The ratio is clamped first, so the label stays within 0 and 100; 0.376 shows as 38%.
void Main::_sync_mining_visual(glm::ivec3 cell, int id, float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    mining.show_cracks(cell, ratio);
    const BlockDef& def = B::get_def(id);
    std::string text = format_text("⛏️ %s · %s  %d%%", std::string(def.name).c_str(),
                                   std::string(B::get_hardness_tag(id)).c_str(),
                                   static_cast<int>(std::lround(ratio * 100.0f)));
    hud->set_mining_progress(ratio, text);
}

void Main::_reset_mining() {
    mining.reset();
    hud->set_mining_progress(0.0f, "");
}
