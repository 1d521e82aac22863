/*
 * Keeps the state of a night-time desert temple and writes its changes into the block grid.
 * Playing both discs at night leads insert_disc() to summon(), which builds the temple; from then
 * on update(), called each frame, detects entry, seals the door, springs the trap and burns the
 * fuse, and by day takes the temple away again. The switch, the plate and the chests have their
 * own entry points, which share the same flags with update(). Everything the player should hear
 * about goes out through the callback as an event name and a text, and update() returns the
 * player's position, which dawn may have changed.
 */
#include "game/places/temple24.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text_format.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

// The temple's rules: discs, dawn, the door's seal, the trap and the chests. Every grid write
// here is unrecorded: the temple is rebuilt from this state and never saved.

namespace {

using B = Blocks;

constexpr const char* NO_DISC_TEXT = "🎵 请拿 11 号和 13 号唱片，晚上放进唱片机召唤 24 号神殿！";
constexpr const char* DAYTIME_TEXT =
    "🌙 24 号神殿只在晚上出现！先点右上角 ☀️ 切到夜晚再播唱片哦！";
constexpr const char* DESERT_EMPTY_TEXT =
    "🏜️ 神秘黄金沙漠！晚上放唱片机播 11 和 13 号唱片召唤 24 号神殿！";
constexpr const char* DESERT_TEMPLE_TEXT =
    "🏜️ 24 号神殿就在眼前！趁天亮前快去地下密室探险！";
constexpr const char* RESET_TEXT = "🔄 24 号神殿机关已重置，可以再玩一次！";

constexpr float TEMPLE_HALF = 10.5f, CHAMBER_HALF = 5.5f;
// Being under this height is what separates the chamber from the temple floor above the same
// columns.
constexpr float CHAMBER_TOP = Temple24::BASE_Y - 1.5f;
constexpr float PLATE_REACH = 0.72f, PLATE_HEIGHT_REACH = 0.8f;
constexpr float DAWN_HALF_X = 11.5f, DAWN_HALF_Z = 12.5f;
constexpr float DAWN_STAND_Y = Temple24::BASE_Y + 1.2f;

// The 3 × 3 columns around the centre: the trap's TNT, its floor and the blast's pit.
template <typename Fn>
void for_trap_columns(Fn fn) {
    for (int z = Temple24::CZ - 1; z <= Temple24::CZ + 1; ++z)
        for (int x = Temple24::CX - 1; x <= Temple24::CX + 1; ++x) fn(x, z);
}

}  // namespace

int Temple24::opened_count() const {
    return static_cast<int>(std::count(chests_opened.begin(), chests_opened.end(), true));
}

bool Temple24::is_switch_cell(int x, int y, int z) {
    return x == SWITCH_X && y == SWITCH_Y && z == SWITCH_Z;
}

bool Temple24::is_plate_cell(int x, int y, int z) {
    return x == PLATE_X && y == PLATE_Y && z == PLATE_Z;
}

// Matches the columns of for_trap_columns(), one layer below the chamber floor: nine cells. Change
// both together.
bool Temple24::is_trap_tnt_cell(int x, int y, int z) {
    return y == CHAMBER_Y - 1 && std::abs(x - CX) <= 1 && std::abs(z - CZ) <= 1;
}

// ---------------------------------------------------------------------------------------------
// Discs, summoning and dawn

int Temple24::insert_disc(WorldData& w, int item_id, bool is_night, const EventFn& cb) {
    if (item_id != B::DISC_11_ITEM && item_id != B::DISC_13_ITEM) {
        cb("toast", NO_DISC_TEXT);
        return 0;
    }
    if (!is_night) {
        cb("toast", DAYTIME_TEXT);
        return 0;
    }
    // The answer is the disc still needed, or 0. Playing 11 first returns 13's id; playing 13 next
    // returns 0 and summons. A refused call also returns 0, so the result alone does not tell
    // success from refusal.
    int answer = 0;
    if (item_id == B::DISC_11_ITEM) {
        disc11_played = true;
        if (!disc13_played) answer = B::DISC_13_ITEM;
        cb("disc11", answer ? "💿 11 号唱片响起啦！已帮你切到 13 号唱片，再点一下『播』凑齐 24！"
                            : "💿 11 号唱片响起啦！");
    } else {
        disc13_played = true;
        if (!disc11_played) answer = B::DISC_11_ITEM;
        cb("disc13", answer ? "💿 13 号神秘唱片响起啦！已帮你切到 11 号唱片，再点一下『播』凑齐 24！"
                            : "💿 13 号神秘唱片响起啦！");
    }
    // Comes after the disc's own event, so listeners hear the disc before the summoning. The last
    // test keeps a replayed disc from rebuilding a standing temple.
    if (disc11_played && disc13_played && !summoned) summon(w, cb);
    return answer;
}

