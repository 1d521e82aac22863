/*
 * Runs the overworld's mini-games: a ghast that is grown and then ridden, a looping coaster,
 * parkour flags, a timed lava challenge and the lucky blocks' outcomes. setup must come first,
 * since it places the props and fills the node pointers the other methods use. A press goes
 * through find_interact and then trigger_interact, which changes the state; update_all advances
 * that state each frame, moves the nodes to match and reports events. The rides exclude each
 * other: the player moves the ghast, while the coaster moves the player.
 */
#include "game/places/fun_play.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/places/prop_kit.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

// Sections: setup and props · interactions · the frame (ghast, coaster, parkour, lava) ·
// lucky blocks.

namespace {

using B = Blocks;
using prop_kit::box;
using prop_kit::label;

constexpr float GHAST_REACH = 4.2f, COASTER_REACH = 3.6f, LAVA_PILLAR_REACH = 3.4f;
constexpr float PARKOUR_REACH = 2.2f;
// In segments, not seconds: how far ahead of the cart the loop is sampled to find its heading.
constexpr float CHIME_LOOKAHEAD = 0.08f;
// Half the width of the 30 × 30 lava plane, so the zone covers x and z from 33.5 to 63.5, just
// what the plane covers.
constexpr float LAVA_ZONE_HALF = 15.0f;
constexpr float LAVA_ZONE_X = 48.5f, LAVA_ZONE_Z = 48.5f;
constexpr float LAVA_GROUND_BELOW = 15.18f;  // feet lower than this stand on the ground level
constexpr float LAVA_PLANE_Y = 14.92f;

// The loop the cart runs, in order; the ride comes back from the last point to the first.
constexpr glm::vec3 COASTER_POINTS[] = {
    {48.5f, 21.5f, 55.5f}, {48.5f, 25.0f, 66.5f}, {34.5f, 23.0f, 82.5f}, {18.5f, 26.0f, 92.5f},
    {18.5f, 21.5f, 62.5f}, {18.5f, 24.5f, 36.5f}, {46.5f, 26.0f, 30.5f}, {76.5f, 23.5f, 36.5f},
    {76.5f, 25.5f, 52.5f}, {58.5f, 22.0f, 55.5f},
};

struct FlagSpot {
    glm::vec3 pos;
    const char* text;
};

// Two checkpoints on the way up and the podium at the top.
constexpr FlagSpot FLAGS[] = {
    {{74.5f, 20.0f, 40.5f}, "🚩 跑酷检查点 1"},
    {{81.5f, 25.0f, 42.5f}, "🚩 跑酷检查点 2"},
    {{77.5f, 30.0f, 41.5f}, "🏆 彩虹跑酷终点领奖台！"},
};
// An index into FLAGS, so it has to change if a checkpoint is added before the podium.
constexpr int PODIUM_FLAG = 2;

const char* const GHAST_LABELS[] = {
    "👻 干瘪恶魂（点『浇』喂水泡大）",
    "❄️ 水灵小恶魂（点『喂』吃雪球长大）",
    "🎈 快乐恶魂热气球（点『骑』载你飞天！）",
};
const char* const GHAST_VERBS[] = {"浇", "喂", "骑"};
constexpr float GHAST_SIZES[] = {0.55f, 0.95f, 1.75f};

struct Lucky {
    const char* kind;
    const char* msg;
};

// The roll is the index into this table. The "candy_hut" entry is also matched by its text when
// the grid is changed, so that word has to stay the same in both places.
const Lucky LUCKY[FunPlayMgr::LUCKY_OUTCOMES] = {
    {"diamond_rain", "💎 幸运大奖：钻石黄金雨！生命值回满 + 回响碎片 +2！"},
    {"rainbow_sheep", "🌈 幸运惊喜：蹦出一群彩虹小羊陪你玩！"},
    {"super_bounce", "🚀 幸运大蹦床：哇哦——直冲云霄看全景啦！"},
    {"candy_hut", "🍬 幸运建筑：瞬间变出一把红白糖果小凉亭！"},
    {"speed_boost", "🔥 幸运加速：获得 15 秒超级风火轮冲刺！"},
    {"prank_firework", "🎉 搞笑彩蛋：砰！假炸弹其实是满天彩虹大烟花！"},
    {"wind_mace", "🌪️ 幸运神装：送你超火的『风弹』，往脚下一扔起飞！"},
};

float surface(const WorldData& w, int x, int z) {
    return static_cast<float>(w.get_surface_y(x, z));
}

// Only what stands in the grid and is air becomes part of the hut.
void hut_cell(WorldData& w, int x, int y, int z, int id) {
    if (WorldData::in_bounds(x, y, z) && w.get_block(x, y, z) == B::AIR) w.set_block(x, y, z, id);
}

// A post three blocks high at the struck cell with a 3 × 3 roof on top. The centre and corners are
// red and the four edge cells white; an odd negative sum gives −1 for % 2, which is not 0 and so
// is white as well.
void build_candy_hut(WorldData& w, glm::ivec3 bp) {
    for (int dy = 0; dy < 3; ++dy) hut_cell(w, bp.x, bp.y + dy, bp.z, B::BIRCH_LOG);
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            hut_cell(w, bp.x + dx, bp.y + 3, bp.z + dz,
                     (dx + dz) % 2 == 0 ? B::WOOL_RED : B::WOOL_WHITE);
}

}  // namespace

