/*
 * Runs small walk-up attractions in the overworld: builds their props at surface height, finds the
 * one nearest the player, answers a press and animates the outcome. setup() has to come first,
 * since it fills the positions and node pointers the other methods read and sets _active, which
 * gates searching, pressing and updating. A press goes from find_interact() to trigger_interact(),
 * which starts a timer or cooldown and returns what to report; update_all() then runs the timers
 * down and poses the props from them and from _clock. Stepping on a pad or up to the wheels goes
 * another way, from update_all() straight to the caller's callback. Collected cards are separate
 * from the props and are restored even when no props are built.
 */
#include "game/places/kid_easter_eggs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/places/prop_kit.h"
#include "game/world/world.h"

// Sections:
//   Setup         the attractions built with the overworld
//   Interactions  what the break button does at each one
//   The frame     what moves each frame and what a child walks into
//   Props         boxes with a floating label each, built in setup's order

namespace {

using prop_kit::box;
using prop_kit::label;

constexpr float PI = 3.14159265f;

// In the order that wins a tie; eggy figures come last, one per pad.
constexpr struct {
    // Two other places depend on this id: _spot_pos() turns it into a position and
    // trigger_interact() into an action, so a new row needs a branch in both. Without one in
    // _spot_pos() it would share the banana's position.
    const char* id;
    const char* verb;
    // Straight-line distance to the player's feet, height included; a distance equal to it still
    // counts.
    float reach;
} SPOTS[] = {
    {"gacha", "抽", 3.6f}, {"nezha", "踩", 3.4f},  {"ultra", "变", 3.5f},
    {"ball", "投", 3.4f},  {"hakimi", "摸", 3.5f}, {"banana", "摸", 3.4f},
};
constexpr float EGGY_REACH = 3.4f;

constexpr glm::vec3 PAD_CENTRES[] = {{85.5f, 0.0f, 48.5f}, {70.5f, 0.0f, 94.5f}};
constexpr float FIGURE_OFFSET = 1.15f;  // east of its pad
constexpr float FIGURE_MIDDLE = 0.45f;  // above its feet
constexpr float PAD_REACH = 0.92f, PAD_HEIGHT_REACH = 1.1f;
constexpr float NEZHA_STEP_REACH = 1.35f;
constexpr float ROLL_SECONDS = 1.8f, BEAM_SECONDS = 3.0f, DANCE_SECONDS = 2.6f, HOP_SECONDS = 2.5f;
constexpr float BALL_SPEED = 1.45f;  // throws a second: one lasts about 0.69 s

glm::vec3 on_ground(const WorldData& w, float x, float z) {
    return glm::vec3(x,
                     static_cast<float>(w.get_surface_y(static_cast<int>(std::floor(x)),
                                                        static_cast<int>(std::floor(z)))),
                     z);
}

EggResult performed(const std::string& kind, glm::vec3 at) {
    EggResult r;
    r.ok = true;
    r.kind = kind;
    r.pos = at;
    return r;
}

Node* group_at(Node& root, const char* name, glm::vec3 at) {
    Node* g = root.add_group(name);
    g->position = at;
    return g;
}

}  // namespace

// The index is the card's identity: cards_collected and the saved list use the same one, so
// reordering these lines would swap which cards a saved profile owns.
const std::array<const char*, KidEasterEggs::CARD_COUNT> KidEasterEggs::CARD_NAMES = {
    "⚡【UR 隐藏款】迪迦奥特曼闪耀卡：相信光，你就是光！",
    "🔥【UR 传说款】魔童哪吒风火轮卡：我命由我不由天！",
    "🍊【SSR 闪卡】黄金卡皮巴拉卡：佛系大师，情绪稳定加九百九十九！",
    "🟡【SSR 闪卡】黄金皇冠蛋仔卡：滚蛋冲刺拿第一名！",
    "🐱【SR 音乐卡】哈基米曼波 DJ 卡：哈基米哈基米，南北绿豆！",
    "🐲【SSR 闪卡】喷火小星龙卡：飞上云端看彩虹！",
};

