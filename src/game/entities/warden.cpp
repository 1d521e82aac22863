/*
 * Runs one boss that stays hidden until summoned and then walks toward a remembered point. build
 * makes the model once, and summon, burrowing and defeat only show or hide it. While active, alert
 * and a player's hit set the target and refill alert_t, and hunt counts the timers down, walks,
 * strikes and finally burrows when alert_t runs out. The public fields are that shared state, and
 * clear resets part of it together with the node pointers.
 */
#include "game/entities/warden.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/entities/zombies.h"

using namespace model_kit;

namespace {

constexpr Color CYAN = Color::hex(0x26f0ff), PALE_CYAN = Color::hex(0x80faff);
// Deep teal, light enough that the cellar's dark does not swallow its shape.
constexpr Color DARK_TEAL = Color::hex(0x1e5261), BODY = Color::hex(0x266577);
constexpr Color RIBS = Color::hex(0xd4cfb8), HORNS = Color::hex(0x26e8f0);
constexpr Color LEGS = Color::hex(0x1f5766), HEAD = Color::hex(0x2a6d80);
// Kept as a constant because hunt rebuilds the pulsing size from it each frame.
constexpr glm::vec3 CORE_SIZE{0.42f, 0.48f, 0.16f};
constexpr float STAND_RADIUS = 1.1f;  // close enough to the noise: it stands and listens
constexpr float WALK_RATE = 6.5f, LEG_SWING = 0.45f, ARM_SWING = 0.7f;
constexpr float CORE_PULSE = 0.16f, CORE_RATE = 4.2f;
constexpr float FIRST_STRIKE = 2.2f, FIRST_HEARTBEAT = 0.2f;

// Where it may rise, and the wider box it may be called to.
glm::vec3 into_rise_box(glm::vec3 p) {
    return {std::clamp(p.x, 38.0f, 90.0f), Warden::HEIGHT_Y, std::clamp(p.z, 46.0f, 88.0f)};
}
glm::vec3 into_hunt_box(glm::vec3 p) {
    return {std::clamp(p.x, 36.0f, 92.0f), Warden::HEIGHT_Y, std::clamp(p.z, 44.0f, 90.0f)};
}

// The nearest point to `p`, in half-cell rings out to three cells, where its body stands
// clear; `p` itself when nothing near is.
glm::vec3 open_ground_near(const WorldData& w, glm::vec3 p) {
    // Ring 0 is p itself and ring 6 lies 3 cells out. Rings are squares, so a corner of one ring
    // may be tried before a straight step of the next that is really nearer.
    for (int ring = 0; ring <= 6; ++ring)
        for (int dz = -ring; dz <= ring; ++dz)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Skips the inside of the square, which the smaller rings have already tried.
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                glm::vec3 at = p + glm::vec3(0.5f * dx, 0.0f, 0.5f * dz);
                if (!Zombies::blocked(w, at.x, at.y, at.z)) return at;
            }
    return p;
}

}  // namespace

Warden::Warden(Node& root) : _group(root.add_group("warden")) {}

// Removing the children leaves the part pointers dangling, so they are nulled here, and a null
// _node is what has_model, summon and hunt go by.
void Warden::clear() {
    _group->clear_children();
    _node = _leg_l = _leg_r = _arm_l = _arm_r = _core = nullptr;
    active = false;
    hp = START_HP;
    lured = false;
}

void Warden::build() {
    clear();
    _node = _group->add_group("warden");
    Node& m = *_node;
    // Limbs hang from pivots, so they swing from the hip and the shoulder.
    for (float side : {-1.0f, 1.0f}) {
        // The leg's pivot is at 0.72 and its box hangs 0.72 down, so the foot rests at y = 0.
        Node* leg = m.add_group("leg");
        leg->position = {0.26f * side, 0.72f, 0.0f};
        add_box(*leg, {0.32f, 0.72f, 0.34f}, {0.0f, -0.36f, 0.0f}, LEGS);
        Node* arm = m.add_group("arm");
        arm->position = {0.68f * side, 1.66f, 0.0f};
        add_box(*arm, {0.34f, 1.15f, 0.34f}, {0.0f, -0.575f, 0.0f}, BODY);
        (side < 0 ? _leg_l : _leg_r) = leg;
        (side < 0 ? _arm_l : _arm_r) = arm;
    }
    add_box(m, {0.98f, 1.06f, 0.56f}, {0.0f, 1.25f, 0.0f}, BODY);
    for (float y : {1.05f, 1.28f, 1.5f})
        add_box(m, {1.02f, 0.07f, 0.6f}, {0, y, 0}, RIBS, 0, false);
    // Its front reaches z = -0.34, past the ribs at -0.3, so the glow is not hidden behind them.
    _core = add_box(m, CORE_SIZE, {0.0f, 1.26f, -0.26f}, CYAN, 2.8f, false);
    add_box(m, {0.76f, 0.66f, 0.62f}, {0.0f, 2.08f, 0.0f}, HEAD);
    add_box(m, {0.44f, 0.16f, 0.04f}, {0.0f, 1.96f, -0.32f}, Color::hex(0x000000), 0.0f, false);
    for (float side : {-1.0f, 1.0f})
        add_box(m, {0.34f, 0.14f, 0.14f}, {0.54f * side, 2.34f, 0.0f}, HORNS, 2.2f, false);
    Node* light = m.add_child(Node::make_light(CYAN, 2.2f, 8.0f));
    light->position = {0.0f, 1.4f, 0.0f};
    m.visible = false;
}

