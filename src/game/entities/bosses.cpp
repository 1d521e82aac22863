/*
 * Runs two bosses through one cycle of asleep, hunting and beaten. build() makes both models
 * hidden; awaken_guardian() and check_him_altar() place a boss, refill its health and set it
 * hunting. update() then passes each hunting boss to its own routine, which counts down the strike
 * timer, turns and steps toward the player, moves the node and may call on_hurt. hurt() ends a
 * hunt by marking the boss beaten and hiding its node, which stays in the scene for the next
 * waking.
 */
#include "game/entities/bosses.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/entities/player_body.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using model_kit::add_box;

namespace {

// The temple's centre column and the chamber spot where the guardian wakes.
constexpr float TEMPLE_X = 104.0f, TEMPLE_Z = 86.0f;
constexpr glm::vec3 GUARDIAN_WAKE{104.5f, 8.0f, 88.5f};

// Must stay below STRIKE_REACH: a boss that halts at 1.4 is then still close enough to strike at
// 1.6.
constexpr float STOP_NEAR = 1.4f;  // closer than this a boss stops stepping
constexpr float GUARDIAN_SIGHT = 15.0f, HIM_SIGHT = 14.0f;
constexpr float GUARDIAN_SPEED = 2.3f, GUARDIAN_SPEED_CREATIVE = 1.4f, HIM_SPEED = 2.4f;
constexpr float STRIKE_REACH = 1.6f;
constexpr float HOVER = 0.18f, HOVER_RATE = 3.5f;
// A full block plus a little slack, so a rise of exactly 1.0 passes despite rounding.
constexpr float HIM_CLIMB = 1.05f;

// One step of `speed` toward the player on the ground plane, or nothing when too near or far.
glm::vec3 step_toward(glm::vec3 from, glm::vec3 ppos, float speed, float sight, float dt) {
    // Height is left out of the direction, so the result keeps the y of `from` and the caller
    // decides what to do about the ground.
    glm::vec3 to(ppos.x - from.x, 0.0f, ppos.z - from.z);
    float d = std::hypot(to.x, to.z);
    // The near limit also keeps the division below away from zero. For example, 10 blocks away at
    // speed 2.3 with dt = 0.1, the boss moves 0.23 blocks.
    if (d <= STOP_NEAR || d >= sight) return from;
    return from + to / d * (speed * dt);
}

}  // namespace

Bosses::Bosses(Node& root) : _group(root.add_group("bosses")) {}

void Bosses::clear() {
    _group->clear_children();
    // Fresh Boss values drop the pointers to the nodes just removed. They are also asleep, so
    // update() skips both bosses until build() and a waking.
    guardian = Boss{};
    him = Boss{};
}

void Bosses::build() {
    clear();
    _build_guardian();
    _build_him();
}

void Bosses::_build_guardian() {
    guardian.node = _group->add_group("guardian");
    guardian.hp = GUARDIAN_HP;
    Node& g = *guardian.node;
    add_box(g, {0.68f, 1.35f, 0.42f}, {0, 0.85f, 0}, Color::hex(0x261c30), 0.3f);  // cloak
    add_box(g, {0.86f, 0.12f, 0.48f}, {0, 1.42f, 0}, Color::hex(0xffd54f), 1.2f);  // shoulders
    add_box(g, {0.52f, 0.52f, 0.52f}, {0, 1.78f, 0}, Color::hex(0x1a1420));        // head
    for (float x : {-0.12f, 0.12f})
        add_box(g, {0.1f, 0.07f, 0.03f}, {x, 1.82f, -0.27f}, Color::hex(0xff1744), 3.2f, false);
    add_box(g, {0.62f, 0.06f, 0.62f}, {0, 2.28f, 0}, Color::hex(0xffb74d), 2.4f, false);  // halo
    Node* light = g.add_child(Node::make_light(Color::hex(0xff5252), 2.2f, 6.5f));
    light->position = glm::vec3(0.0f, 1.5f, 0.0f);
    g.visible = false;
}

void Bosses::_build_him() {
    him.node = _group->add_group("him");
    him.hp = HIM_HP;
    PlayerBody::build_him_body(*him.node, true);
    him.node->visible = false;
}

// ---------------------------------------------------------------------------------------------
// Waking

void Bosses::awaken_guardian(Particles& fx) {
    if (!guardian.node) return;
    guardian.state = State::Hunting;
    // The old state is not looked at: a beaten or still hunting guardian also gets full health and
    // returns to the wake spot. Its strike cooldown carries over.
    guardian.hp = GUARDIAN_HP;
    guardian.pos = GUARDIAN_WAKE;
    guardian.node->position = GUARDIAN_WAKE;
    guardian.node->visible = true;
    fx.spawn(GUARDIAN_WAKE + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0xce93d8), 28);
}

