/*
 * Runs the fight from a few plain values (health, angle, cooldown, flags) that the nodes mirror.
 * The build step makes crystals and body and resets those values; until then active is false and
 * no frame touches the body. Each frame spins the crystals, moves the dragon, then spends one
 * shared cooldown on healing or on a strike, both measured from the new position. Blows only
 * change health, flags and visibility, so crystal records keep their indices until the next clear.
 */
#include "game/entities/ender_dragon.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/end_realm.h"

using namespace model_kit;

namespace {

constexpr glm::vec3 START_POS{64.5f, 24.5f, 56.5f};
constexpr float CENTRE_X = 64.5f, CENTRE_Z = 64.5f;
constexpr float TURN_RATE = 0.55f;  // a full turn in about 11.4 s
// Compared with the sine of half the angle, so the pattern spans two turns: low from about 0.72 to
// 5.57 radians, roughly 8.8 s of every 22.8 s, and high for the rest, including the whole second
// turn.
constexpr float SWOOP_WHEN = 0.35f;
constexpr float SWOOP_RADIUS = 10.5f, SWOOP_HEIGHT = 20.4f;
constexpr float HIGH_RADIUS = 15.5f, HIGH_HEIGHT = 25.8f;
constexpr float FLAP = 0.52f, FLAP_RATE = 5.2f;
constexpr float CRYSTAL_SPIN_Y = 2.4f, CRYSTAL_SPIN_X = 1.1f;
constexpr float CRYSTAL_LIFT = 0.8f;

constexpr Color MAGENTA = Color::hex(0xe040fb);
// Night-black with violet in it, light enough to stand out against the end's dark sky.
constexpr Color BLACK = Color::hex(0x3a3148);
constexpr Color RIDGE = Color::hex(0x7c4dff);
constexpr Color WING = Color::hex(0x54436e);
constexpr Color BELLY = Color::hex(0x7a6896);
constexpr Color GOLD = Color::hex(0xffd54f);
constexpr Color VIOLET = Color::hex(0xd500f9);

}  // namespace

EnderDragon::EnderDragon(Node& root) : _group(root.add_group("ender_dragon")) {}

// Records and pointers go together with the nodes they point to, and active must drop as well,
// since flying uses the body unchecked. Health, position and cooldown keep their last values until
// the next build.
void EnderDragon::clear() {
    _crystals.clear();
    _group->clear_children();
    _body = _wing_l = _wing_r = nullptr;
    active = false;
}

void EnderDragon::build() {
    clear();
    for (glm::ivec3 top : end_realm::PILLARS)
        _build_crystal(glm::vec3(top.x + 0.5f, top.y + CRYSTAL_LIFT, top.z + 0.5f));
    _build_model();
    active = true;
    hp = MAX_HP;
    pos = START_POS;
    angle = 0.0f;
    yaw = 0.0f;
    cd = START_COOLDOWN;
    _body->position = pos;
}

void EnderDragon::_build_crystal(glm::vec3 at) {
    Node* crystal = _group->add_group("end_crystal");
    crystal->position = at;
    add_box(*crystal, glm::vec3(0.95f), {0, 0, 0}, MAGENTA, 2.4f, false, 0.75f);
    add_box(*crystal, glm::vec3(0.5f), {0, 0, 0}, Color::hex(0xffffff), 3.0f, false);
    _crystals.push_back({crystal, at, true});
}

void EnderDragon::_build_model() {
    _body = _group->add_group("dragon");
    add_box(*_body, {1.6f, 1.3f, 3.2f}, {0, 0, 0}, BLACK);
    add_box(*_body, {1.2f, 0.1f, 2.8f}, {0, -0.66f, 0}, BELLY);
    add_box(*_body, {0.3f, 0.3f, 2.8f}, {0, 0.75f, 0}, RIDGE, 1.6f);
    add_box(*_body, {0.7f, 0.7f, 1.2f}, {0, 0.35f, -2.1f}, BLACK);  // neck
    add_box(*_body, {1.0f, 0.8f, 1.1f}, {0, 0.55f, -3.1f}, BLACK);  // head
    add_box(*_body, {0.5f, 0.25f, 0.6f}, {0, 0.3f, -3.8f}, BLACK);  // snout
    for (float side : {-0.3f, 0.3f})
        add_box(*_body, {0.3f, 0.2f, 0.08f}, {side, 0.7f, -3.66f}, MAGENTA, 4.0f, false);
    add_box(*_body, {0.6f, 0.5f, 2.4f}, {0, 0.1f, 2.7f}, BLACK);  // tail
    add_box(*_body, {0.36f, 0.3f, 1.4f}, {0, 0.1f, 4.5f}, BLACK);
    _wing_l = _body->add_group("wing_l");
    _wing_l->position = {-0.85f, 0.45f, -0.2f};
    // The group sits at the shoulder and the box is shifted by half its 3.4 length, so the flap
    // turns the wing about its inner edge, not its middle.
    add_box(*_wing_l, {3.4f, 0.14f, 1.9f}, {-1.7f, 0, 0}, WING);
    add_box(*_wing_l, {3.4f, 0.2f, 0.16f}, {-1.7f, 0.02f, -0.95f}, RIDGE, 0.8f);  // its bone
    _wing_r = _body->add_group("wing_r");
    _wing_r->position = {0.85f, 0.45f, -0.2f};
    add_box(*_wing_r, {3.4f, 0.14f, 1.9f}, {1.7f, 0, 0}, WING);
    add_box(*_wing_r, {3.4f, 0.2f, 0.16f}, {1.7f, 0.02f, -0.95f}, RIDGE, 0.8f);
    _body->add_child(Node::make_light(MAGENTA, 2.6f, 10.0f));
}