// The loop's points are filled in once here; setup leaves them alone, so they hold for every
// world.
FunPlayMgr::FunPlayMgr(Node& parent) : _root(parent.add_group("fun_play")) {
    coaster_pts.assign(std::begin(COASTER_POINTS), std::end(COASTER_POINTS));
}

// ---------------------------------------------------------------------------------------------
// Setup and props

void FunPlayMgr::setup(const WorldData& w, int saved_ghast_stage, bool show_overworld) {
    _root->clear_children();
    // These point at props under _root, which have just been cleared. Null is what end_rides and
    // _update_ghast test for when nothing is built afterwards.
    _ghast = _ghast_label = _cart = _lava_plane = nullptr;
    parkour_flags.clear();
    riding_ghast = riding_coaster = false;
    coaster_t = 0.0f;
    _last_chime = -1;
    parkour_won = false;
    lava_active = false;
    lava_phase = 0;
    lava_timer = 0.0f;
    _lava_bounce_cd = 0.0f;
    // Set before the early return, so the saved stage is kept even where the ghast isn't shown.
    ghast_stage = std::clamp(saved_ghast_stage, 0, MAX_GHAST_STAGE);
    _active = show_overworld;
    if (!_active) return;
    // The positions have to be worked out before the builders run, because the builders read them
    // to place their props.
    ghast_home = glm::vec3(34.5f, std::max(14.0f, surface(w, 34, 38)), 38.5f);
    ghast_pos = ghast_home;
    ghast_yaw = 0.0f;
    coaster_station = glm::vec3(48.5f, surface(w, 48, 55), 55.5f);
    lava_pillar_pos = glm::vec3(53.5f, surface(w, 53, 45), 45.5f);
    _build_ghast();
    _build_cart();
    _build_parkour_flags();
    _build_lava();
}

// Also works when no props are built, hence the null checks. coaster_t may stay as it is, because
// boarding sets it back to 0.
void FunPlayMgr::end_rides() {
    riding_ghast = riding_coaster = false;
    if (_ghast_label) _ghast_label->visible = true;
    if (_cart) _cart->position = coaster_station;
}