bool Bosses::check_him_altar(const WorldData& w, int x, int y, int z, Particles& fx) {
    // The cheapest test comes first, so most blocks are turned away after one lookup. The full
    // pattern is this block, nine gold blocks one level down, and torches at the four diagonals on
    // this block's own level.
    if (w.get_block(x, y, z) != Blocks::GOLD) return false;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (w.get_block(x + dx, y - 1, z + dz) != Blocks::GOLD) return false;
    for (int dz : {-1, 1})
        for (int dx : {-1, 1})
            if (!w.has_torch_at(x + dx, y, z + dz)) return false;
    // Without a model the altar does nothing and reports false, so the caller can treat it as not
    // completed.
    if (!him.node) return false;
    him.state = State::Hunting;
    him.hp = HIM_HP;
    // Block coordinates name a corner: gold at (10, 20, 30) puts his feet at (10.5, 21, 30.5), the
    // middle of its top face.
    him.pos = glm::vec3(x + 0.5f, y + 1.0f, z + 0.5f);
    him.node->position = him.pos;
    him.node->visible = true;
    fx.spawn(him.pos + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0xff9800), 32);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Hunting

void Bosses::update(float dt, float anim_t, glm::vec3 ppos, bool is_survival, bool temple_summoned,
                    const WorldData& w, const HurtFn& on_hurt) {
    if (guardian.active()) _hunt_guardian(dt, anim_t, ppos, is_survival, temple_summoned, on_hurt);
    if (him.active()) _hunt_him(dt, ppos, is_survival, w, on_hurt);
}

void Bosses::_hunt_guardian(float dt, float anim_t, glm::vec3 ppos, bool is_survival,
                            bool temple_summoned, const HurtFn& on_hurt) {
    // Gone with the temple, or when the player runs far off; it keeps its wounds until woken.
    if (!temple_summoned || std::hypot(ppos.x - TEMPLE_X, ppos.z - TEMPLE_Z) > GUARDIAN_LEASH) {
        // Sleeping makes active() false, so this routine is not called again until
        // awaken_guardian(). The player coming back within the leash is not enough.
        guardian.state = State::Asleep;
        guardian.node->visible = false;
        return;
    }
    guardian.cd = std::max(0.0f, guardian.cd - dt);
    guardian.yaw = model_kit::yaw_toward(ppos.x - guardian.pos.x, ppos.z - guardian.pos.z);
    // It flies: through blocks, at its own height.
    float speed = is_survival ? GUARDIAN_SPEED : GUARDIAN_SPEED_CREATIVE;
    guardian.pos = step_toward(guardian.pos, ppos, speed, GUARDIAN_SIGHT, dt);
    // The hover goes on the node alone. Added to guardian.pos it would pile up from frame to frame
    // and shift the flying height.
    guardian.node->position =
        guardian.pos + glm::vec3(0.0f, HOVER * std::sin(HOVER_RATE * anim_t), 0.0f);
    guardian.node->rotation.y = guardian.yaw;
    float d = model_kit::ground_distance(guardian.pos, ppos);
    if (is_survival && d < STRIKE_REACH && guardian.cd <= 0.0f) {
        guardian.cd = GUARDIAN_STRIKE_PERIOD;
        on_hurt(1);
    }
}

void Bosses::_hunt_him(float dt, glm::vec3 ppos, bool is_survival, const WorldData& w,
                       const HurtFn& on_hurt) {
    him.cd = std::max(0.0f, him.cd - dt);
    him.yaw = model_kit::yaw_toward(ppos.x - him.pos.x, ppos.z - him.pos.z);
    // An unchanged result means he is too near or too far to walk, and the ground lookup is
    // skipped.
    glm::vec3 next = step_toward(him.pos, ppos, HIM_SPEED, HIM_SIGHT, dt);
    if (next != him.pos) {
        // One block up at most; any drop down.
        float ground = model_kit::surface_at(w, next.x, next.z);
        // From feet at 20, ground at 21 passes (limit 21.05) and ground at 22 is refused. A
        // refused step is dropped whole, so he waits at the wall, still turning to the player, and
        // tries again next frame.
        if (ground <= him.pos.y + HIM_CLIMB) him.pos = glm::vec3(next.x, ground, next.z);
    }
    him.node->position = him.pos;
    him.node->rotation.y = him.yaw;
    float d = model_kit::ground_distance(him.pos, ppos);
    if (is_survival && d < STRIKE_REACH && him.cd <= 0.0f) {
        him.cd = HIM_STRIKE_PERIOD;
        on_hurt(1);
    }
}

const char* Bosses::state_name(State s) {
    switch (s) {
        case State::Hunting:
            return "hunting";
        case State::Beaten:
            return "beaten";
        case State::Asleep:
            break;
    }
    // Asleep leaves the switch to end here, as would a value outside the enum, so the result is
    // never null.
    return "asleep";
}

bool Bosses::hurt(Boss& boss, int damage) {
    boss.hp -= damage;
    if (boss.hp > 0) return false;
    // Beaten is not active(), so the next update() leaves this boss alone.
    boss.state = State::Beaten;
    if (boss.node) boss.node->visible = false;
    return true;
}
