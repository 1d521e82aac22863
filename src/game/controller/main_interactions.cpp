#include <glm/geometric.hpp>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// What the break button does to the grid's records: chests open with their rewards, doors open
// and shut, beds are slept in at night, placed torches are taken back.

void Main::_toggle_aimed_door() {
    // A cell may hold two doors; they swing together, the way the aimed one's verb says, so
    // the second never stays shut across the doorway.
    const DoorRecord aimed = world->doors[near_door_idx];
    for (DoorRecord& door : world->doors)
        if (door.x == aimed.x && door.y == aimed.y && door.z == aimed.z) door.open = !aimed.open;
    entities->sync_props();
    audio->play_sfx("door");
    mark_save_dirty();
}

void Main::_sleep_in_bed() {
    const BedRecord& bed = world->beds[near_bed_idx];
    respawn_pos = glm::vec3(bed.x + 0.5f, bed.y + 0.2f, bed.z + 1.4f);
    time_auto = false;
    world_time = 0.45;
    update_sky(0.0f);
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
    mark_save_dirty();
}

namespace {

// What the ancient city's chests give, by their index: echo shards, and the boots in the east
// tower; the last also fills the hearts.
struct AncientReward {
    int shards;
    bool swift_sneak, full_health;
};
constexpr AncientReward ANCIENT_REWARDS[] = {
    {2, false, false}, {0, true, false}, {1, false, false}, {2, false, true}};

}  // namespace

// The first unopened chest within reach takes the tap, whether it opens or not.
bool Main::_open_nearby_chest() {
    int i = _find_nearby_chest();
    if (i < 0) return false;
    ChestRecord& chest = world->chests[static_cast<std::size_t>(i)];
    bool ancient = chest.ancient_idx >= 0 && chest.ancient_idx < 4;
    bool fortress = chest.index >= 100;
    if (!ancient && !fortress && chest.reward.empty()) {
        _open_temple_chest(chest);
        return true;
    }
    chest.opened = true;
    entities->sync_props();
    glm::vec3 fx = glm::vec3(chest.x + 0.5f, chest.y + 0.8f, chest.z + 0.5f);
    audio->play_sfx("victory");
    if (ancient) {
        entities->spawn_particles(fx, Color::hex(0x26f0ff), 28);
        audio->buzz(95);
        const AncientReward& r = ANCIENT_REWARDS[chest.ancient_idx];
        progress.ancient_echo_shards += r.shards;
        if (r.swift_sneak) progress.ancient_swift_sneak = true;
        if (r.full_health) health = 10;
        _notify(chest.reward.empty() ? "💎 打开远古城市宝箱！" : chest.reward);
        mark_save_dirty();
        return true;
    }
    if (!chest.reward.empty()) {
        entities->spawn_particles(fx, Color::hex(0xffd54f), 28);
        audio->buzz(95);
        if (chest.end_chest) {
            elytra_unlocked = true;
            select_item(Blocks::FIREWORK_ITEM);
        }
        _notify(chest.reward);
        mark_save_dirty();
        return true;
    }
    // The nether's chests are not saved: they close again with every load.
    entities->spawn_particles(fx, Color::hex(0xffd54f), 24);
    audio->buzz(90);
    select_item(chest.index == 100 ? Blocks::GLOWSTONE : Blocks::GOLD);
    _notify("🔥 打开下界堡垒宝箱！获得璀璨荧石与纯金块宝藏！");
    return true;
}

// The temple tells what was found; an index it does not know opens nothing.
void Main::_open_temple_chest(ChestRecord& chest) {
    if (!temple.open_chest(*world, chest.index, temple_events())) return;
    entities->sync_props();
    if (temple.golden_sword_unlocked) {
        select_item(Blocks::SWORD_ITEM);
        _sync_hud_profile();
    }
    mark_save_dirty();
}
