#include "game/audio/audio_mgr.h"
#include "game/entities/entities.h"
#include "game/controller/main.h"

// What the break button does to the grid's records: doors open and shut, beds are slept in at
// night, placed torches are taken back.

void Main::_toggle_aimed_door() {
    DoorRecord& door = world->doors[near_door_idx];
    door.open = !door.open;
    entities->sync_props();
    audio->play_sfx("door");
    _mark_save_dirty();
}

void Main::_sleep_in_bed() {
    const BedRecord& bed = world->beds[near_bed_idx];
    respawn_pos = glm::vec3(bed.x + 0.5f, bed.y + 0.2f, bed.z + 1.4f);
    time_auto = false;
    world_time = 0.45f;
    _update_sky(0.0f);
    health = 10;
    audio->play_sfx("chest_open");
    _notify("🛏️ 舒舒服服睡到天亮啦，红心满满！");
}

void Main::_take_aimed_torch() {
    world->torches.erase(world->torches.begin() + near_torch_idx);
    near_torch_idx = -1;
    entities->sync_props();
    audio->play_sfx("break");
    _notify("🔥 火把收起来啦");
    _mark_save_dirty();
}
