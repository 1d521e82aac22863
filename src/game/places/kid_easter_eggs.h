#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class Node;
class Rng;
class WorldData;

// What the break button would do at an attraction: its `id` ("gacha", "nezha", "ultra", "ball",
// "hakimi", "banana", "eggy"), the button's `verb` and, for an eggy figure, its pad's `idx`.
// An empty id means none is in reach.
struct EggInteraction {
    std::string id;
    std::string verb;
    int idx = -1;
    bool empty() const { return id.empty(); }
};

// What a press did, at `pos`; `ok` false when it was refused. A gacha draw also tells the
// `card`'s text, the `count` owned after it and whether it just completed the set.
struct EggResult {
    bool ok = false;
    std::string kind;
    glm::vec3 pos{0.0f};
    std::string card;
    int count = 0;
    bool all_done = false;
};

// Seven small attractions of children's pop culture around the district (two eggy jump pads,
// the Nezha wheels, the blind-box machine, the light stick, the DJ cat, the banana cat and a
// basketball) and the six flash cards drawn from the machine. Inactive outside the overworld.
// Only the cards outlive a setup; the controller saves them and hands them back in.
class KidEasterEggs {
  public:
    static constexpr int CARD_COUNT = 6;
    static const std::array<const char*, CARD_COUNT> CARD_NAMES;
    static constexpr float GACHA_COOLDOWN = 1.1f;
    static constexpr float PAD_COOLDOWN = 1.2f;
    static constexpr float NEZHA_PRESS_COOLDOWN = 2.0f, NEZHA_STEP_COOLDOWN = 4.0f;
    static constexpr float NEW_CARD_CHANCE = 0.72f;

    using EventFn = std::function<void(const std::string& name, glm::vec3 at)>;

    // Props hang under `parent` (the scene's root); `rng` is the game's unseeded randomness.
    KidEasterEggs(Node& parent, Rng& rng);

    // A realm was entered or a world loaded: every prop goes, the cards become the first six
    // of `saved_cards` (the rest unowned), and in the overworld the props are built again from
    // the grid's surface heights with every timer at rest.
    void setup(const WorldData& w, const std::vector<bool>& saved_cards, bool show_overworld);
    bool active() const { return _active; }
    int count_cards() const;

    // The nearest attraction whose reach holds the player's feet.
    EggInteraction find_interact(glm::vec3 ppos) const;
    EggResult trigger_interact(const EggInteraction& info);
    // Animates the props and raises "eggy_jump" and "nezha_auto" when the player steps on them.
    void update_all(float dt, glm::vec3 ppos, const EventFn& on_auto_event);

    std::array<bool, CARD_COUNT> cards_collected{};  // saved with the profile

  private:
    struct Pad {
        glm::vec3 centre{0.0f}, figure{0.0f};
        Node* prop = nullptr;  // the figure, turning about its middle when it rolls
        float roll_t = 0.0f;
    };
    glm::vec3 _spot_pos(const char* id) const;
    int _draw_card();
    void _build_pads(const WorldData& w);
    void _build_nezha(const WorldData& w);
    void _build_gacha(const WorldData& w);
    void _build_light_stick(const WorldData& w);
    void _build_hakimi(const WorldData& w);
    void _build_banana(const WorldData& w);
    void _build_ball(const WorldData& w);
    void _animate_pads(float dt, glm::vec3 ppos, const EventFn& on_auto_event);
    void _animate_ball(float dt);

    Node* _root = nullptr;
    Rng& _rng;
    bool _active = false;
    float _clock = 0.0f;
    std::vector<Pad> _pads;
    float _pad_cd = 0.0f, _nezha_cd = 0.0f, _gacha_cd = 0.0f, _gacha_bounce = 0.0f;
    float _beam_t = 0.0f, _dance_t = 0.0f, _hop_t = 0.0f;
    float _ball_flight = -1.0f;  // −1 at rest, else 0..1 along the throw
    glm::vec3 _gacha_pos{0.0f}, _nezha_pos{0.0f}, _ultra_pos{0.0f}, _hakimi_pos{0.0f},
        _banana_pos{0.0f}, _ball_rest{0.0f}, _hoop{0.0f};
    Node* _gacha = nullptr;
    Node* _wheels[2] = {nullptr, nullptr};
    Node* _beam = nullptr;
    Node* _hakimi = nullptr;
    Node* _banana = nullptr;
    Node* _ball = nullptr;       // travels with its label
    Node* _ball_spin = nullptr;  // the ball itself, which spins in flight
};