// Target starts equal to position, so it stands where it rose until a noise or a player's hit
// moves the target. FIRST_STRIKE gives whoever is near 2.2 seconds before the first blast. Calling
// it while already risen starts everything over with full hit points.
bool Warden::summon(glm::vec3 at, const WorldData& w, Particles& fx) {
    if (!_node) return false;
    pos = target = open_ground_near(w, into_rise_box(at));
    hp = START_HP;
    active = true;
    alert_t = ALERT_AFTER_RISE;
    cd = FIRST_STRIKE;
    hb_t = FIRST_HEARTBEAT;
    lured = false;
    _node->position = pos;
    _node->visible = true;
    fx.spawn(pos + glm::vec3(0.0f, 1.2f, 0.0f), CYAN, 36);
    fx.spawn(pos + glm::vec3(0.0f, 0.5f, 0.0f), DARK_TEAL, 24);
    return true;
}

// The newest noise wins outright: it replaces the target, sets the timer to 15 seconds whatever
// was left, and decides whether the warden is lured. A real noise therefore ends a lure.
void Warden::alert(glm::vec3 at, bool decoy, Particles& fx) {
    if (!active) return;
    target = into_hunt_box(at);
    alert_t = ALERT_AFTER_NOISE;
    lured = decoy;
    fx.spawn(pos + glm::vec3(0.0f, 2.3f, 0.0f), CYAN, 12);
}

void Warden::hunt(float dt, float anim_t, glm::vec3 ppos, bool survival, const WorldData& w,
                  Particles& fx, const std::function<void(int)>& on_hurt, const EventFn& on_event) {
    if (!active || !_node) return;
    alert_t -= dt;
    cd = std::max(0.0f, cd - dt);
    hb_t -= dt;
    float s = 1.0f + CORE_PULSE * std::abs(std::sin(CORE_RATE * anim_t));
    // Width and height swell up to 1.16 times while the depth stays fixed. Starting from CORE_SIZE
    // keeps the pulse from building up over frames.
    _core->scale = glm::vec3(CORE_SIZE.x * s, CORE_SIZE.y * s, CORE_SIZE.z);  // a box's size
    if (hb_t <= 0.0f) {
        hb_t = HEARTBEAT_PERIOD;
        on_event("warden_hb", 0);
    }
    _walk(dt, w);
    // Measured after walking, from the new position. A lured warden never strikes, but its
    // cooldown still runs down, so it may strike at once when the lure ends.
    if (glm::distance(ppos, pos) < SONIC_REACH && !lured && cd <= 0.0f) {
        cd = SONIC_PERIOD;
        fx.spawn(pos + glm::vec3(0.0f, 1.4f, 0.0f), CYAN, 24);
        fx.spawn(ppos + glm::vec3(0.0f, 1.0f, 0.0f), PALE_CYAN, 16);
        on_event("warden_sonic", 0);
        // In creative the blast shows and sounds but does no harm.
        if (survival) on_hurt(1);
    }
    // The callbacks may have cleared or beaten it by now. Both drop active, and after clear _node
    // is null, so the flag is tested again before _burrow touches the model.
    if (active && alert_t <= 0.0f) _burrow(fx, on_event);
}

void Warden::_walk(float dt, const WorldData& w) {
    float dx = target.x - pos.x, dz = target.z - pos.z;
    float d = std::hypot(dx, dz);
    // Beyond this radius d is well above zero, which also makes the divisions by d below valid.
    bool walking = d > STAND_RADIUS;
    if (walking) {
        yaw = yaw_toward(dx, dz);
        // The step is speed times time: hunting at 2.55 with dt = 0.1 moves it 0.255 cells.
        float step = (lured ? LURED_SPEED : HUNT_SPEED) * dt;
        float nx = pos.x + dx / d * step, nz = pos.z + dz / d * step;
        // Level at street height everywhere: it crosses holes, and any block in its way stops it.
        if (!Zombies::blocked(w, nx, HEIGHT_Y, nz)) {
            pos.x = nx;
            pos.z = nz;
            // The phase advances only on a step really taken, so a blocked warden holds its pose
            // in mid-stride; once it arrives, the limbs hang straight.
            phase += WALK_RATE * dt;
        }
    }
    float swing = walking ? LEG_SWING * std::sin(phase) : 0.0f;
    _leg_l->rotation.x = swing;
    _leg_r->rotation.x = -swing;
    // Rescales the leg's angle to the arm's range, so 0.45 becomes 0.7, with the sign opposite to
    // the leg on the same side.
    _arm_l->rotation.x = -ARM_SWING / LEG_SWING * swing;
    _arm_r->rotation.x = ARM_SWING / LEG_SWING * swing;
    _node->position = pos;
    _node->rotation.y = yaw;
}

// Only hides the model, so a later summon can show it again without a new build.
void Warden::_burrow(Particles& fx, const EventFn& on_event) {
    active = false;
    _node->visible = false;
    fx.spawn(pos + glm::vec3(0.0f, 0.8f, 0.0f), CYAN, 28);
    on_event("warden_burrow", 0);
}

// A player's hit refills the alert time and draws the warden to the attacker; other damage leaves
// target, timer and lure alone. With 14 hit points and hits of 5 it goes to 9, then 4, and the
// third hit returns true. Once beaten it is inactive, so further hits return false.
bool Warden::hurt(int damage, bool by_player, glm::vec3 attacker, Particles& fx) {
    if (!active) return false;
    hp -= damage;
    if (by_player) {
        alert_t = ALERT_AFTER_RISE;
        target = attacker;
        lured = false;
        fx.spawn(pos + glm::vec3(0.0f, 1.4f, 0.0f), CYAN, 20);
    } else {
        fx.spawn(pos + glm::vec3(0.0f, 1.4f, 0.0f), CYAN, 24);
    }
    if (hp > 0) return false;
    active = false;
    _node->visible = false;
    if (by_player) fx.spawn(pos + glm::vec3(0.0f, 1.4f, 0.0f), PALE_CYAN, 36);
    return true;
}
