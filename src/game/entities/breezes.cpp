/*
 * Keeps a set of mobs that circle a fixed home point in hops and push away a player who comes
 * near. add() builds the model and its Record; update() advances each record's phase, lets
 * _place() turn that into a drawn position, and sends "breeze_gust" when the player is within
 * reach and the cooldown is over. The push itself is left to the event's receiver. hurt() removes
 * a beaten one, node and record together.
 */
#include "game/entities/breezes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"

using namespace model_kit;

namespace {

constexpr float SKIRT_SPIN = 7.5f, HOP_RATE = 3.8f;
constexpr float SKIRT_ALPHA = 0.88f;

constexpr Color SKIRT = Color::hex(0x90caf9), CORE = Color::hex(0x3949ab);
constexpr Color HEAD = Color::hex(0xb39ddb), BROW = Color::hex(0xffee58);
constexpr Color EYES = Color::hex(0x311b92), GUST = Color::hex(0xb2ebf2);

}  // namespace

Breezes::Breezes(Node& root, Rng& rng) : _group(root.add_group("breezes")), _rng(rng) {}

void Breezes::clear() {
    _gusts.clear();
    _group->clear_children();
}

void Breezes::add(glm::vec3 home) {
    Record b;
    // Both positions start at home, so `drawn` is already usable before the first update().
    b.pos = b.drawn = home;
    b.phase = static_cast<float>(_rng.randf()) * TWO_PI;
    b.node = _group->add_group("breeze");
    Node& m = *b.node;
    // A whirl of wind, narrow at the bottom and wide at the top, each ring turned against the
    // one below so the spin shows. Nothing of it casts a shadow: it is air.
    b.skirt = m.add_group("skirt");
    const float widths[] = {0.3f, 0.46f, 0.62f};
    for (int r = 0; r < 3; ++r) {
        Node* ring = add_box(*b.skirt, {widths[r], 0.22f, widths[r]},
                             {0.0f, 0.12f + 0.22f * static_cast<float>(r), 0.0f}, SKIRT, 0.9f,
                             false, SKIRT_ALPHA);
        ring->rotation.y = 0.4f * static_cast<float>(r);
    }
    add_box(m, {0.12f, 0.8f, 0.12f}, {0.0f, 0.8f, 0.0f}, CORE, 0.3f, false);
    add_box(m, glm::vec3(0.46f), {0.0f, 1.38f, 0.0f}, HEAD, 0.2f, false);
    add_box(m, {0.4f, 0.08f, 0.04f}, {0.0f, 1.47f, -0.245f}, BROW, 2.2f, false);
    for (float side : {-0.1f, 0.1f})
        add_box(m, {0.08f, 0.07f, 0.03f}, {side, 1.37f, -0.24f}, EYES, 1.6f, false);
    m.position = home;
    _gusts.push_back(b);
}

void Breezes::update(float dt, glm::vec3 ppos, Particles& fx, const EventFn& on_event) {
    for (Record& b : _gusts) {
        b.skirt->rotation.y += SKIRT_SPIN * dt;
        b.phase += HOP_RATE * dt;
        // Placing comes before the distance test, so the gust is judged from where the breeze is
        // drawn this frame.
        _place(b, ppos);
        b.cd = std::max(0.0f, b.cd - dt);
        // Wind harms nobody: it lifts a creative player just the same.
        if (glm::distance(ppos, b.drawn) >= GUST_REACH || b.cd > 0.0f) continue;
        b.cd = GUST_PERIOD;
        fx.spawn(b.drawn + glm::vec3(0.0f, 0.8f, 0.0f), GUST, 14);
        // Runs inside the loop over _gusts, so the handler must not add or remove breezes.
        on_event("breeze_gust", 0);
    }
}

void Breezes::_place(Record& b, glm::vec3 ppos) {
    // The circle runs on half the phase: one lap takes 4π, while the absolute sine touches down
    // every π, giving four hops a lap. At HOP_RATE 3.8 a hop lasts about 0.83 s and a lap about
    // 3.3 s.
    b.drawn = b.pos + glm::vec3(HOP_RADIUS * std::sin(b.phase / 2.0f),
                                HOP_HEIGHT * std::abs(std::sin(b.phase)),
                                HOP_RADIUS * std::cos(b.phase / 2.0f));
    b.node->position = b.drawn;
    b.node->rotation.y = yaw_toward(ppos.x - b.drawn.x, ppos.z - b.drawn.z);
}

bool Breezes::hurt(int i, int damage) {
    if (i < 0 || i >= size()) return false;
    Record& b = _gusts[static_cast<std::size_t>(i)];
    b.hp -= damage;
    if (b.hp > 0) return false;
    // `b` is a reference into the vector, so its node is removed before the erase shifts later
    // records down one index.
    _group->remove_child(b.node);
    _gusts.erase(_gusts.begin() + i);
    return true;
}
