/*
 * Keeps a flock of hovering mobs and their models in step. add() builds a model under the shared
 * group and stores a Record that points at its nodes. update() then spins, turns, moves and bobs
 * every record, and calls on_hurt when a survival player is inside BURN_REACH and the cooldown has
 * run out. hurt() takes health by index and removes record and node together.
 */
#include "game/entities/blazes.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"

using namespace model_kit;

namespace {

constexpr float RING_SPIN = 3.6f;
constexpr float BOB = 0.24f, BOB_RATE = 3.4f;
constexpr float TURN_NEAR = 0.1f;
constexpr int RODS = 6;
constexpr float ROD_RADIUS = 0.48f, ROD_LIFT = 0.12f;

constexpr Color HEAD = Color::hex(0xffca28), RODS_AMBER = Color::hex(0xffb300);
constexpr Color EYES = Color::hex(0x4e2600), FIRE = Color::hex(0xff9800);
constexpr Color EMBERS = Color::hex(0xff6d00);

}  // namespace

Blazes::Blazes(Node& root, Rng& rng) : _group(root.add_group("blazes")), _rng(rng) {}

void Blazes::clear() {
    _flock.clear();
    _group->clear_children();
}

void Blazes::add(glm::vec3 at) {
    Record b;
    b.pos = at;
    // A random start in the bob's cycle keeps blazes added together from rising and falling in
    // unison.
    b.phase = static_cast<float>(_rng.randf()) * TWO_PI;
    b.node = _group->add_group("blaze");
    Node& m = *b.node;
    add_box(m, glm::vec3(0.5f), {0.0f, 1.45f, 0.0f}, HEAD, 2.2f);
    // Dark coals for eyes, glowing from inside, on the face that looks at the player.
    for (float side : {-0.11f, 0.11f})
        add_box(m, {0.1f, 0.08f, 0.04f}, {side, 1.48f, -0.26f}, EYES, 1.4f, false);
    b.ring = m.add_group("rods");
    b.ring->position = {0.0f, 0.95f, 0.0f};
    for (int r = 0; r < RODS; ++r) {
        float a = static_cast<float>(r) * TWO_PI / RODS;
        float lift = r % 2 == 0 ? ROD_LIFT : -ROD_LIFT;
        add_box(*b.ring, {0.12f, 0.5f, 0.12f},
                {ROD_RADIUS * std::cos(a), lift, ROD_RADIUS * std::sin(a)}, RODS_AMBER, 1.6f);
    }
    Node* light = m.add_child(Node::make_light(FIRE, 1.8f, 6.0f));
    light->position = {0.0f, 1.2f, 0.0f};
    m.position = at;
    _flock.push_back(b);
}

void Blazes::update(float dt, float anim_t, glm::vec3 ppos, bool survival, Particles& fx,
                    const std::function<void(int)>& on_hurt) {
    for (Record& b : _flock) {
        b.cd = std::max(0.0f, b.cd - dt);
        b.ring->rotation.y += RING_SPIN * dt;
        float dx = ppos.x - b.pos.x, dz = ppos.z - b.pos.z;
        float d = std::hypot(dx, dz);
        // Almost straight above or below the player the direction flips with tiny moves, so the
        // last heading is kept.
        if (d > TURN_NEAR) b.yaw = yaw_toward(dx, dz);
        if (d > BURN_REACH && d < SIGHT) {
            // It flies through walls at its own height, and stops at the edge of its reach so
            // it never burns a player who kept away.
            float step = std::min(SPEED * dt, d - BURN_REACH);
            // With d = 2.25 and dt = 0.1 the step is min(0.18, 0.05), so it lands on the edge, not
            // inside. d is above BURN_REACH here, so the division cannot hit zero.
            b.pos.x += dx / d * step;
            b.pos.z += dz / d * step;
        }
        b.node->position =
            b.pos + glm::vec3(0.0f, BOB * std::sin(BOB_RATE * anim_t + b.phase), 0.0f);
        b.node->rotation.y = b.yaw;
        if (!survival || d >= BURN_REACH || b.cd > 0.0f) continue;
        b.cd = BURN_PERIOD;
        fx.spawn(b.pos + glm::vec3(0.0f, 1.2f, 0.0f), EMBERS, 10);
        // The loop holds a reference into _flock, so on_hurt must not add or remove blazes.
        on_hurt(1);
    }
}

bool Blazes::hurt(int i, int damage) {
    if (i < 0 || i >= size()) return false;
    Record& b = _flock[static_cast<std::size_t>(i)];
    b.hp -= damage;
    if (b.hp > 0) return false;
    // The node goes first: after the erase, b would refer to the next record. Later blazes move
    // down one index.
    _group->remove_child(b.node);
    _flock.erase(_flock.begin() + i);
    return true;
}
