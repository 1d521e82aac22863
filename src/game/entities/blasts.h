#pragma once
#include <vector>

#include <glm/vec3.hpp>

class Node;

// How an explosion looks: a flash that swells out and fades within a quarter second, lighting
// what stands round it, then a cloud of smoke puffs as wide as the crater, drifting up and out
// and thinning away. Only a picture: the blast's cells, sound and shake are its owner's.
class Blasts {
  public:
    static constexpr float FLASH_TIME = 0.25f;
    static constexpr float SMOKE_TIME = 1.6f;
    static constexpr int PUFFS = 26;

    explicit Blasts(Node& root);

    // A blast whose crater reaches `radius` cells from `centre`.
    void spawn(glm::vec3 centre, float radius);
    void update(float dt);
    void clear();

    int flashes() const;
    int puffs() const { return static_cast<int>(_puffs.size()); }
    // How far the cloud's puffs reach from the blast they came from, at the farthest.
    float cloud_reach() const;

  private:
    struct Flash {
        Node* node = nullptr;  // the glowing ball, with the light as its child
        float age = 0.0f, radius = 1.0f;
    };
    struct Puff {
        Node* node = nullptr;
        glm::vec3 centre{0.0f}, vel{0.0f};
        float age = 0.0f, size = 1.0f;
    };

    Node* _group;
    std::vector<Flash> _flashes;
    std::vector<Puff> _puffs;
};