void Temple24::summon(WorldData& w, const EventFn& cb) {
    summoned = true;
    door_sealed = false;
    door_opened_by_switch = false;
    _build(w);
    // Has to follow the build, since the surface heights change with it.
    w.rebuild_surface();
    _mark_temple_chunks(w);
    cb("summoned", "🕛 11 + 13 = 24！神秘的 24 号神殿在东南黄金沙漠拔地而起！");
}

// Forgets both discs, so the next summoning needs them played again. It raises no event;
// despawn_at_dawn() adds that.
void Temple24::clear_to_empty_desert(WorldData& w) {
    summoned = false;
    tnt_armed = false;
    tnt_fuse = 0.0f;
    door_sealed = false;
    disc11_played = disc13_played = false;
    _clear_zone(w);
    w.chests.clear();
    // Placed torches around the centre would be left without their walls; built-in ones stay.
    std::erase_if(w.torches, [](const TorchRecord& t) {
        return !t.builtin && std::abs(t.x - CX) <= 11 && std::abs(t.z - CZ) <= 12;
    });
    w.rebuild_surface();
    _mark_temple_chunks(w);
}

void Temple24::_clear_zone(WorldData& w) {
    // Both ends are included: 23 by 24, or 552 columns.
    for (int z = 74; z <= 97; ++z)
        for (int x = 93; x <= 115; ++x) w.fill_col(x, z, BASE_Y, B::SAND, B::SANDSTONE);
}

void Temple24::_mark_temple_chunks(WorldData& w) {
    // Samples nine points, 16 blocks apart, around the centre and marks the chunk each one falls
    // in.
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            w.mark_chunk((CX + 16 * a) / WorldData::CHUNK, (CZ + 16 * b) / WorldData::CHUNK);
}

glm::vec3 Temple24::despawn_at_dawn(WorldData& w, glm::vec3 p, const EventFn& cb) {
    if (!summoned) return p;
    clear_to_empty_desert(w);
    // The rooms have just been filled in, so anyone within the footprint, at whatever height, is
    // put on top of the sand; x and z stay as they were.
    if (std::fabs(p.x - CX) <= DAWN_HALF_X && std::fabs(p.z - CZ) <= DAWN_HALF_Z)
        p.y = DAWN_STAND_Y;
    cb("despawn",
       "☀️ 天亮了，24 号神殿消失在沙漠里！等晚上再用 11 和 13 "
       "号唱片召唤吧！");
    return p;
}

// ---------------------------------------------------------------------------------------------
// The frame

glm::vec3 Temple24::update(WorldData& w, float dt, glm::vec3 p, bool is_night, const EventFn& cb) {
    // Last frame's flags, kept so that the toast and the seal fire on entering and not on every
    // frame inside.
    bool was_in_desert = player_in_desert, was_in_chamber = player_in_chamber;
    player_in_desert = WorldData::is_desert(WorldData::cell_of(p.x), WorldData::cell_of(p.z));
    // Goes before the temple and chamber tests, so that at dawn both come out false and use the
    // moved position.
    if (summoned && !is_night) p = despawn_at_dawn(w, p, cb);
    player_in_temple =
        summoned && std::fabs(p.x - CX) <= TEMPLE_HALF && std::fabs(p.z - CZ) <= TEMPLE_HALF;
    player_in_chamber = summoned && std::fabs(p.x - CX) <= CHAMBER_HALF &&
                        std::fabs(p.z - CZ) <= CHAMBER_HALF && p.y < CHAMBER_TOP;
    if (player_in_desert && !was_in_desert)
        cb("toast", summoned ? DESERT_TEMPLE_TEXT : DESERT_EMPTY_TEXT);
    if (!summoned) return p;
    // After the switch has opened the door, coming back in does not seal it again until the next
    // summoning clears that flag.
    if (player_in_chamber && !was_in_chamber && !door_sealed && !door_opened_by_switch)
        _seal_door(w, cb);
    bool plate_ready = !tnt_armed && !defused && !exploded &&
                       w.get_block(PLATE_X, PLATE_Y, PLATE_Z) == B::PRESSURE_PLATE;
    // The 0.5 measures from the middle of the plate's cell, so a reach of 0.72 extends 0.22 past
    // its edges.
    if (plate_ready && std::fabs(p.x - (PLATE_X + 0.5f)) < PLATE_REACH &&
        std::fabs(p.z - (PLATE_Z + 0.5f)) < PLATE_REACH &&
        std::fabs(p.y - PLATE_Y) < PLATE_HEIGHT_REACH)
        arm_tnt(cb);
    if (tnt_armed) {
        // The frame that arms the trap already burns its own dt here. A tick due in the last frame
        // is sent before the blast.
        tnt_fuse -= dt;
        fuse_tick += dt;
        // The remainder is dropped: at low frame rates ticks come a little less often.
        if (fuse_tick >= TICK_PERIOD) {
            fuse_tick = 0.0f;
            cb("tick", "");
        }
        if (tnt_fuse <= 0.0f) _detonate(w, cb);
    }
    return p;
}

