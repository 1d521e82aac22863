/*
 * Each bolt is a group of glowing boxes and a light, paired with a record of its remaining life.
 * Spawning adds both, updating shrinks the group until its time runs out, and then node and record
 * go together.
 */
#include "game/entities/lightning.h"

#include <algorithm>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"

using model_kit::add_box;

namespace {

struct Segment {
    glm::vec3 centre;
    glm::vec3 size;
};

// Neighbours overlap so the zigzag shows no gaps: the first spans heights -0.1 to 6.1 and the
// second 5.9 to 12.1.
constexpr Segment SEGMENTS[] = {
    {{0.0f, 3.0f, 0.0f}, {0.32f, 6.2f, 0.32f}},
    {{0.35f, 9.0f, -0.25f}, {0.28f, 6.2f, 0.28f}},
    {{-0.25f, 15.0f, 0.2f}, {0.24f, 6.4f, 0.24f}},
};
constexpr float SLEEVE_EXTRA = 0.36f;
constexpr float MIN_THICKNESS = 0.15f;

}  // namespace

Lightning::Lightning(Node& root) : _group(root.add_group("lightning")) {}

void Lightning::spawn(glm::vec3 at, Particles& fx) {
    Node* bolt = _group->add_group("bolt");
    bolt->position = at;
    for (const Segment& s : SEGMENTS) {
        add_box(*bolt, s.size, s.centre, Color::hex(0xffffff), 4.2f, false, 0.95f);
        glm::vec3 sleeve = s.size + glm::vec3(SLEEVE_EXTRA, 0.0f, SLEEVE_EXTRA);
        add_box(*bolt, sleeve, s.centre, Color::hex(0xb388ff), 2.4f, false, 0.42f);
    }
    Node* light = bolt->add_child(Node::make_light(Color::hex(0xe1f5fe), 4.5f, 12.0f));
    light->position = glm::vec3(0.0f, 2.5f, 0.0f);
    _bolts.push_back({bolt, BOLT_LIFE});
    fx.spawn(at + glm::vec3(0.0f, 0.6f, 0.0f), Color::hex(0xffffff), 22);
    fx.spawn(at + glm::vec3(0.0f, 0.8f, 0.0f), Color::hex(0xffd54f), 16);
    fx.spawn(at + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0xb388ff), 14);
}

void Lightning::update(float dt) {
    for (Bolt& b : _bolts) {
        b.life -= dt;
        if (b.life <= 0.0f) {
            _group->remove_child(b.node);
            b.node = nullptr;
            continue;
        }
        // Width follows the remaining life: with 0.21 s left of 0.42 it is half, and the floor of
        // 0.15 holds from 0.063 s on. Scaling x and z also draws the offset segments towards the
        // axis.
        float thin = std::max(MIN_THICKNESS, b.life / BOLT_LIFE);
        b.node->scale = glm::vec3(thin, 1.0f, thin);
    }
    // Erased after the loop, as erasing inside it would invalidate its iterators.
    std::erase_if(_bolts, [](const Bolt& b) { return b.node == nullptr; });
}

void Lightning::clear() {
    _bolts.clear();
    _group->clear_children();
}
