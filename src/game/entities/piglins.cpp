/*
 * Runs a band of box-built walkers that amble at random and chase the player for a time after
 * being hit. Each frame `update` lowers a piglin's timers, lets `_decide` choose heading and
 * movement, lets `_walk` test the ground and move, and has `_pose` copy the result to the nodes.
 * `hurt` is what starts the anger that `_decide`, `_walk` and the swipe all read. The records own
 * the state; the nodes only show it.
 */
#include "game/entities/piglins.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using namespace model_kit;

namespace {

constexpr float TURN_NEAR = 0.1f;
constexpr float WALK_CHANCE = 0.5f;
constexpr float WANDER_TURN = 1.3f, TURN_AWAY = 1.8f;
constexpr float MAX_STEP = 1.0f;
constexpr float LEG_SWING = 0.42f, LEG_RATE = 7.5f;
constexpr float SWORD_ARM_RAISE = 1.35f;  // the right arm held out ahead

constexpr Color LEGS = Color::hex(0x5d4037), PINK = Color::hex(0xf4a3b4);
constexpr Color SNOUT = Color::hex(0xf8bbd0), ROT = Color::hex(0x7cb342);
constexpr Color SASH = Color::hex(0x43a047), DARK = Color::hex(0x3e2723);
// The nether's red light turns plain pink to orange: its skin keeps a faint glow of its own.
constexpr float SKIN_GLOW = 0.3f;
constexpr Color GOLD = Color::hex(0xffd54f), HILT = Color::hex(0x8d6e63);

}  // namespace

Piglins::Piglins(Node& root, Rng& rng) : _group(root.add_group("piglins")), _rng(rng) {}

void Piglins::clear() {
    _band.clear();
    _group->clear_children();
}

void Piglins::add(glm::vec3 at) {
    Record p;
    p.pos = at;
    p.yaw = static_cast<float>(_rng.randf()) * TWO_PI;
    p.node = _group->add_group("piglin");
    Node& m = *p.node;
    // Legs swing from the hip.
    for (float side : {-1.0f, 1.0f}) {
        Node* leg = m.add_group("leg");
        // The hip is as high as the leg is long, 0.66, so the foot reaches y = 0, the height of
        // `pos`.
        leg->position = {0.12f * side, 0.66f, 0.0f};
        add_box(*leg, {0.22f, 0.66f, 0.24f}, {0.0f, -0.33f, 0.0f}, LEGS);
        (side < 0 ? p.leg_l : p.leg_r) = leg;
    }
    add_box(m, {0.52f, 0.66f, 0.3f}, {0.0f, 0.99f, 0.0f}, PINK, SKIN_GLOW);
    // Slightly deeper than the torso, 0.32 against 0.3, so it shows 0.01 proud at front and back.
    Node* sash = add_box(m, {0.12f, 0.8f, 0.32f}, {0.0f, 0.99f, 0.0f}, SASH);
    sash->rotation.z = 0.62f;  // from the left shoulder down to the right hip
    // Half its head has rotted green: the +x half.
    add_box(m, {0.25f, 0.5f, 0.5f}, {-0.125f, 1.57f, 0.0f}, PINK, SKIN_GLOW);
    add_box(m, {0.25f, 0.5f, 0.5f}, {0.125f, 1.57f, 0.0f}, ROT);
    add_box(m, {0.26f, 0.18f, 0.1f}, {0.0f, 1.49f, -0.29f}, SNOUT, SKIN_GLOW);
    for (float side : {-0.06f, 0.06f})
        add_box(m, {0.05f, 0.06f, 0.02f}, {side, 1.49f, -0.345f}, DARK, 0.0f, false);
    for (float side : {-0.12f, 0.12f})
        add_box(m, {0.08f, 0.08f, 0.03f}, {side, 1.66f, -0.26f}, DARK, 0.0f, false);
    Node* left = m.add_group("arm_l");
    left->position = {-0.35f, 1.3f, 0.0f};
    add_box(*left, {0.16f, 0.6f, 0.18f}, {0.0f, -0.3f, 0.0f}, PINK, SKIN_GLOW);
    // The sword arm points ahead; the blade runs on from the fist along it.
    Node* right = m.add_group("arm_r");
    right->position = {0.35f, 1.3f, 0.0f};
    right->rotation.x = SWORD_ARM_RAISE;
    // Along the arm the pieces follow one another: arm to -0.6, hilt to -0.74, guard around -0.75,
    // blade from -0.78 to -1.4. As children of the shoulder pivot they all turn with it.
    add_box(*right, {0.16f, 0.6f, 0.18f}, {0.0f, -0.3f, 0.0f}, ROT);
    add_box(*right, {0.08f, 0.16f, 0.08f}, {0.0f, -0.66f, 0.0f}, HILT);
    add_box(*right, {0.28f, 0.05f, 0.08f}, {0.0f, -0.75f, 0.0f}, GOLD, 1.6f);
    add_box(*right, {0.1f, 0.62f, 0.04f}, {0.0f, -1.09f, 0.0f}, GOLD, 1.8f);
    _band.push_back(p);
    // Posed at once, so it stands in place before its first `update`.
    _pose(_band.back());
}

