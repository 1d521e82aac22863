/*
 * Carries out the place button: it uses the held tool or puts down a block, torch, door or bed.
 * _do_place tries the special uses in a fixed order, and what is left reaches _place_at_cell with
 * a target cell. Torches, doors and beds become records in lists on the world and need sync_props
 * to appear, while blocks are written into the grid. The _try methods return true once their item
 * is in hand, even if nothing came of it, so that the press goes no further.
 */
#include <algorithm>
#include <cmath>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "game/world/portal_frames.h"
#include "game/world/stronghold.h"

namespace {

using B = Blocks;

constexpr float THROW_HEIGHT = 1.48f;

// Whether one more record fits the cell and the realm; a save file is held to the same limits
// when it loads, so nothing placed is ever dropped.
template <typename Records>
bool has_room(const Records& records, glm::ivec3 cell, int per_cell) {
    // The limit for the whole list is checked before the count in the cell, so a full list refuses
    // without being scanned.
    if (records.size() >= static_cast<std::size_t>(WorldData::MAX_RECORDS)) return false;
    return std::count_if(records.begin(), records.end(), [&](const auto& r) {
               return r.x == cell.x && r.y == cell.y && r.z == cell.z;
           }) < per_cell;
}

}  // namespace

// The order matters. The altar comes before any item, and tools that need no aimed block come
// before the `current_hit` test, so snowballs and fireworks also work towards the open sky.
void Main::_do_place() {
    swing_anim = 1.0f;
    int held = selected_item;
    if (_at_ancient_altar()) return _light_ancient_realm_portal();
    if (_try_use_flint()) return;
    if (held == B::SNOWBALL_ITEM) {
        glm::vec3 look = _look_dir();
        entities->throw_snowball(
            motion.state.feet + glm::vec3(0.0f, THROW_HEIGHT, 0.0f) + look * 0.5f, look);
        audio->play_sfx("snowball");
        audio->buzz(16);
        return;
    }
    if (held == B::WIND_CHARGE_ITEM) return _use_wind_charge();
    if (held == B::FIREWORK_ITEM) return _use_firework();
    if (_try_use_eye()) return;
    // With the mace, the place button does the same as the break button.
    if (held == B::MACE_ITEM) return void(_do_break());
    if (held == B::TRIAL_KEY_ITEM) {
        if (current_hit.hit && current_hit.id == B::TRIAL_VAULT) return void(_do_break());
        return _notify("🔑 拿『试炼钥匙』去东北部试炼密室对准发光『试炼宝库』点一下即可喷宝藏！");
    }
    if (held == B::HIM_STAFF_ITEM) return _him_lightning_strike();
    if (try_use_water_bucket()) return;
    // An anchor with a negative x is unset. Special items never stack.
    bool stacking = stack_mode && stack_anchor.x >= 0 && !B::is_special(held);
    glm::ivec3 on_anchor = stack_anchor + glm::ivec3(0, 1, 0);
    // Stacking needs no aimed block, so a tower can go on growing when nothing is in reach.
    if (!current_hit.hit) {
        if (stacking) _place_at_cell(on_anchor);
        return;
    }
    if (held == B::DISC_11_ITEM || held == B::DISC_13_ITEM) {
        if (current_hit.id == B::JUKEBOX) return _play_jukebox();
        return _notify("💿 先对准神秘唱片机（或去黄金沙漠祭坛），晚上点『播』就能召唤 24 号神殿！");
    }
    if (held == B::AXE_ITEM || held == B::SWORD_ITEM) return;
    // A stacked block goes on top of the last one placed, whatever is aimed at. Otherwise it goes
    // against the aimed face: block (4, 5, 6) with normal (0, 1, 0) gives (4, 6, 6).
    _place_at_cell(stacking ? on_anchor : current_hit.pos + current_hit.nor);
}

