#include "game/entities/blasts.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace {

constexpr Color FLASH_COLOR = Color::hex(0xffe082);
constexpr Color LIGHT_COLOR = Color::hex(0xffb74d);
constexpr float FLASH_GLOW = 4.0f, FLASH_ALPHA = 0.85f;
constexpr float LIGHT_ENERGY = 6.0f, LIGHT_REACH = 4.0f;  // the light's range per crater cell
constexpr Color SMOKE[] = {Color::hex(0x6d6d6d), Color::hex(0x575757), Color::hex(0x8a8a8a)};
constexpr float SMOKE_ALPHA = 0.8f;
constexpr float DRIFT_OUT = 1.1f, DRIFT_UP = 0.9f;  // cells a second, at the start
constexpr float SMOKE_GROWTH = 0.7f;                // how much bigger a puff is when it fades
constexpr float GOLDEN_ANGLE = 2.39996323f;

}  // namespace

Blasts::Blasts(Node& root) : _group(root.add_group("blasts")) {}

void Blasts::spawn(glm::vec3 centre, float radius) {
    Node* ball = _group->add_child(
        Node::make_box(glm::vec3(1.0f), FLASH_COLOR, FLASH_GLOW, FLASH_ALPHA, false));
    ball->position = centre;
    ball->add_child(Node::make_light(LIGHT_COLOR, LIGHT_ENERGY, LIGHT_REACH * radius));
    _flashes.push_back({ball, 0.0f, radius});
    // The puffs sit on a sphere as wide as the crater, spread evenly by the golden angle (the
    // same cloud every time), the upper half a little more than the lower.
    for (int i = 0; i < PUFFS; ++i) {
        float up = 1.0f - 1.6f * (static_cast<float>(i) + 0.5f) / PUFFS;  // 1 … −0.6
        float around = std::sqrt(std::max(0.0f, 1.0f - up * up));
        float turn = GOLDEN_ANGLE * static_cast<float>(i);
        glm::vec3 dir(around * std::cos(turn), up, around * std::sin(turn));
        float out = radius * (0.45f + 0.45f * static_cast<float>(i % 3) / 2.0f);
        float size = 0.55f + 0.2f * radius * static_cast<float>((i * 7) % 5) / 4.0f;
        Node* puff = _group->add_child(
            Node::make_box(glm::vec3(size), SMOKE[i % 3], 0.0f, SMOKE_ALPHA, false));
        puff->position = centre + dir * out;
        _puffs.push_back(
            {puff, centre, dir * DRIFT_OUT + glm::vec3(0.0f, DRIFT_UP, 0.0f), 0.0f, size});
    }
}

void Blasts::update(float dt) {
    for (Flash& f : _flashes) {
        f.age += dt;
        float t = std::min(f.age / FLASH_TIME, 1.0f);
        // Swells from under half the crater to its width while it fades.
        f.node->scale = glm::vec3(2.0f * f.radius * (0.4f + 0.6f * t));
        f.node->box()->material->albedo.a = FLASH_ALPHA * (1.0f - t);
        f.node->children().front()->light()->energy = LIGHT_ENERGY * (1.0f - t) * (1.0f - t);
    }
    for (Puff& p : _puffs) {
        p.age += dt;
        float t = std::min(p.age / SMOKE_TIME, 1.0f);
        p.node->position += p.vel * (dt * (1.0f - 0.7f * t));  // slowing as it spreads
        p.node->scale = glm::vec3(p.size * (1.0f + SMOKE_GROWTH * t));
        p.node->rotation.y += 0.6f * dt;
        p.node->box()->material->albedo.a = SMOKE_ALPHA * (1.0f - t * t);  // thick, then thinning
    }
    auto gone = [this](auto& list, float life) {
        std::erase_if(list, [&](auto& item) {
            if (item.age < life) return false;
            _group->remove_child(item.node);
            return true;
        });
    };
    gone(_flashes, FLASH_TIME);
    gone(_puffs, SMOKE_TIME);
}

void Blasts::clear() {
    _flashes.clear();
    _puffs.clear();
    _group->clear_children();
}

int Blasts::flashes() const {
    return static_cast<int>(_flashes.size());
}

float Blasts::cloud_reach() const {
    float reach = 0.0f;
    for (const Puff& p : _puffs) reach = std::max(reach, glm::length(p.node->position - p.centre));
    return reach;
}