void Piglins::update(float dt, glm::vec3 ppos, bool survival, const WorldData& w,
                     const std::function<void(int)>& on_hurt) {
    for (Record& p : _band) {
        p.angry = std::max(0.0f, p.angry - dt);
        p.cd = std::max(0.0f, p.cd - dt);
        _decide(p, dt, ppos);
        if (p.moving) _walk(p, dt, w);
        _pose(p);
        if (!survival || p.angry <= 0.0f || p.cd > 0.0f) continue;
        // Measured after the walk. A chase halts at 1.5, just inside the swipe reach of 1.6, so a
        // piglin that has caught up can still strike.
        if (ground_distance(ppos, p.pos) >= SWIPE_REACH) continue;
        p.cd = SWIPE_PERIOD;
        // Called while the loop is still walking `_band`, so the callback must not add or remove
        // piglins.
        on_hurt(1);
    }
}

void Piglins::_decide(Record& p, float dt, glm::vec3 ppos) {
    if (p.angry > 0.0f) {
        float dx = ppos.x - p.pos.x, dz = ppos.z - p.pos.z;
        float d = std::hypot(dx, dz);
        if (d > TURN_NEAR) p.yaw = yaw_toward(dx, dz);
        // Beyond `CHASE_FAR` it stands and faces the player, and resumes if the player comes back
        // while the anger lasts.
        p.moving = d > CHASE_NEAR && d < CHASE_FAR;
        return;
    }
    // This timer rests during anger. A piglin that has just calmed down keeps its last heading and
    // movement until the timer runs out.
    p.timer -= dt;
    if (p.timer > 0.0f) return;
    p.timer = static_cast<float>(_rng.randf_range(2.0, 4.5));
    p.moving = _rng.randf() < WALK_CHANCE;
    if (p.moving) p.yaw += static_cast<float>(_rng.randf_range(-WANDER_TURN, WANDER_TURN));
}

void Piglins::_walk(Record& p, float dt, const WorldData& w) {
    float speed = p.angry > 0.0f ? CHASE_SPEED : AMBLE_SPEED;
    glm::vec3 next = p.pos + forward_of(p.yaw) * speed * dt;
    // Looks at the ground under the next position, before moving, so a refused step leaves `pos`
    // untouched.
    Ground g = ground_below(w, next.x, p.pos.y, next.z);
    if (g.id == Blocks::LAVA || !Blocks::is_natural_ground(g.id)) {
        p.yaw += TURN_AWAY;
        // A calm piglin now stands still until its next amble decision, then sets off from the
        // turned heading.
        p.moving = false;
        return;
    }
    if (std::abs(g.y - p.pos.y) > MAX_STEP) return;  // waits at a step too high or deep
    p.pos = glm::vec3(next.x, g.y, next.z);
    p.phase += LEG_RATE * dt;
}

void Piglins::_pose(Record& p) {
    p.node->position = p.pos;
    p.node->rotation.y = p.yaw;
    float swing = p.moving ? LEG_SWING * std::sin(p.phase) : 0.0f;
    // Opposite signs make the legs alternate; standing still gives 0 and straightens both.
    p.leg_l->rotation.x = swing;
    p.leg_r->rotation.x = -swing;
}

bool Piglins::hurt(int i, int damage) {
    // False covers both a bad index and a piglin that survived the blow.
    if (i < 0 || i >= size()) return false;
    Record& p = _band[static_cast<std::size_t>(i)];
    p.hp -= damage;
    p.angry = ANGER_SECONDS;
    if (p.hp > 0) return false;
    _group->remove_child(p.node);
    // Later piglins move down one place: after number 0 of three is beaten, the old 1 and 2 are 0
    // and 1. Indices held from before are stale, and so is `p`.
    _band.erase(_band.begin() + i);
    return true;
}