// Called from setup and again at each growth. The body, face and label are all children of one
// group, so removing that group takes the whole old stage away before the new one is built.
void FunPlayMgr::_build_ghast() {
    if (_ghast) _root->remove_child(_ghast);
    _ghast = _root->add_group("ghast");
    _ghast->position = ghast_pos;
    int s = ghast_stage;
    float sc = GHAST_SIZES[s];
    bool grown = s > 0;
    // A grown body floats 0.6 above the group's origin to leave room for its legs. At stage 2 the
    // size is 1.75, so the centre is at 0.875 + 0.6 = 1.475.
    glm::vec3 c(0.0f, sc / 2.0f + (grown ? 0.6f : 0.05f), 0.0f);
    box(*_ghast, glm::vec3(sc), c, Color::hex(grown ? 0xf0f7fa : 0xcfd8dc), grown ? 0.25f : 0.0f);
    float face = c.z - sc / 2.0f - 0.01f;  // just in front of the −z side
    Color eye = Color::hex(grown ? 0x1e293b : 0x546e7a);
    for (float side : {-1.0f, 1.0f}) {
        box(*_ghast, glm::vec3(0.16f * sc, 0.12f * sc, 0.02f),
            glm::vec3(side * 0.24f * sc, c.y + 0.08f * sc, face), eye);
        if (grown)
            box(*_ghast, glm::vec3(0.14f * sc, 0.06f * sc, 0.02f),
                glm::vec3(side * 0.3f * sc, c.y - 0.02f * sc, face), Color::hex(0xff8a9e), 0.5f);
    }
    box(*_ghast, glm::vec3(0.3f * sc, 0.09f * sc, 0.02f), glm::vec3(0.0f, c.y - 0.16f * sc, face),
        Color::hex(grown ? 0xff5252 : 0x78909c));
    if (grown) {
        // Six legs, in three columns and two rows. Their tops reach 0.075 × sc into the body, so
        // no gap shows between them.
        for (float x : {-0.3f * sc, 0.0f, 0.3f * sc})
            for (float z : {-0.25f * sc, 0.25f * sc})
                box(*_ghast, glm::vec3(0.12f * sc, 0.45f * sc, 0.12f * sc),
                    glm::vec3(x, c.y - 0.65f * sc, z), Color::hex(0xe1eef5));
    }
    if (s == MAX_GHAST_STAGE) {
        box(*_ghast, glm::vec3(sc * 1.04f, 0.1f * sc, sc * 1.04f),
            glm::vec3(0.0f, c.y + 0.38f * sc, 0.0f), Color::hex(0xff5252), 0.3f);
        // Lies 0.01 further out than the eyes and is a little larger than the pair, so it covers
        // them without sharing their plane.
        box(*_ghast, glm::vec3(0.7f * sc, 0.14f * sc, 0.03f),
            glm::vec3(0.0f, c.y + 0.08f * sc, face - 0.01f), Color::hex(0x29b6f6), 1.2f);
    }
    _ghast_label = label(*_ghast, GHAST_LABELS[s], glm::vec3(0.0f, c.y + 0.85f * sc, 0.0f),
                         Color::hex(0xb3e5fc), 42);
    _ghast_label->visible = !riding_ghast;
}

void FunPlayMgr::_build_cart() {
    _cart = _root->add_group("coaster_cart");
    _cart->position = coaster_station;
    box(*_cart, glm::vec3(1.1f, 0.45f, 1.5f), glm::vec3(0.0f, 0.3f, 0.0f), Color::hex(0xe53935),
        0.2f);
    box(*_cart, glm::vec3(1.16f, 0.08f, 1.56f), glm::vec3(0.0f, 0.55f, 0.0f), Color::hex(0xffd54f),
        1.2f);
    box(*_cart, glm::vec3(0.8f, 0.3f, 0.5f), glm::vec3(0.0f, 0.6f, 0.35f), Color::hex(0x5d4037));
    // Hung on _root rather than on the cart, so it stays at the station while the cart runs.
    label(*_root, "🎢 青禾高空过山车（点『坐』环游全镇！）",
          coaster_station + glm::vec3(0.0f, 1.45f, 0.0f), Color::hex(0xffd54f));
}

