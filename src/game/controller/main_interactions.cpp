#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"

// What the break button does to the grid's records: doors open and shut, beds are slept in at
// night, placed torches are taken back.

void Main::_toggle_aimed_door() {
    // A cell may hold two doors; they swing together, the way the aimed one's verb says, so
    // the second never stays shut across the doorway.
    const DoorRecord aimed = world->doors[near_door_idx];
    for (DoorRecord& door : world->doors)
        if (door.x == aimed.x && door.y == aimed.y && door.z == aimed.z) door.open = !aimed.open;
    entities->sync_props();
    audio->play_sfx("door");
    _mark_save_dirty();
}

void Main::_sleep_in_bed() {
    const BedRecord& bed = world->beds[near_bed_idx];
    respawn_pos = glm::vec3(bed.x + 0.5f, bed.y + 0.2f, bed.z + 1.4f);
    time_auto = false;
    world_time = 0.45;
    _update_sky(0.0f);
    health = 10;
    audio->play_sfx("chest_open");
    _notify("🛏️ 舒舒服服睡到天亮啦，红心满满！");
}

void Main::_take_aimed_torch() {
    const TorchRecord& torch = world->torches[near_torch_idx];
    entities->spawn_particles(glm::vec3(torch.x, torch.y, torch.z) + glm::vec3(0.5f),
                              Color::hex(0xffb74d), 10);
    world->torches.erase(world->torches.begin() + near_torch_idx);
    near_torch_idx = -1;
    entities->sync_props();
    audio->play_sfx("break");
    _notify("🔥 火把收起来啦");
    _mark_save_dirty();
}
