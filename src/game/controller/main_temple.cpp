#include <algorithm>
#include <cmath>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// The controller's side of the desert temple: its frame in the overworld, its events (answered
// in main_events.cpp), the jukebox that calls it and the chamber's switch and plate.

namespace {

using B = Blocks;

}  // namespace

// Every temple event happens at the temple: its blast bursts one above the chamber's floor.
Temple24::EventFn Main::temple_events() {
    return [this](const std::string& name, const std::string& message) {
        glm::vec3 centre(Temple24::CX + 0.5f, Temple24::CHAMBER_Y + 1.0f, Temple24::CZ + 0.5f);
        fire_game_event(GameEvent{name, centre, 0, message});
    };
}

void Main::_update_temple(float dt) {
    if (realm != Realm::OVERWORLD) {
        audio->temple_mood = false;
        return;
    }
    motion.state.feet = temple.update(overworld, dt, motion.state.feet, is_night, temple_events());
    audio->temple_mood = temple.player_in_chamber;
}

void Main::_play_jukebox() {
    int disc = selected_item;
    bool holds_disc = disc == B::DISC_11_ITEM || disc == B::DISC_13_ITEM;
    // At night any tap plays: the disc the temple has not heard yet goes in.
    if (is_night && !holds_disc) {
        disc = temple.disc11_played ? B::DISC_13_ITEM : B::DISC_11_ITEM;
        select_item(disc);
    }
    // Whichever jukebox is played, the temple rises in the overworld's desert.
    int next = temple.insert_disc(overworld, disc, is_night, temple_events());
    if (next != 0) select_item(next);
}

bool Main::_try_temple_cell() {
    const char* verb = _temple_cell_verb();
    if (!verb) return false;
    glm::ivec3 c = current_hit.pos;
    if (Temple24::is_switch_cell(c.x, c.y, c.z))
        temple.toggle_switch(overworld, temple_events());
    else
        temple.defuse_plate(overworld, temple_events());
    return true;
}
