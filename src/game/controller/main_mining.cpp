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

constexpr float INSTANT_BREAK = 0.05f;     // break times at or below this need no mining
constexpr float INSTANT_COOLDOWN = 0.16f;  // so holding on plants clears about six a second
constexpr float MINING_FX_PERIOD = 0.2f;
constexpr float CRACK_BOX_SIZE = 1.012f;
constexpr int CRACK_STAGES = 6;
constexpr int START_CHIPS = 4, MINING_CHIPS = 3, BREAK_CHIPS = 12;

// The crack points of each stage; stage s draws lists 0 … s.
const std::vector<std::vector<glm::ivec2>>& crack_points() {
    static const std::vector<std::vector<glm::ivec2>> lists = {
        {{8, 8}, {7, 7}, {9, 7}, {8, 9}},
        {{6, 6}, {5, 7}, {10, 6}, {9, 10}, {7, 10}, {6, 8}},
        {{4, 5}, {5, 4}, {11, 5}, {10, 11}, {5, 11}, {4, 9}, {12, 8}, {8, 4}},
        {{3, 3}, {4, 4}, {12, 4}, {11, 12}, {4, 12}, {3, 10}, {13, 7}, {8, 2}, {8, 13}, {2, 7}},
        {{2, 2}, {13, 2}, {13, 13}, {2, 13}, {1, 6}, {14, 6}, {6, 1}, {10, 14}, {1, 10}, {14, 10}},
        {{1, 1},
         {14, 1},
         {14, 14},
         {1, 14},
         {3, 6},
         {12, 6},
         {6, 3},
         {6, 12},
         {10, 3},
         {10, 12},
         {1, 8},
         {14, 8},
         {8, 1},
         {8, 14}},
    };
    return lists;
}

void paint_edge(Image& img, int x, int y, Color edge) {
    if (x < 16 && y < 16 && img.get_pixel(x, y).a < 0.1f) img.set_pixel(x, y, edge);
}

}  // namespace

Image Main::make_crack_image(int stage) {
    Image img(16, 16);
    float strength = 0.42f + 0.09f * static_cast<float>(stage);
    Color dark(0.05f, 0.05f, 0.05f, std::clamp(strength, 0.4f, 0.88f));
    Color edge(0.18f, 0.18f, 0.18f, std::clamp(strength * 0.65f, 0.25f, 0.65f));
    for (int list = 0; list <= stage; ++list) {
        for (glm::ivec2 p : crack_points()[list]) {
            img.set_pixel(p.x, p.y, dark);
            paint_edge(img, p.x + 1, p.y, edge);
            if (list >= 2) paint_edge(img, p.x, p.y + 1, edge);
        }
    }
    return img;
}

void Main::_setup_crack_overlay() {
    for (int s = 0; s < CRACK_STAGES; ++s)
        _crack_textures.push_back(std::make_shared<Texture>(make_crack_image(s)));
    auto box = Node::make_box(glm::vec3(CRACK_BOX_SIZE), Color(1, 1, 1, 1), 0.0f, 0.999f, false);
    Material& m = *box->box()->material;
    m.transparency = Material::Transparency::AlphaBlend;
    m.unshaded = true;
    m.texture = _crack_textures[0];
    box->visible = false;
    _crack_box = scene.root.add_child(std::move(box));
}

Main::BreakHold Main::_do_break() {
    swing_anim = 1.0f;
    return BreakLadder::here(*this).rule->tap(*this);
}

void Main::_start_breaking(glm::ivec3 cell, int id) {
    float total = B::get_break_time(id, selected_item, survival, him_mode);
    if (total <= INSTANT_BREAK) {
        _finish_break_block(cell, id);
        _mine_instant_cd = INSTANT_COOLDOWN;
        return;
    }
    mining_pos = cell;
    mining_id = id;
    mining_elapsed = 0.05f;
    mining_total = total;
    _mine_fx_cd = 0.0f;
    _sync_mining_visual(cell, id, mining_elapsed / mining_total);
    _burst_from_block(cell, id, START_CHIPS);
    audio->play_sfx("dig");
    audio->buzz(12);
}