// Props hang under a group of their own, so setup() can clear them without touching the parent's
// other children. Until setup() has run, _active is false and presses and updates do nothing.
KidEasterEggs::KidEasterEggs(Node& parent, Rng& rng)
    : _root(parent.add_group("kid_easter_eggs")), _rng(rng) {}

// ---------------------------------------------------------------------------------------------
// Setup

void KidEasterEggs::setup(const WorldData& w, const std::vector<bool>& saved_cards,
                          bool show_overworld) {
    _root->clear_children();
    _pads.clear();
    // These point into the props just cleared and are filled again by the builders, which run only
    // when active. While inactive they stay null, so update_all() must return before it uses them.
    _gacha = _beam = _hakimi = _banana = _ball = _ball_spin = nullptr;
    _wheels[0] = _wheels[1] = nullptr;
    cards_collected.fill(false);
    // Stops at the shorter of the two lists: a save with four entries leaves cards 4 and 5
    // unowned, and entries past the sixth are ignored. This comes before the early return so that
    // count_cards() is right outside the overworld too.
    for (std::size_t i = 0; i < cards_collected.size() && i < saved_cards.size(); ++i)
        cards_collected[i] = saved_cards[i];
    _pad_cd = _nezha_cd = _gacha_cd = _gacha_bounce = 0.0f;
    _beam_t = _dance_t = _hop_t = 0.0f;
    // Any negative value means at rest; 0 would already be the first moment of a throw.
    _ball_flight = -1.0f;
    _active = show_overworld;
    if (!_active) return;
    _build_pads(w);
    _build_nezha(w);
    _build_gacha(w);
    _build_light_stick(w);
    _build_hakimi(w);
    _build_banana(w);
    _build_ball(w);
}

int KidEasterEggs::count_cards() const {
    return static_cast<int>(std::count(cards_collected.begin(), cards_collected.end(), true));
}

// ---------------------------------------------------------------------------------------------
// Interactions

glm::vec3 KidEasterEggs::_spot_pos(const char* id) const {
    // Compares contents, not pointers, through the string_view. The banana is the fallthrough, so
    // an unknown id gets its position.
    std::string_view s(id);
    if (s == "gacha") return _gacha_pos;
    if (s == "nezha") return _nezha_pos;
    if (s == "ultra") return _ultra_pos;
    if (s == "ball") return _ball_rest;
    if (s == "hakimi") return _hakimi_pos;
    return _banana_pos;
}

// Offers every spot and then every figure to one running best. A candidate replaces it only when
// strictly nearer, which is how the earlier one keeps a tie. The result is empty when nothing is
// in reach.
EggInteraction KidEasterEggs::find_interact(glm::vec3 ppos) const {
    if (!_active) return {};
    EggInteraction best;
    float best_d = 0.0f;
    auto offer = [&](EggInteraction e, glm::vec3 at, float reach) {
        float d = glm::distance(ppos, at);
        if (d <= reach && (best.empty() || d < best_d)) {
            best = std::move(e);
            best_d = d;
        }
    };
    for (const auto& s : SPOTS) offer({s.id, s.verb, -1}, _spot_pos(s.id), s.reach);
    for (int i = 0; i < static_cast<int>(_pads.size()); ++i)
        offer({"eggy", "摸", i}, _pads[i].figure, EGGY_REACH);
    return best;
}

// Draws evenly from all six, then with NEW_CARD_CHANCE swaps that for a card still missing. With
// one card missing, the chance of getting it is 0.72 + 0.28 / 6, about 0.77, as the even draw can
// hit it too. Once the set is full the first draw stands.
int KidEasterEggs::_draw_card() {
    int card = _rng.randi_range(0, CARD_COUNT - 1);
    std::vector<int> missing;
    for (int i = 0; i < CARD_COUNT; ++i)
        if (!cards_collected[i]) missing.push_back(i);
    // Most draws bring a new card, so a small child finishes the set without a long wait.
    if (!missing.empty() && _rng.randf() < NEW_CARD_CHANCE)
        card = missing[_rng.randi_range(0, static_cast<int>(missing.size()) - 1)];
    return card;
}

