#pragma once
#include <string>

#include <glm/vec3.hpp>

class Node;

// The child's own body, seen in the two third-person views: the boy or girl in the chosen skin,
// or HIM, with the crown of six eggs and the cape of three reformed villains.
class PlayerBody {
  public:
    // The four pivots the walk and the arm swing turn.
    struct Limbs {
        Node* leg_l = nullptr;
        Node* leg_r = nullptr;
        Node* arm_l = nullptr;
        Node* arm_r = nullptr;
    };

    explicit PlayerBody(Node& root);

    // A new body, hidden until `update` shows it. Any skin but "girl" and "him" is the boy.
    void rebuild(const std::string& skin_id, bool has_crown, bool has_cape, bool him_powered);
    // Places the body at the feet and swings its limbs; hidden in first person.
    void update(glm::vec3 ppos, float pyaw, bool moving, float walk_bob, float swing_anim,
                bool visible_3p);
    void clear();

    // HIM's figure, built into `root`; the boss wears the powered form.
    static Limbs build_him_body(Node& root, bool powered);

    const std::string& skin() const { return _skin; }
    bool has_crown() const { return _crown; }
    bool has_cape() const { return _cape; }
    bool visible() const;
    const Node* node() const { return _body; }

  private:
    Limbs _build_child_body(bool girl);
    void _add_crown();
    void _add_cape();

    Node* _group;
    Node* _body = nullptr;
    Limbs _limbs;
    std::string _skin;
    bool _crown = false, _cape = false;
};
