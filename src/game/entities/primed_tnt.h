#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/entities/blasts.h"

class Node;
class Particles;
class WorldData;

// Lit TNT: a flashing cube that hops, settles and blows a ball of cells away when its fuse
// runs out. TNT caught in the ball is lit in turn with a short fuse, so a row goes off one
// after another.
class PrimedTnt {
  public:
    static constexpr float DEFAULT_FUSE = 2.5f;
    static constexpr float CHAIN_FUSE = 0.55f;

    struct Record {
        Node* node = nullptr;  // null once it has gone off, until the list is swept
        glm::vec3 pos{0.0f};
        float vy = 0.0f;
        float fuse = DEFAULT_FUSE;
        float tick = 0.0f;
    };

    PrimedTnt(Node& root, WorldData*& world, Particles& fx);

    // Lights the TNT block in the cell: the block goes (recorded) and a primed cube takes its
    // place. False when the cell holds no TNT.
    bool ignite(int x, int y, int z, float fuse = DEFAULT_FUSE);
    // TNT lit during this walk (by an explosion) starts counting from the next frame.
    void update(float dt, const std::function<void()>& on_boom);
    void clear();

    const std::vector<Record>& records() const { return _lit; }
    const Blasts& blasts() const { return _blasts; }

  private:
    void _explode(int cx, int cy, int cz, const std::function<void()>& on_boom);
    void _flash(Record& r);

    Node* _group;
    WorldData*& _world;
    Particles& _fx;
    Blasts _blasts;
    std::vector<Record> _lit;
};