void FunPlayMgr::_build_parkour_flags() {
    for (int i = 0; i < static_cast<int>(std::size(FLAGS)); ++i) {
        Node* flag = _root->add_group("parkour_flag");
        flag->position = FLAGS[i].pos;
        box(*flag, glm::vec3(0.1f, 1.6f, 0.1f), glm::vec3(0.0f, 0.8f, 0.0f), Color::hex(0x9e9e9e));
        Color cloth = Color::hex(i == PODIUM_FLAG ? 0xffd54f : 0x40c4ff);
        box(*flag, glm::vec3(0.62f, 0.4f, 0.05f), glm::vec3(0.34f, 1.38f, 0.0f), cloth, 1.6f);
        label(*flag, FLAGS[i].text, glm::vec3(0.0f, 2.0f, 0.0f), Color::hex(0xfff59d), 40);
        parkour_flags.push_back({FLAGS[i].pos, flag, false, i});
    }
}

void FunPlayMgr::_build_lava() {
    Node* pillar = _root->add_group("lava_pillar");
    pillar->position = lava_pillar_pos;
    box(*pillar, glm::vec3(0.7f, 1.0f, 0.7f), glm::vec3(0.0f, 0.5f, 0.0f), Color::hex(0x4e342e));
    box(*pillar, glm::vec3(0.5f), glm::vec3(0.0f, 1.3f, 0.0f), Color::hex(0xff5722), 2.4f);
    label(*pillar, "🔥 地板变岩浆挑战（点『玩』开始15秒逃生！）", glm::vec3(0.0f, 2.0f, 0.0f),
          Color::hex(0xffab40), 42);
    _lava_plane =
        box(*_root, glm::vec3(30.0f, 0.12f, 30.0f),
            glm::vec3(LAVA_ZONE_X, LAVA_PLANE_Y, LAVA_ZONE_Z), Color::hex(0xff5722), 2.0f, 0.68f);
    _lava_plane->visible = false;
}

// ---------------------------------------------------------------------------------------------
// Interactions

FunInteraction FunPlayMgr::find_interact(glm::vec3 ppos) const {
    if (!_active) return {};
    // During a ride getting off is the only offer, with no distance check, so no other attraction
    // can take the button.
    if (riding_ghast) return {"ghast_dismount", "下", ghast_pos};
    if (riding_coaster) return {"coaster_exit", "下", _cart->position};
    FunInteraction best;
    float best_d = 0.0f;
    auto offer = [&](const char* kind, const char* verb, glm::vec3 at, float reach) {
        float d = glm::distance(ppos, at);
        // Strictly nearer: on equal distances the earlier offer keeps the button.
        if (d <= reach && (best.empty() || d < best_d)) {
            best = {kind, verb, at};
            best_d = d;
        }
    };
    // Reach differs by attraction, but among those in reach only the distance decides. The verb
    // follows the stage, so the button shows what the next press will do.
    offer("ghast", GHAST_VERBS[ghast_stage], ghast_pos, GHAST_REACH);
    offer("coaster", "坐", coaster_station, COASTER_REACH);
    if (!lava_active) offer("lava_start", "玩", lava_pillar_pos, LAVA_PILLAR_REACH);
    return best;
}

FunResult FunPlayMgr::trigger_interact(const FunInteraction& hit) {
    if (!_active || hit.empty()) return {};
    if (hit.kind == "ghast") {
        // From stage 0 the first press waters the ghast, the second grows it, and only the third
        // mounts it.
        if (ghast_stage < MAX_GHAST_STAGE) {
            ++ghast_stage;
            _build_ghast();
            return {true, ghast_stage == 1 ? "ghast_water" : "ghast_grown", ghast_pos};
        }
        riding_ghast = true;
        riding_coaster = false;
        _cart->position = coaster_station;
        _ghast_label->visible = false;
        return {true, "ghast_mount", ghast_pos};
    }
    if (hit.kind == "ghast_dismount") {
        riding_ghast = false;
        _ghast_label->visible = true;
        return {true, "ghast_dismount", ghast_pos};
    }
    if (hit.kind == "coaster") {
        riding_coaster = true;
        riding_ghast = false;
        _ghast_label->visible = true;
        // Each ride starts at the first point. With _last_chime at −1, the first frame counts as a
        // new segment and chimes.
        coaster_t = 0.0f;
        _last_chime = -1;
        return {true, "coaster_board", coaster_pts.front()};
    }
    if (hit.kind == "coaster_exit") {
        riding_coaster = false;
        _cart->position = coaster_station;
        _cart->rotation.y = 0.0f;
        return {true, "coaster_exit", coaster_station};
    }
    // Tested again here, so an offer found before the challenge began can't restart its timer.
    if (hit.kind == "lava_start" && !lava_active) {
        lava_active = true;
        lava_phase = 1;
        lava_timer = WARNING_SECONDS;
        _lava_plane->visible = false;
        return {true, "lava_start", lava_pillar_pos};
    }
    return {};
}