void Temple24::_write_door(WorldData& w, int id) {
    for (int y = BASE_Y + 1; y <= BASE_Y + 3; ++y)
        for (int x = CX - 1; x <= CX + 1; ++x) w.set_block(x, y, DOOR_Z, id, false);
}

void Temple24::_seal_door(WorldData& w, const EventFn& cb) {
    door_sealed = true;
    _write_door(w, B::SAND);
    cb("seal", "⏳ 沙幕封住了大门！找地下西墙的发光 24 符文开关！");
}

// ---------------------------------------------------------------------------------------------
// The switch, the plate and the trap

void Temple24::toggle_switch(WorldData& w, const EventFn& cb) {
    // The switch has two jobs: it opens a sealed door, and at any other time it sets the trap
    // again.
    if (!door_sealed) return _reset_trap(w, cb);
    door_sealed = false;
    door_opened_by_switch = true;
    _write_door(w, B::AIR);
    cb("unseal", "✨ 发光符文启动！24 号神殿大门解除封印啦！");
}

void Temple24::_reset_trap(WorldData& w, const EventFn& cb) {
    // With all three flags cleared and the plate back, the next update() can arm the trap at once
    // if the player is standing there. Opened chests are left alone.
    exploded = defused = tnt_armed = false;
    for_trap_columns([&](int x, int z) {
        w.set_block(x, CHAMBER_Y - 1, z, B::TNT, false);
        w.set_block(x, CHAMBER_Y, z, B::SANDSTONE, false);
    });
    w.set_block(PLATE_X, PLATE_Y, PLATE_Z, B::PRESSURE_PLATE, false);
    cb("toast", RESET_TEXT);
}

void Temple24::arm_tnt(const EventFn& cb) {
    // A repeated call leaves a burning fuse as it is instead of restarting it.
    if (tnt_armed || exploded) return;
    tnt_armed = true;
    tnt_fuse = FUSE_SECONDS;
    fuse_tick = 0.0f;
    cb("tnt_armed", "💣 踩到 24 号神殿陷阱！TNT 3 秒后爆炸，快躲开！");
}

void Temple24::_detonate(WorldData& w, const EventFn& cb) {
    tnt_armed = false;
    exploded = true;
    w.set_block(PLATE_X, PLATE_Y, PLATE_Z, B::AIR, false);
    // Opens a pit two blocks deep, 18 cells in all: the floor and the TNT under it.
    for_trap_columns([&](int x, int z) {
        w.set_block(x, CHAMBER_Y, z, B::AIR, false);
        w.set_block(x, CHAMBER_Y - 1, z, B::AIR, false);
    });
    cb("tnt_boom", "💥 轰隆！TNT 陷阱炸开啦！宝箱还好好的！");
}

bool Temple24::defuse_plate(WorldData& w, const EventFn& cb) {
    // The plate must still be in place, so a second try returns false. It also works while the
    // fuse burns, as clearing tnt_armed stops the countdown; the TNT blocks stay.
    if (!summoned || w.get_block(PLATE_X, PLATE_Y, PLATE_Z) != B::PRESSURE_PLATE) return false;
    w.set_block(PLATE_X, PLATE_Y, PLATE_Z, B::AIR, false);
    tnt_armed = false;
    defused = true;
    cb("defuse", "🛡️ 太机智啦！成功拆掉了 24 号神殿的 TNT 陷阱！");
    return true;
}

// Marks the trap as used without an event and removes just the plate; unlike _detonate(), it
// leaves the floor and the TNT blocks to the caller.
void Temple24::spend_trap_by_hand(WorldData& w) {
    exploded = true;
    tnt_armed = false;
    w.set_block(PLATE_X, PLATE_Y, PLATE_Z, B::AIR, false);
}

// ---------------------------------------------------------------------------------------------
// Chests

bool Temple24::open_chest(WorldData& w, int idx, const EventFn& cb) {
    if (idx < 0 || idx >= static_cast<int>(chests_opened.size()) || chests_opened[idx])
        return false;
    chests_opened[idx] = true;
    // Matched by the record's own index, not by its place in the list.
    for (ChestRecord& c : w.chests)
        if (c.index == idx) c.opened = true;
    int count = opened_count();
    // Each accepted call adds one and opened chests are refused above, so the fourth sends
    // "victory" in place of "chest" and cannot be repeated by opening the same chest.
    if (count == 4) {
        badge_earned = true;
        golden_sword_unlocked = true;
        cb("victory", "🏆 找齐 4/4 神殿宝藏！解锁黄金圣剑和 24 号徽章！");
    } else {
        cb("chest", format_text("💰 打开 24 号神殿宝箱（%d/4）！", count));
    }
    return true;
}