void Main::_do_break_long() {
    if (_break_hold == BreakHold::Spent) return;
    if (near_door_idx < 0 || near_door_idx >= static_cast<int>(world->doors.size())) return;
    const DoorRecord& door = world->doors[near_door_idx];
    entities->spawn_particles(glm::vec3(door.x + 0.5f, door.y + 1.0f, door.z + 0.5f),
                              Color::hex(0x9b6a3e), 12);
    world->doors.erase(world->doors.begin() + near_door_idx);
    near_door_idx = -1;
    entities->sync_props();
    audio->play_sfx("break");
    audio->buzz(35);
    _notify("🚪 木门拆下来收好啦！");
    _mark_save_dirty();
    // Still held over the floor behind: that floor stays, and so does the door's toast.
    if (break_held) _break_hold = BreakHold::Spent;
}

void Main::_update_mining(float dt) {
    _mine_instant_cd -= dt;
    bool can_mine = break_held && _break_hold == BreakHold::Free && playing &&
                    !hud->is_modal_open() && action_label == "挖" && current_hit.hit;
    if (!can_mine || current_hit.pos.y <= 0 || BreakLadder::is_never_mined(current_hit.id)) {
        if (mining_pos.x >= 0) _reset_mining();
        return;
    }
    glm::ivec3 cell = current_hit.pos;
    int id = current_hit.id;
    float total = B::get_break_time(id, selected_item, survival, him_mode);
    if (total <= INSTANT_BREAK) {
        // Compared with "at or below 0": subtracting dt never lands exactly on it.
        if (_mine_instant_cd <= 0.0f) {
            swing_anim = 1.0f;
            _finish_break_block(cell, id);
            _mine_instant_cd = INSTANT_COOLDOWN;
        }
        return;
    }
    if (cell != mining_pos || id != mining_id) {
        mining_pos = cell;
        mining_id = id;
        mining_elapsed = 0.0f;
        _mine_fx_cd = 0.0f;
    }
    mining_total = total;
    mining_elapsed += dt;
    _mine_fx_cd += dt;
    if (swing_anim < 0.25f) swing_anim = 0.85f;
    if (_mine_fx_cd >= MINING_FX_PERIOD) {
        _mine_fx_cd = 0.0f;
        _burst_from_block(cell, id, MINING_CHIPS);
        audio->play_sfx("dig");
        audio->buzz(10);
    }
    if (mining_elapsed >= mining_total) {
        swing_anim = 1.0f;
        _finish_break_block(cell, id);
    } else {
        _sync_mining_visual(cell, id, mining_elapsed / mining_total);
    }
}

void Main::_burst_from_block(glm::ivec3 cell, int id, int count) {
    entities->spawn_particles(glm::vec3(cell) + glm::vec3(0.5f), B::get_def(id).color, count);
}

void Main::_finish_break_block(glm::ivec3 cell, int id) {
    // A portal block, or a frame block touching a sheet, takes the whole sheet with it.
    if (const PortalFrameKind* kind = PortalFrames::kind_of_block(id)) {
        int removed = PortalFrames::break_around(*world, *kind, cell);
        if (kind == &PortalFrames::REALM && removed > 0 && realm == Realm::ANCIENT)
            progress.ancient_portal_lit = false;
    }
    if (!B::is_wool(id))
        _emit_ancient_sound(glm::vec3(cell) + glm::vec3(0.5f), AncientCityMgr::Noise::Break);
    world->set_block(cell.x, cell.y, cell.z, B::AIR);
    _burst_from_block(cell, id, BREAK_CHIPS);
    audio->play_sfx("break");
    audio->buzz(26);
    _reset_mining();
    _mark_save_dirty();
}

void Main::_sync_mining_visual(glm::ivec3 cell, int id, float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    int stage = std::clamp(static_cast<int>(std::floor(ratio * CRACK_STAGES)), 0, CRACK_STAGES - 1);
    if (_crack_box) {
        _crack_box->position = glm::vec3(cell) + glm::vec3(0.5f);
        _crack_box->visible = true;
        _crack_box->box()->material->texture = _crack_textures[stage];
    }
    const BlockDef& def = B::get_def(id);
    std::string text = format_text("⛏️ %s · %s  %d%%", std::string(def.name).c_str(),
                                   std::string(B::get_hardness_tag(id)).c_str(),
                                   static_cast<int>(std::lround(ratio * 100.0f)));
    hud->set_mining_progress(ratio, text);
}

void Main::_reset_mining() {
    mining_pos = glm::ivec3(-1, -1, -1);
    mining_id = 0;
    mining_elapsed = mining_total = 0.0f;
    _mine_fx_cd = _mine_instant_cd = 0.0f;
    if (_crack_box) _crack_box->visible = false;
    hud->set_mining_progress(0.0f, "");
}
