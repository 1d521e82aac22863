#pragma once
#include <deque>

#include <glm/vec3.hpp>

#include "engine/color.h"

class Node;
class Rng;

// Bursts of small glowing cubes: the feedback of breaking, placing, splashing and exploding.
// Every particle lives the same 0.7 s, so the oldest is always first in line: expiry and the
// cap both take from the front.
class Particles {
  public:
    static constexpr int MAX_PARTICLES = 120;
    static constexpr float LIFE = 0.7f;

    Particles(Node& root, Rng& rng);

    // `count` new particles around `at`; past the cap the oldest make room.
    void spawn(glm::vec3 at, Color color, int count);
    void update(float dt);
    void clear();
    int count() const { return static_cast<int>(_live.size()); }

  private:
    struct Particle {
        Node* node = nullptr;
        glm::vec3 vel{0.0f};
        float life = LIFE;
    };

    void _drop_oldest();

    Node* _group;
    Rng& _rng;
    std::deque<Particle> _live;
};