// Acts on the id alone and does not measure the distance again, so callers should pass what
// find_interact() has just returned. An empty result, with ok false, means nothing happened.
EggResult KidEasterEggs::trigger_interact(const EggInteraction& info) {
    if (!_active || info.empty()) return {};
    const std::string& id = info.id;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (id == "gacha") {
        if (_gacha_cd > 0.0f) return {};
        _gacha_cd = GACHA_COOLDOWN;
        _gacha_bounce = 1.0f;
        int card = _draw_card();
        // Must be read before the flag is set below. It also limits all_done to the draw that
        // completes the set: later duplicates still count six cards but are not new.
        bool is_new = !cards_collected[card];
        cards_collected[card] = true;
        int count = count_cards();
        return {true,
                id,
                _gacha_pos + 1.5f * up,
                CARD_NAMES[card],
                count,
                is_new && count == CARD_COUNT};
    }
    if (id == "nezha") {
        _nezha_cd = NEZHA_PRESS_COOLDOWN;  // so standing on them does not boost again at once
        return performed(id, _nezha_pos + up);
    }
    if (id == "ultra") {
        _beam_t = BEAM_SECONDS;
        return performed(id, _ultra_pos + 1.2f * up);
    }
    if (id == "hakimi") {
        _dance_t = DANCE_SECONDS;
        return performed(id, _hakimi_pos + up);
    }
    if (id == "banana") {
        _hop_t = HOP_SECONDS;
        return performed(id, _banana_pos + up);
    }
    if (id == "ball") {
        // Also restarts a throw already under way from the resting place.
        _ball_flight = 0.0f;
        return performed(id, _hoop);
    }
    // The index may come from an earlier setup, so it is checked against the pads there are now; a
    // bad one falls through to the empty result.
    if (id == "eggy" && info.idx >= 0 && info.idx < static_cast<int>(_pads.size())) {
        Pad& pad = _pads[info.idx];
        pad.roll_t = ROLL_SECONDS;
        return performed(id, pad.figure + 0.8f * up);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The frame

void KidEasterEggs::update_all(float dt, glm::vec3 ppos, const EventFn& on_auto_event) {
    if (!_active) return;
    // Advanced before anything is posed, because the pad and ball helpers read _clock themselves.
    // setup() leaves it running, so only the phase of the idle motion carries over.
    _clock += dt;
    float t = _clock;
    _pad_cd = std::max(0.0f, _pad_cd - dt);
    _nezha_cd = std::max(0.0f, _nezha_cd - dt);
    _gacha_cd = std::max(0.0f, _gacha_cd - dt);
    // The callback is called from inside the loop over _pads, and the code below still uses the
    // prop pointers, so a listener must not call setup() from it.
    _animate_pads(dt, ppos, on_auto_event);

    for (Node* wheel : _wheels) wheel->rotation.x = 7.5f * t;
    // Standing on the wheels raises the event again every NEZHA_STEP_COOLDOWN seconds. A press
    // sets the same cooldown to its own, shorter value.
    if (_nezha_cd <= 0.0f && glm::distance(ppos, _nezha_pos) < NEZHA_STEP_REACH) {
        _nezha_cd = NEZHA_STEP_COOLDOWN;
        on_auto_event("nezha_auto", _nezha_pos + glm::vec3(0.0f, 1.0f, 0.0f));
    }

    float pop = 1.0f;
    if (_gacha_bounce > 0.0f) {
        // Falls from 1 to 0 in 0.4 s. The sine is zero at both ends, so the machine swells from
        // its normal size to 1.16 at the halfway point, 0.2 s in, and settles back without a jump.
        _gacha_bounce = std::max(0.0f, _gacha_bounce - 2.5f * dt);
        pop = 1.0f + 0.16f * std::sin(_gacha_bounce * PI);
    }
    _gacha->scale = glm::vec3(pop);

    _beam_t = std::max(0.0f, _beam_t - dt);
    // The beam exists from setup on and is merely shown while its timer runs.
    _beam->visible = _beam_t > 0.0f;
    _beam->rotation.y = 4.0f * t;

    _dance_t = std::max(0.0f, _dance_t - dt);
    if (_dance_t > 0.0f) {
        // The absolute sine turns a wave into bounces, so the cat never sinks below its ground
        // height. The idle branch below uses the same form, slower and lower.
        _hakimi->position.y = _hakimi_pos.y + std::abs(std::sin(12.0f * t)) * 0.35f;
        _hakimi->rotation.y = 7.0f * t;
    } else {
        _hakimi->position.y = _hakimi_pos.y + std::abs(std::sin(3.8f * t)) * 0.08f;
        _hakimi->rotation.y = 0.25f * std::sin(2.4f * t);
    }

    _hop_t = std::max(0.0f, _hop_t - dt);
    float hop = _hop_t > 0.0f ? std::abs(std::sin(15.0f * t)) * 0.55f
                              : std::abs(std::sin(6.0f * t)) * 0.16f;
    _banana->position.y = _banana_pos.y + hop;
    _animate_ball(dt);
}

void KidEasterEggs::_animate_pads(float dt, glm::vec3 ppos, const EventFn& on_auto_event) {
    float t = _clock;
    for (Pad& pad : _pads) {
        pad.roll_t = std::max(0.0f, pad.roll_t - dt);
        // While rolling, the angle follows the shared clock rather than the time since the press,
        // so the figure may start at any angle; it snaps upright when the timer ends.
        if (pad.roll_t > 0.0f) {
            pad.prop->rotation.x = 11.0f * t;
            pad.prop->position.y =
                pad.figure.y + FIGURE_MIDDLE + std::abs(std::sin(10.0f * t)) * 0.45f;
        } else {
            pad.prop->rotation.x = 0.0f;
            pad.prop->position.y =
                pad.figure.y + FIGURE_MIDDLE + std::abs(std::sin(4.5f * t)) * 0.16f;
        }
        // Horizontal distance only; height has its own limit below, so someone high above the pad
        // does not trigger it. The zone is a circle: 0.6 off on both axes gives 0.85 and counts,
        // while a corner of the 1.6 base, 0.8 off on both, gives 1.13 and does not.
        float across = std::hypot(ppos.x - pad.centre.x, ppos.z - pad.centre.z);
        // One cooldown for both pads: hopping from one to the other does not double the fun.
        if (_pad_cd <= 0.0f && across < PAD_REACH &&
            std::abs(ppos.y - pad.centre.y) < PAD_HEIGHT_REACH) {
            _pad_cd = PAD_COOLDOWN;
            on_auto_event("eggy_jump", pad.centre + glm::vec3(0.0f, 0.5f, 0.0f));
        }
    }
}

void KidEasterEggs::_animate_ball(float dt) {
    float t = _clock;
    if (_ball_flight < 0.0f) {
        _ball->position = _ball_rest + glm::vec3(0.0f, std::abs(std::sin(4.0f * t)) * 0.18f, 0.0f);
        _ball_spin->rotation.x = 0.0f;
        return;
    }
    _ball_flight += BALL_SPEED * dt;
    // The ball returns to its resting place as soon as it reaches the hoop; there is no fall or
    // roll back.
    if (_ball_flight >= 1.0f) {
        _ball_flight = -1.0f;
        _ball->position = _ball_rest;
        return;
    }
    float f = _ball_flight;
    // A straight line from rest to hoop plus a sine arch that is zero at both ends. Halfway, at f
    // = 0.5, the ball is 2.4 above the middle of that line.
    _ball->position =
        _ball_rest + (_hoop - _ball_rest) * f + glm::vec3(0.0f, 2.4f * std::sin(f * PI), 0.0f);
    _ball_spin->rotation.x = 9.0f * t;
}

// ---------------------------------------------------------------------------------------------
// Props: boxes with a floating label each, built in setup's order.

void KidEasterEggs::_build_pads(const WorldData& w) {
    for (glm::vec3 c : PAD_CENTRES) {
        Pad pad;
        pad.centre = on_ground(w, c.x, c.z);
        // The figure takes the pad's height instead of looking up its own cell, so the two stay
        // level even if the ground beside the pad differs.
        pad.figure = pad.centre + glm::vec3(FIGURE_OFFSET, 0.0f, 0.0f);
        Node* base = group_at(*_root, "eggy_pad", pad.centre);
        box(*base, {1.6f, 0.12f, 1.6f}, {0.0f, 0.06f, 0.0f}, Color::hex(0x00bcd4), 0.8f);
        box(*base, {1.8f, 0.08f, 1.8f}, {0.0f, 0.03f, 0.0f}, Color::hex(0xffd54f), 1.6f);
        label(*base, "🟡 蛋仔弹跳垫（踩上去起飞 · 点摸滚蛋！）",
              {0.6f, 2.1f, 0.0f}, Color::hex(0xffe082), 40);
        // Built about its middle, so a somersault turns it in place.
        Node* body =
            group_at(*_root, "eggy_figure", pad.figure + glm::vec3(0.0f, FIGURE_MIDDLE, 0.0f));
        Color yellow = Color::hex(0xffca28);
        box(*body, {0.62f, 0.8f, 0.56f}, {0.0f, 0.0f, 0.0f}, yellow, 0.3f);
        box(*body, {0.5f, 0.6f, 0.5f}, {0.0f, 0.42f, 0.0f}, yellow, 0.3f);  // the egg's top
        box(*body, {0.4f, 0.42f, 0.04f}, {0.0f, -0.08f, -0.29f}, Color::hex(0xfff3c4));
        for (float x : {-0.13f, 0.13f}) {
            box(*body, {0.08f, 0.12f, 0.03f}, {x, 0.26f, -0.29f}, Color::hex(0x212121));
            // Cheeks, set wider and lower than the eyes: an eye at 0.13 puts its cheek at 0.221.
            box(*body, {0.1f, 0.05f, 0.03f}, {x * 1.7f, 0.12f, -0.29f}, Color::hex(0xff8a80));
        }
        box(*body, {0.1f, 0.22f, 0.1f}, {0.0f, 0.8f, 0.0f}, Color::hex(0xff80ab), 0.8f);
        pad.prop = body;
        _pads.push_back(pad);
    }
}

void KidEasterEggs::_build_nezha(const WorldData& w) {
    _nezha_pos = on_ground(w, 18.5f, 43.5f);
    Node* n = group_at(*_root, "nezha", _nezha_pos);
    box(*n, {1.2f, 0.5f, 0.8f}, {0.0f, 0.25f, 0.0f}, Color::hex(0x6d4c41));
    for (int i = 0; i < 2; ++i) {
        // A group for each wheel lets update_all() turn its three boxes together about the hub.
        // They are thin along x, the axis they spin on.
        Node* wheel = n->add_group("wheel");
        wheel->position = {i == 0 ? -0.34f : 0.34f, 0.88f, 0.0f};
        box(*wheel, {0.12f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, Color::hex(0xffd54f), 2.4f);
        box(*wheel, {0.1f, 0.78f, 0.16f}, {0.0f, 0.0f, 0.0f}, Color::hex(0xff3d00), 2.8f);
        box(*wheel, {0.1f, 0.16f, 0.78f}, {0.0f, 0.0f, 0.0f}, Color::hex(0xff9100), 2.6f);
        _wheels[i] = wheel;
    }
    box(*n, {0.9f, 0.08f, 0.16f}, {0.0f, 1.45f, 0.0f}, Color::hex(0xe53935), 1.2f);
    label(*n, "🔥 哪吒风火轮（点踩开启超级加速！）", {0.0f, 2.1f, 0.0f}, Color::hex(0xffab40), 42);
}

void KidEasterEggs::_build_gacha(const WorldData& w) {
    _gacha_pos = on_ground(w, 29.5f, 84.5f);
    _gacha = group_at(*_root, "gacha", _gacha_pos);
    box(*_gacha, {1.0f, 1.0f, 0.8f}, {0.0f, 0.5f, 0.0f}, Color::hex(0xff4081), 0.4f);
    box(*_gacha, {0.86f, 0.7f, 0.7f}, {0.0f, 1.35f, 0.0f}, Color::hex(0x80d8ff), 0.8f, 0.65f);
    const unsigned capsules[] = {0xffd54f, 0xff80ab, 0x69f0ae, 0xb388ff};
    // Two by two inside the see-through case: i = 3 gives x = 0.2 and y = 1.4, while the case
    // spans heights 1.0 to 1.7.
    for (int i = 0; i < 4; ++i)
        box(*_gacha, glm::vec3(0.2f), {-0.2f + 0.4f * (i % 2), 1.15f + 0.25f * (i / 2), 0.0f},
            Color::hex(capsules[i]), 1.6f);
    box(*_gacha, {1.06f, 0.14f, 0.86f}, {0.0f, 1.77f, 0.0f}, Color::hex(0xffd54f), 1.2f);
    box(*_gacha, {0.24f, 0.12f, 0.04f}, {0.0f, 0.62f, -0.41f}, Color::hex(0x263238));
    label(*_gacha, "🎁 盲盒抽卡机（点抽开隐藏闪卡！）", {0.0f, 2.3f, 0.0f}, Color::hex(0xfff59d));
}

void KidEasterEggs::_build_light_stick(const WorldData& w) {
    _ultra_pos = on_ground(w, 54.5f, 69.5f);
    Node* s = group_at(*_root, "light_stick", _ultra_pos);
    box(*s, {0.6f, 0.2f, 0.6f}, {0.0f, 0.1f, 0.0f}, Color::hex(0x9e9e9e));
    box(*s, {0.16f, 0.8f, 0.16f}, {0.0f, 0.6f, 0.0f}, Color::hex(0xffffff), 0.5f);
    for (float side : {-1.0f, 1.0f}) {
        // The side's sign mirrors both the offset and the tilt, so the wings form a pair.
        Node* wing =
            box(*s, {0.32f, 0.1f, 0.1f}, {side * 0.2f, 1.08f, 0.0f}, Color::hex(0xffd54f), 2.0f);
        wing->rotation.z = side * 0.35f;
    }
    box(*s, {0.22f, 0.3f, 0.22f}, {0.0f, 1.25f, 0.0f}, Color::hex(0x40c4ff), 3.0f);
    // Boxes are placed by their middle, so 32 high at 16.5 runs from 0.5 to 32.5 above the ground.
    _beam = box(*s, {0.72f, 32.0f, 0.72f}, {0.0f, 16.5f, 0.0f}, Color::hex(0xfff59d), 3.4f, 0.45f);
    _beam->visible = false;
    label(*s, "⚡ 迪迦神光棒（点变相信光！）", {0.0f, 1.9f, 0.0f}, Color::hex(0x80d8ff));
}

void KidEasterEggs::_build_hakimi(const WorldData& w) {
    _hakimi_pos = on_ground(w, 42.5f, 56.5f);
    _hakimi = group_at(*_root, "hakimi", _hakimi_pos);
    box(*_hakimi, {0.5f, 0.5f, 0.6f}, {0.0f, 0.25f, 0.0f}, Color::hex(0xffb74d));
    box(*_hakimi, {0.46f, 0.4f, 0.4f}, {0.0f, 0.7f, -0.12f}, Color::hex(0xffe0b2));
    for (float x : {-0.15f, 0.15f})
        box(*_hakimi, {0.12f, 0.14f, 0.1f}, {x, 0.96f, -0.12f}, Color::hex(0xfb8c00));
    box(*_hakimi, {0.4f, 0.09f, 0.03f}, {0.0f, 0.74f, -0.33f}, Color::hex(0x111111));
    // Hangs under the root and not under the cat, so it and the label stay still while the cat
    // spins.
    Node* boombox = group_at(*_root, "boombox", _hakimi_pos + glm::vec3(0.75f, 0.0f, 0.0f));
    box(*boombox, {0.6f, 0.36f, 0.24f}, {0.0f, 0.18f, 0.0f}, Color::hex(0x37474f));
    box(*boombox, {0.14f, 0.14f, 0.03f}, {-0.15f, 0.18f, -0.13f}, Color::hex(0x40c4ff), 1.6f);
    box(*boombox, {0.14f, 0.14f, 0.03f}, {0.15f, 0.18f, -0.13f}, Color::hex(0xff4081), 1.6f);
    label(*boombox, "🐱 哈基米 DJ 小猫（点摸听曼波！）", {-0.4f, 1.5f, 0.0f}, Color::hex(0xffe082),
          42);
}

void KidEasterEggs::_build_banana(const WorldData& w) {
    _banana_pos = on_ground(w, 71.5f, 51.5f);
    _banana = group_at(*_root, "banana", _banana_pos);
    box(*_banana, {0.46f, 0.9f, 0.4f}, {0.0f, 0.45f, 0.0f}, Color::hex(0xffeb3b), 0.4f);
    box(*_banana, {0.32f, 0.3f, 0.03f}, {0.0f, 0.62f, -0.21f}, Color::hex(0xffffff));
    for (float x : {-0.08f, 0.08f})
        box(*_banana, {0.06f, 0.08f, 0.03f}, {x, 0.66f, -0.23f}, Color::hex(0x212121));
    box(*_banana, {0.1f, 0.2f, 0.1f}, {0.0f, 1.0f, 0.0f}, Color::hex(0x6d4c41));
    label(*_banana, "🍌 开心香蕉猫（Happy Happy！）", {0.0f, 1.6f, 0.0f}, Color::hex(0xfff59d), 40);
}

void KidEasterEggs::_build_ball(const WorldData& w) {
    // The hoop stands on the town square's monument, the district's one place with a post high
    // enough for a basket; the ball waits on the square in front of it.
    glm::vec3 ground = on_ground(w, 15.5f, 37.4f);
    _ball_rest = ground + glm::vec3(0.0f, 0.32f, 0.0f);
    // Read from the monument's own column, as the hoop's height follows the monument and not the
    // square.
    glm::vec3 monument_top = on_ground(w, 15.5f, 35.5f);
    _hoop = glm::vec3(15.5f, monument_top.y + 0.9f, 35.9f);
    Node* hoop = group_at(*_root, "hoop", _hoop);
    box(*hoop, {0.9f, 0.7f, 0.06f}, {0.0f, 0.45f, -0.42f}, Color::hex(0xffffff));
    // The post's middle is 0.4 below the rim and it is 0.9 long, so its foot ends 0.05 above the
    // monument's top. Changing the 0.9 in _hoop would lift it off or sink it in.
    box(*hoop, {0.08f, 0.9f, 0.08f}, {0.0f, -0.4f, -0.42f}, Color::hex(0x9e9e9e));
    Color rim = Color::hex(0xff6d00);
    box(*hoop, {0.6f, 0.05f, 0.05f}, {0.0f, 0.0f, -0.3f}, rim, 0.8f);
    box(*hoop, {0.6f, 0.05f, 0.05f}, {0.0f, 0.0f, 0.3f}, rim, 0.8f);
    box(*hoop, {0.05f, 0.05f, 0.6f}, {-0.3f, 0.0f, 0.0f}, rim, 0.8f);
    box(*hoop, {0.05f, 0.05f, 0.6f}, {0.3f, 0.0f, 0.0f}, rim, 0.8f);
    _ball = group_at(*_root, "ball", _ball_rest);
    // The spin goes on an inner group so that the label, a child of _ball, follows the throw
    // without tumbling.
    _ball_spin = _ball->add_group("spin");
    box(*_ball_spin, glm::vec3(0.36f), {0.0f, 0.0f, 0.0f}, Color::hex(0xff6d00), 0.5f);
    // Slightly wider than the ball, so the stripe shows on its faces instead of being hidden
    // inside.
    box(*_ball_spin, {0.37f, 0.04f, 0.37f}, {0.0f, 0.0f, 0.0f}, Color::hex(0x3e2723));
    label(*_ball, "🏀 超级三分球（点投篮！）", {0.0f, 0.7f, 0.0f}, Color::hex(0xffcc80), 40);
}
