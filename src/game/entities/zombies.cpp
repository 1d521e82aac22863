/*
 * Keeps a pack of zombies that appear around the player, walk straight at them and bite. hunt
 * drives each frame: it runs the spawn timer, moves each living zombie through _chase, and bites
 * through on_hurt. That callback may come back into hurt, so deaths during the walk are only
 * marked, and _sweep removes them afterwards. Outside the walk a death is swept at once, which
 * shifts the indices of the zombies behind it.
 */
#include "game/entities/zombies.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using namespace model_kit;

namespace {

constexpr int SPAWN_TRIES = 24;
// The far limit stays below CHASE_FAR, so a new zombie is already within chasing range of the
// point it was spawned around.
constexpr float SPAWN_NEAR = 14.0f, SPAWN_FAR = 22.0f;
constexpr float EDGE_MARGIN = 6.0f;
constexpr float SPEED = 1.95f;
constexpr float CHASE_NEAR = 1.25f, CHASE_FAR = 24.0f;
constexpr float MAX_CLIMB = 0.55f;  // less than a block: a step stops it, a drop does not
constexpr float LEG_SWING = 0.45f, LEG_RATE = 7.0f;
constexpr float HALF_WIDTH = 0.34f, HEIGHT = 1.75f;

constexpr Color TROUSERS = Color::hex(0x3949ab), SHIRT = Color::hex(0x00838f);
constexpr Color GREEN = Color::hex(0x689f38);

}  // namespace

Zombies::Zombies(Node& root, Rng& rng) : _group(root.add_group("zombies")), _rng(rng) {}

void Zombies::clear() {
    _pack.clear();
    _group->clear_children();
}

// Any integer may be asked about: one outside the pack simply counts as not alive.
bool Zombies::alive(int i) const {
    return i >= 0 && i < size() && !_pack[static_cast<std::size_t>(i)].dead;
}

void Zombies::hunt(float dt, glm::vec3 ppos, const WorldData& w,
                   const std::function<void(int)>& on_hurt) {
    _spawn_cd -= dt;
    if (_spawn_cd <= 0.0f) {
        // Restarted whether or not one appears, so a full pack or a failed search waits a whole
        // period.
        _spawn_cd = SPAWN_PERIOD;
        if (size() < MAX_ALIVE) spawn_one(ppos, w);
    }
    _walking = true;
    // By index with a fresh look-up each time: a bite calls back into the game, and the pet's
    // assist there may kill any zombie, this one included.
    for (std::size_t i = 0; i < _pack.size(); ++i) {
        if (_pack[i].dead) continue;
        _chase(i, dt, ppos, w);
        // Fetched again after _chase and not used once on_hurt has run, since the callback could
        // change the pack. The cooldown is set before the call for the same reason.
        Record& z = _pack[i];
        if (ground_distance(ppos, z.pos) < BITE_REACH && z.cd <= 0.0f) {
            z.cd = BITE_PERIOD;
            on_hurt(1);
        }
    }
    _walking = false;
    _sweep();
}

void Zombies::_chase(std::size_t i, float dt, glm::vec3 ppos, const WorldData& w) {
    // Stops at CHASE_NEAR rather than walking into the player, and ignores one beyond CHASE_FAR,
    // though it still turns to face them.
    Record& z = _pack[i];
    z.cd = std::max(0.0f, z.cd - dt);
    float dx = ppos.x - z.pos.x, dz = ppos.z - z.pos.z;
    float d = std::hypot(dx, dz);
    if (d > 0.05f) z.yaw = yaw_toward(dx, dz);
    if (d > CHASE_NEAR && d < CHASE_FAR) {
        float nx = z.pos.x + dx / d * SPEED * dt, nz = z.pos.z + dz / d * SPEED * dt;
        float ground = surface_at(w, nx, nz);
        // The body is tested where it stands, not where it lands: stepping off a ledge, the
        // box at the lower height would still brush the ledge and never let it go.
        if (ground - z.pos.y <= MAX_CLIMB && !blocked(w, nx, std::max(ground, z.pos.y), nz)) {
            z.pos = glm::vec3(nx, ground, nz);
            z.phase += LEG_RATE * dt;
        }
    }
    float swing = LEG_SWING * std::sin(z.phase);
    z.leg_l->rotation.x = swing;
    z.leg_r->rotation.x = -swing;
    z.node->position = z.pos;
    z.node->rotation.y = z.yaw;
}