void Main::_place_at_cell(glm::ivec3 cell) {
    if (!WorldData::in_bounds(cell.x, cell.y, cell.z)) return;
    int held = selected_item;
    if (held == B::TORCH_ITEM) {
        // A full cell or list refuses without a message; doors and beds do the same.
        if (!has_room(world->torches, cell, WorldData::MAX_TORCHES_PER_CELL)) return;
        world->torches.push_back({cell.x, cell.y, cell.z, false});
        entities->sync_props();
        audio->play_sfx("place");
        return mark_save_dirty();
    }
    if (held == B::DOOR_ITEM) {
        if (!has_room(world->doors, cell, WorldData::MAX_DOORS_PER_CELL)) return;
        // The door takes the axis nearer to the view: yaw 0 has sine 0 and cosine 1 and gives 0, a
        // quarter turn gives 1.
        int dir =
            std::fabs(std::sin(motion.state.yaw)) < std::fabs(std::cos(motion.state.yaw)) ? 0 : 1;
        world->doors.push_back({cell.x, cell.y, cell.z, false, dir});
        entities->sync_props();
        audio->play_sfx("place");
        _notify("🚪 木门放好啦！对准它点一下开/关，长按拆门");
        return mark_save_dirty();
    }
    if (held == B::BED_ITEM) return _place_bed(cell);
    if (B::is_special(held)) return;
    // A solid block that would overlap the player lifts the player on top of it, if there is room.
    // Blocks that are not solid skip this.
    if (B::is_solid(held) && PlayerMotion::overlaps(cell, motion.state.feet)) {
        glm::vec3 lifted(motion.state.feet.x, static_cast<float>(cell.y) + 1.005f,
                         motion.state.feet.z);
        // With the feet at 5.0 the limit is 5.95, so a block at y 5 lifts them to 6.005, while one
        // at y 6 is refused.
        bool low_enough = static_cast<float>(cell.y) <= motion.state.feet.y + 0.95f;
        if (!low_enough || PlayerMotion::collides(*world, lifted)) {
            return _notify("🧱 离身体太近啦，往旁边退一步再放吧！");
        }
        // Landing state is set along with the height, so an earlier fall or jump does not carry on
        // from the new spot.
        motion.state.feet = lifted;
        motion.state.velocity.y = 0.0f;
        motion.state.on_ground = true;
    }
    world->set_block(cell.x, cell.y, cell.z, held);
    // The next stacked block builds on this one.
    stack_anchor = cell;
    audio->play_sfx("place");
    audio->buzz(18);
    mark_save_dirty();
}

// A new bed becomes the respawn point by day or night; placed at night, it is also slept in at
// once.
void Main::_place_bed(glm::ivec3 cell) {
    if (!has_room(world->beds, cell, WorldData::MAX_BEDS_PER_CELL)) return;
    world->beds.push_back({cell.x, cell.y, cell.z, false});
    entities->sync_props();
    // A bed at (10, 4, 10) gives a respawn point of (10.5, 4.2, 11.4).
    respawn_pos = glm::vec3(cell.x + 0.5f, cell.y + 0.2f, cell.z + 1.4f);
    audio->play_sfx("place");
    mark_save_dirty();
    if (!is_night)
        return _notify(
            "🛏️ 小床放好啦！晚上对着床点『睡』就能一觉到天亮！");
    time_auto = false;
    world_time = 0.45;
    // Zero elapsed time applies the new hour to the sky at once, without waiting for the next
    // frame.
    update_sky(0.0f);
    health = 10;
    _notify("🛏️ 睡了一觉，天亮啦！");
}

// A pitch below -0.45 launches the player upwards; any other throws the charge along the view.
void Main::_use_wind_charge() {
    if (ppitch < -0.45f) {
        motion.state.velocity.y = 16.5f;
        motion.state.on_ground = false;
        shake = 0.35f;
        entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 0.2f, 0.0f),
                                  Color::hex(0xb2ebf2), 26);
        audio->play_sfx("wind");
        audio->buzz(75);
        return _notify("🌪️ 嘭！风弹起飞！快切『重锤』从高空往下砸！");
    }
    glm::vec3 look = _look_dir();
    entities->throw_wind_charge(
        motion.state.feet + glm::vec3(0.0f, THROW_HEIGHT, 0.0f) + look * 0.6f, look);
    audio->play_sfx("wind");
    audio->buzz(32);
}

void Main::_use_firework() {
    elytra_glide_t = 4.8f;
    // This replaces the old velocity, so a fall does not weaken the launch: a level look rises at
    // 9.2, and a look of (0, 1, 0) at 21.7.
    motion.state.velocity = _look_dir() * 12.5f + glm::vec3(0.0f, 9.2f, 0.0f);
    motion.state.on_ground = false;
    shake = 0.3f;
    entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 0.5f, 0.0f), Color::hex(0xff5252),
                              20);
    entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 0.5f, 0.0f), Color::hex(0xffd54f),
                              18);
    audio->play_sfx("firework");
    audio->buzz(60);
    _notify("🚀 咻——！鞘翅烟花加速滑翔，冲上云霄！");
}

