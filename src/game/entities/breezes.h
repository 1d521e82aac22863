#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Particles;
class Rng;

// The trial chamber's guards: whirling wind spirits that hop round a home point and blast a
// player who comes close up into the air, no harm done. Each beaten one gives a trial key, and
// the chamber has all three back whenever the overworld is built.
class Breezes {
  public:
    static constexpr int START_HP = 5;
    static constexpr float REACH = 5.2f;  // of the player's melee against one, at its home point
    static constexpr float GUST_REACH = 3.6f;
    static constexpr float GUST_PERIOD = 2.6f;
    static constexpr float HOP_RADIUS = 1.2f, HOP_HEIGHT = 1.15f;

    using EventFn = std::function<void(const std::string& name, int data)>;

    struct Record {
        Node* node = nullptr;
        Node* skirt = nullptr;  // the spinning whirl it stands on
        glm::vec3 pos{0.0f};    // its home point; hits aim here, not where it is drawn
        glm::vec3 drawn{0.0f};  // where it hops right now
        int hp = START_HP;
        float cd = 2.2f;  // until it may gust
        float phase = 0.0f;
    };

    Breezes(Node& root, Rng& rng);

    // A breeze hopping round the home point `home`.
    void add(glm::vec3 home);
    // Once a frame: hop, whirl and gust a player close to where it is drawn ("breeze_gust").
    void update(float dt, glm::vec3 ppos, Particles& fx, const EventFn& on_event);
    // Takes `damage` from breeze `i`; true when that beat it (it is gone at once).
    bool hurt(int i, int damage);
    void clear();

    int size() const { return static_cast<int>(_gusts.size()); }
    const std::vector<Record>& records() const { return _gusts; }

  private:
    void _place(Record& b, glm::vec3 ppos);

    Node* _group;
    Rng& _rng;
    std::vector<Record> _gusts;
};