void EnderDragon::update(float dt, float anim_t, glm::vec3 ppos, bool survival, Particles& fx,
                         const std::function<void(int)>& on_hurt) {
    for (Crystal& c : _crystals) {
        if (!c.alive) continue;
        c.node->rotation.y += CRYSTAL_SPIN_Y * dt;
        c.node->rotation.x += CRYSTAL_SPIN_X * dt;
    }
    // Standing crystals go on spinning after the dragon falls; its flight, healing and strikes
    // stop here.
    if (!active) return;
    _fly(dt, anim_t);
    cd = std::max(0.0f, cd - dt);
    // Healing goes first and both share the one cooldown, so while crystals stand a wounded
    // dragon strikes less often.
    if (alive_crystals() > 0 && hp < MAX_HP && cd <= 0.0f) {
        cd = HEAL_PERIOD;
        // One point per period however many crystals stand: four heal no faster than one.
        hp = std::min(MAX_HP, hp + 1);
        fx.spawn(pos, MAGENTA, 10);
    }
    // The distance counts height too: feet below y 22 are out of reach of the high circle at 25.8,
    // but the swoop at 20.4 reaches down to 16.6.
    if (survival && cd <= 0.0f && glm::distance(ppos, pos) < STRIKE_REACH) {
        cd = STRIKE_PERIOD;
        fx.spawn(ppos + glm::vec3(0.0f, 1.0f, 0.0f), VIOLET, 16);
        on_hurt(1);
    }
}

void EnderDragon::_fly(float dt, float anim_t) {
    // Left to grow past a full turn: wrapping it at one turn would lose the high second turn.
    angle += TURN_RATE * dt;
    // It jumps between the two circles at once when the phase changes: a swoop is a dive.
    bool swoop = std::sin(angle / 2.0f) > SWOOP_WHEN;
    float r = swoop ? SWOOP_RADIUS : HIGH_RADIUS;
    glm::vec3 next(CENTRE_X + r * std::cos(angle), swoop ? SWOOP_HEIGHT : HIGH_HEIGHT,
                   CENTRE_Z + r * std::sin(angle));
    // Needs the old position, so it comes before the move; a frame with almost no movement keeps
    // the last heading.
    if (ground_distance(next, pos) > 0.01f) yaw = yaw_toward(next.x - pos.x, next.z - pos.z);
    pos = next;
    _body->position = pos;
    _body->rotation.y = yaw;
    _wing_l->rotation.z = FLAP * std::sin(FLAP_RATE * anim_t);
    _wing_r->rotation.z = -_wing_l->rotation.z;
}

std::string EnderDragon::damage(int amount, Particles& fx) {
    if (!active) return "";
    hp -= amount;
    fx.spawn(pos, MAGENTA, 24);
    if (hp > 0) return "dragon_hit";
    // Cleared at once, so a further blow in the same frame returns "" and the fall is reported
    // once.
    active = false;
    _body->visible = false;
    fx.spawn(pos, GOLD, 42);
    fx.spawn(pos, MAGENTA, 36);
    return "dragon_dead";
}

bool EnderDragon::break_crystal(int i, Particles& fx) {
    if (i < 0 || i >= static_cast<int>(_crystals.size())) return false;
    Crystal& c = _crystals[static_cast<std::size_t>(i)];
    if (!c.alive) return false;
    c.alive = false;
    c.node->visible = false;
    fx.spawn(c.pos, MAGENTA, 32);
    return true;
}

// Walks from the last record down, so of two crystals in reach the higher index wins, not the
// nearer.
int EnderDragon::crystal_near(glm::vec3 at, float reach) const {
    for (int i = static_cast<int>(_crystals.size()) - 1; i >= 0; --i) {
        const Crystal& c = _crystals[static_cast<std::size_t>(i)];
        if (c.alive && glm::distance(at, c.pos) <= reach) return i;
    }
    return -1;
}

int EnderDragon::alive_crystals() const {
    return static_cast<int>(std::count_if(_crystals.begin(), _crystals.end(),
                                          [](const Crystal& c) { return c.alive; }));
}
