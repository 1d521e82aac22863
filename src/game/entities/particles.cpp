/*
 * Throws short-lived cubes into the scene and moves them until they expire. Each cube is a scene
 * node plus a record in `_live`, and the two are created and removed together. New records join at
 * the back while expiry and the cap take from the front, which keeps the queue in order of age.
 */
#include "game/entities/particles.h"

#include "engine/node.h"
#include "engine/rng.h"

namespace {
constexpr float GRAVITY = 10.0f;
constexpr float SPIN = 4.0f;  // radians per second about the vertical
constexpr float EMISSION = 1.4f;
}  // namespace

Particles::Particles(Node& root, Rng& rng) : _group(root.add_group("particles")), _rng(rng) {}

void Particles::spawn(glm::vec3 at, Color color, int count) {
    auto range = [this](double lo, double hi) {
        return static_cast<float>(_rng.randf_range(lo, hi));
    };
    for (int i = 0; i < count; ++i) {
        // Room is made before the push, so even one large burst cannot take the count past the
        // cap.
        if (static_cast<int>(_live.size()) >= MAX_PARTICLES) _drop_oldest();
        float edge = range(0.09, 0.16);
        Node* node =
            _group->add_child(Node::make_box(glm::vec3(edge), color, EMISSION, 1.0f, false));
        node->position = at + glm::vec3(range(-0.3, 0.3), range(-0.2, 0.3), range(-0.3, 0.3));
        glm::vec3 vel(range(-3.2, 3.2), range(1.6, 4.4), range(-3.2, 3.2));
        _live.push_back({node, vel, LIFE});
    }
}

void Particles::update(float dt) {
    for (Particle& p : _live) p.life -= dt;
    // All share one life, so the expired ones are the oldest, at the front.
    while (!_live.empty() && _live.front().life <= 0.0f) _drop_oldest();
    for (Particle& p : _live) {
        // Velocity changes before position, so a cube's first step already includes gravity.
        p.vel.y -= GRAVITY * dt;
        p.node->position += p.vel * dt;
        p.node->rotation.y += SPIN * dt;
    }
}

void Particles::clear() {
    _live.clear();
    _group->clear_children();
}

void Particles::_drop_oldest() {
    _group->remove_child(_live.front().node);
    _live.pop_front();
}
