#pragma once
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;

// HIM's lightning bolts: a glowing zigzag that thins out and is gone in 0.42 s. The damage of a
// strike is the entity manager's (it knows the creatures).
class Lightning {
  public:
    static constexpr float BOLT_LIFE = 0.42f;
    static constexpr float STRIKE_RADIUS = 5.2f;

    struct Bolt {
        Node* node = nullptr;
        float life = BOLT_LIFE;
    };

    explicit Lightning(Node& root);

    void spawn(glm::vec3 at, Particles& fx);
    void update(float dt);
    void clear();

    const std::vector<Bolt>& bolts() const { return _bolts; }

  private:
    Node* _group;
    std::vector<Bolt> _bolts;
};