// Puffs only for the living, then drops the whole pack; unlike hurt, it reports no deaths.
void Zombies::vanish(Particles& fx) {
    for (const Record& z : _pack)
        if (!z.dead) fx.spawn(z.pos + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0xcfd8dc), 8);
    clear();
}

// Picks random points in a ring around the player and takes the first that is far enough from the
// world's edge, outside the safe zone and on natural ground. Returns false when all 24 tries fail,
// which can happen near an edge or a town.
bool Zombies::spawn_one(glm::vec3 ppos, const WorldData& w) {
    for (int t = 0; t < SPAWN_TRIES; ++t) {
        auto angle = static_cast<float>(_rng.randf_range(0.0, TWO_PI));
        auto dist = static_cast<float>(_rng.randf_range(SPAWN_NEAR, SPAWN_FAR));
        float x = ppos.x + std::cos(angle) * dist, z = ppos.z + std::sin(angle) * dist;
        float far_edge = static_cast<float>(WorldData::W) - EDGE_MARGIN;
        if (x < EDGE_MARGIN || z < EDGE_MARGIN || x > far_edge || z > far_edge) continue;
        if (WorldData::is_safe_zone(x, z)) continue;
        if (!Blocks::is_natural_ground(surface_block_at(w, x, z))) continue;
        add(glm::vec3(x, surface_at(w, x, z), z));
        return true;
    }
    return false;
}

void Zombies::add(glm::vec3 at) {
    Record r;
    r.pos = at;
    r.node = _group->add_group("zombie");
    Node& m = *r.node;
    r.leg_l = add_box(m, {0.2f, 0.66f, 0.22f}, {-0.11f, 0.33f, 0.0f}, TROUSERS);
    r.leg_r = add_box(m, {0.2f, 0.66f, 0.22f}, {0.11f, 0.33f, 0.0f}, TROUSERS);
    add_box(m, {0.46f, 0.64f, 0.24f}, {0.0f, 0.98f, 0.0f}, SHIRT);
    add_box(m, {0.46f, 0.46f, 0.46f}, {0.0f, 1.54f, 0.0f}, GREEN, 0.2f);
    for (float x_arm : {-0.32f, 0.32f}) {
        Node* arm = add_box(m, {0.18f, 0.58f, 0.18f}, {x_arm, 1.18f, -0.22f}, GREEN);
        arm->rotation.x = -1.35f;  // held straight out ahead
    }
    // Placed now, so it does not show at the group's origin before its first _chase.
    m.position = r.pos;
    _pack.push_back(r);
}

// True only for the blow that kills. The node is hidden at once, because during a walk its removal
// waits for the sweep.
bool Zombies::hurt(int i, int damage) {
    if (!alive(i)) return false;
    Record& z = _pack[static_cast<std::size_t>(i)];
    z.hp -= damage;
    if (z.hp > 0) return false;
    z.dead = true;
    z.node->visible = false;
    if (!_walking) _sweep();
    return true;
}

void Zombies::_sweep() {
    // Nodes go first, while the records still hold the pointers to them.
    for (const Record& z : _pack)
        if (z.dead) _group->remove_child(z.node);
    std::erase_if(_pack, [](const Record& z) { return z.dead; });
}

// Tests every cell touched by a box 0.68 wide and 1.75 tall with its feet at y. At x = 10.5 that
// is one column, at x = 10.2 it is columns 9 and 10. The warden uses this same test, so changing
// the box also changes where it can walk and rise.
bool Zombies::blocked(const WorldData& w, float x, float y, float z) {
    for (int cy = cell_of(y); cy <= cell_of(y + HEIGHT); ++cy)
        for (int cz = cell_of(z - HALF_WIDTH); cz <= cell_of(z + HALF_WIDTH); ++cz)
            for (int cx = cell_of(x - HALF_WIDTH); cx <= cell_of(x + HALF_WIDTH); ++cx)
                if (Blocks::is_solid(w.get_block(cx, cy, cz)) || w.door_blocks_at(cx, cy, cz))
                    return true;
    return false;
}