glm::vec3 FunPlayMgr::sample_coaster_pos(float t) const {
    if (coaster_pts.empty()) return coaster_station;
    auto n = static_cast<float>(coaster_pts.size());
    float w = std::fmod(t, n);
    // fmod keeps the sign of t, so a negative remainder is moved up by one lap. With 10 points, t
    // = −0.5 becomes 9.5: halfway from the last point back to the first.
    if (w < 0.0f) w += n;
    auto i = static_cast<std::size_t>(w);
    if (i >= coaster_pts.size()) i = 0;  // a rounding hair below n
    float f = w - static_cast<float>(i);
    glm::vec3 a = coaster_pts[i], b = coaster_pts[(i + 1) % coaster_pts.size()];
    return a + (b - a) * f;
}

// ---------------------------------------------------------------------------------------------
// The frame

RideFrame FunPlayMgr::update_all(float dt, glm::vec3 ppos, float pyaw, const EventFn& on_event) {
    RideFrame result{false, ppos};
    if (!_active) return result;
    _clock += dt;
    if (riding_ghast) {
        // The ghast hangs below its rider, and ghast_pos is kept up to date, so on dismounting it
        // stays where it was left. This has to come before _update_ghast, which copies the
        // position to the node.
        ghast_pos = ppos - glm::vec3(0.0f, GHAST_SADDLE, 0.0f);
        ghast_yaw = pyaw;
    }
    _update_ghast();
    if (riding_coaster) result = _update_coaster(dt, on_event);
    _update_parkour(ppos, on_event);
    _update_lava(dt, ppos, on_event);
    return result;
}

void FunPlayMgr::_update_ghast() {
    if (!_ghast) return;
    if (riding_ghast) {
        _ghast->position = ghast_pos;
        _ghast->rotation.y = ghast_yaw;
        return;
    }
    // The sway is added to the node only and never written back to ghast_pos, so it can't drift,
    // and find_interact measures from a steady point.
    float bob = ghast_stage > 0 ? 0.28f * std::sin(2.2f * _clock) : 0.0f;
    _ghast->position = ghast_pos + glm::vec3(0.0f, bob, 0.0f);
    _ghast->rotation.y = ghast_yaw + 0.4f * std::sin(0.6f * _clock);
}

RideFrame FunPlayMgr::_update_coaster(float dt, const EventFn& on_event) {
    // At 0.42 segments a second the ten segments take about 24 seconds a lap. coaster_t isn't
    // wrapped here; the sampling does that.
    coaster_t += COASTER_SPEED * dt;
    glm::vec3 at = sample_coaster_pos(coaster_t);
    glm::vec3 ahead = sample_coaster_pos(coaster_t + CHIME_LOOKAHEAD);
    _cart->position = at;
    // When the two points nearly coincide they give no usable direction, so the cart keeps its
    // last heading.
    if (model_kit::ground_distance(at, ahead) > 0.01f)
        _cart->rotation.y = model_kit::yaw_toward(ahead.x - at.x, ahead.z - at.z);
    auto n = static_cast<float>(coaster_pts.size());
    float w = std::fmod(coaster_t, n);
    int segment = static_cast<int>(w < 0.0f ? w + n : w);
    // Sends one tick per segment entered, however many frames the cart spends in it.
    if (segment != _last_chime) {
        _last_chime = segment;
        on_event("coaster_tick", at);
    }
    return {true, at + glm::vec3(0.0f, CART_SEAT, 0.0f)};
}