// TNT that will not ignite and gold that is not an altar both fall through to the hint at the end,
// and the press still counts as used.
bool Main::_try_use_flint() {
    if (selected_item != B::FLINT_ITEM) return false;
    if (flint_target.hit && flint_target.kind == "obsidian") {
        _light_portal(PortalFrames::NETHER, flint_target.pos);
        return true;
    }
    if (flint_target.hit && flint_target.kind == "tnt") {
        glm::ivec3 c = flint_target.pos;
        if (entities->ignite_tnt(c.x, c.y, c.z)) {
            // The trap's cells are plain coordinates, so the realm is checked too; the same
            // numbers elsewhere are ordinary TNT.
            if (realm == Realm::OVERWORLD && temple.summoned &&
                Temple24::is_trap_tnt_cell(c.x, c.y, c.z))
                temple.spend_trap_by_hand(overworld);
            // The target is dropped so a second press cannot light the same TNT from an old aim.
            flint_target = ToolTarget{};
            audio->play_sfx("tnt_fuse");
            audio->buzz(65);
            _notify("🔥 哧——！TNT 点燃啦，快跑开！");
            mark_save_dirty();
            return true;
        }
    }
    if (flint_target.hit && flint_target.kind == "gold") {
        glm::ivec3 c = flint_target.pos;
        if (entities->check_him_altar(c.x, c.y, c.z)) {
            // HIM comes with the night, and the night stays while it hunts.
            time_auto = false;
            world_time = 0.02;
            update_sky(0.0f);
            audio->play_sfx("him");
            audio->buzz(120);
            _notify("🔥 九块金块祭台点着了，白眼睛 HIM 出现了！");
            return true;
        }
    }
    _notify("🔥 打火石可以对准『黑曜石门框』开启地狱传送门，或对准『TNT』点火引爆！");
    return true;
}

// A frame already found by `water_target` is lit first, then the cell in front of the aimed face
// is tried.
bool Main::try_use_water_bucket() {
    if (selected_item != B::WATER_BUCKET_ITEM) return false;
    if (water_target.hit) {
        _light_portal(PortalFrames::AETHER, water_target.pos);
        return true;
    }
    if (!current_hit.hit) {
        _notify("💧 水桶可以对准『萤石门框』开启天堂传送门，或对准地面倒出一格清水！");
        return true;
    }
    // Any aimed face may open the frame it stands in; only where none holds does water flow.
    glm::ivec3 cell = current_hit.pos + current_hit.nor;
    // A cell outside the world gets no water, but the press is still used up.
    if (WorldData::in_bounds(cell.x, cell.y, cell.z)) {
        PortalLit lit = PortalFrames::try_ignite(*world, PortalFrames::AETHER, cell);
        if (lit.ok) {
            _show_portal_lit(PortalFrames::AETHER, lit);
            return true;
        }
        world->set_block(cell.x, cell.y, cell.z, B::WATER);
        entities->spawn_particles(glm::vec3(cell) + glm::vec3(0.5f), Color::hex(0x4fc3f7), 8);
        audio->play_sfx("splash");
        audio->buzz(18);
        mark_save_dirty();
    }
    return true;
}

// Without a target, or when the frame is not complete, the eye only explains what is needed and
// changes no state here.
bool Main::_try_use_eye() {
    if (selected_item != B::EYE_OF_ENDER_ITEM) return false;
    if (!eye_target.hit) {
        _notify(
            "👁️ 拿着『末影之眼』去西北方末地要塞祭坛（点地图『🐉 "
            "末地』直达）点亮末地传送门吧！");
        return true;
    }
    PortalLit lit = stronghold::try_ignite_end_portal(*world, eye_target.pos);
    if (!lit.ok) {
        _notify(
            "🐉 需要用 12 块『末地门框』围成 3×3 "
            "空心方框（或者去西北要塞祭坛），再点末影之眼就能点亮！");
        return true;
    }
    // Relighting a lit ring adds no cells, and no second glow on top of the first.
    if (lit.new_cells > 0) entities->spawn_portal_fx(PortalGlow::Nether, lit.center);
    audio->play_sfx("portal_ignite");
    audio->buzz(150);
    shake = 0.5f;
    _notify("🌌 嗡——！末地传送门点亮啦！跳进星空光幕就能去挑战末影龙！");
    mark_save_dirty();
    return true;
}