void FunPlayMgr::_update_parkour(glm::vec3 ppos, const EventFn& on_event) {
    // Any order counts: a child who climbs straight to the podium still wins.
    for (ParkourFlag& flag : parkour_flags) {
        if (flag.done || glm::distance(ppos, flag.pos) >= PARKOUR_REACH) continue;
        // Marked for good until the next setup, so standing at a flag reports it only once.
        flag.done = true;
        if (flag.idx == PODIUM_FLAG) {
            parkour_won = true;
            on_event("parkour_win", flag.pos);
        } else {
            on_event("parkour_cp", flag.pos);
        }
    }
}

// The height test leaves out players on anything raised: feet at 15.18 or above are out of the
// lava even when x and z lie inside the zone.
bool FunPlayMgr::_in_lava_zone(glm::vec3 p) {
    return std::abs(p.x - LAVA_ZONE_X) <= LAVA_ZONE_HALF &&
           std::abs(p.z - LAVA_ZONE_Z) <= LAVA_ZONE_HALF && p.y < LAVA_GROUND_BELOW;
}

void FunPlayMgr::_update_lava(float dt, glm::vec3 ppos, const EventFn& on_event) {
    if (!lava_active) return;
    // One timer serves both phases: 5 seconds of warning, then 15 of lava, 20 in all. The lava
    // time starts afresh at the change, so it isn't shortened by a long last warning frame.
    lava_timer -= dt;
    _lava_bounce_cd = std::max(0.0f, _lava_bounce_cd - dt);
    // Compared with "at or below 0": subtracting dt never lands exactly on it.
    if (lava_phase == 1) {
        if (lava_timer > 0.0f) return;
        lava_phase = 2;
        lava_timer = LAVA_SECONDS;
        _lava_plane->visible = true;
        on_event("lava_rise", lava_pillar_pos);
        return;
    }
    _lava_plane->position.y = LAVA_PLANE_Y + 0.04f * std::sin(4.5f * _clock);
    // A player who stays in the lava is reported at most once every 1.2 seconds. The warning lasts
    // longer than that, so a cooldown left from an earlier challenge has run out before the lava
    // rises.
    if (_in_lava_zone(ppos) && _lava_bounce_cd <= 0.0f) {
        _lava_bounce_cd = LAVA_BOUNCE_COOLDOWN;
        on_event("lava_touch", ppos);
    }
    // The challenge ends on time alone: touching the lava neither stops it nor prevents
    // "lava_win". Clearing lava_active lets find_interact offer the pillar again.
    if (lava_timer > 0.0f) return;
    lava_active = false;
    lava_phase = 0;
    lava_timer = 0.0f;
    _lava_plane->visible = false;
    on_event("lava_win", ppos);
}

// ---------------------------------------------------------------------------------------------
// Lucky blocks

LuckyOutcome FunPlayMgr::roll_lucky_outcome(WorldData& w, glm::ivec3 bp, Rng& rng,
                                            int forced_roll) {
    // A forced roll outside 0..6, such as the default −1, falls back to a random one; a valid one
    // leaves rng untouched.
    int roll = forced_roll >= 0 && forced_roll < LUCKY_OUTCOMES
                   ? forced_roll
                   : rng.randi_range(0, LUCKY_OUTCOMES - 1);
    const Lucky& l = LUCKY[roll];
    // Only the hut changes the grid here. The other outcomes are just named in the result, and
    // their effects are left to the caller.
    if (std::string_view(l.kind) == "candy_hut") build_candy_hut(w, bp);
    return {l.kind, glm::vec3(bp) + glm::vec3(0.5f, 0.6f, 0.5f), l.msg};
}
