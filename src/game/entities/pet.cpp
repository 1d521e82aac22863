/*
 * Keeps one box-built companion near the player and runs the egg that turns it into a dragon.
 * `rebuild` settles the type and makes the model; after that `follow` moves `pos`, `yaw` and
 * `phase` by walking or flying, and `_place_model` copies them to the node. The model and the egg
 * hang under the same group but come and go separately. `dragon_hatched` ties them together: it
 * hides the egg and lets `rebuild` accept the dragon.
 */
#include "game/entities/pet.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using namespace model_kit;

namespace {

constexpr float STEP_SPEED = 4.6f;
constexpr float FOLLOW_FROM = 2.1f;
constexpr float MAX_STEP_UP = 1.2f;
constexpr float HOP_RATE = 10.0f;
constexpr float RABBIT_HOP = 0.14f, OTHER_HOP = 0.04f;
constexpr float DRAGON_CHASE = 3.8f;
constexpr glm::vec3 SHOULDER{1.3f, 1.5f, 1.1f};
constexpr glm::vec3 BESIDE{1.2f, 0.0f, 1.2f};
constexpr float EGG_SPIN = 1.1f;

struct GroundPetLook {
    const char* type;
    Color body, head, legs;
    glm::vec3 body_size;
};

// A new row also needs its own branch in `_build_ground_pet`: whatever is neither dog nor cat
// there gets the rabbit's long pink ears and no tail.
constexpr GroundPetLook GROUND_PETS[] = {
    {"dog", Color::hex(0xd2a56c), Color::hex(0xe6c18f), Color::hex(0x6d4c41), {0.4f, 0.34f, 0.66f}},
    {"cat", Color::hex(0xff9800), Color::hex(0xffe0b2), Color::hex(0x6d4c41), {0.34f, 0.3f, 0.6f}},
    {"rabbit",
     Color::hex(0xffffff),
     Color::hex(0xfafafa),
     Color::hex(0xbdbdbd),
     {0.3f, 0.28f, 0.4f}},
};

const GroundPetLook* ground_look(const std::string& type) {
    for (const GroundPetLook& look : GROUND_PETS)
        if (type == look.type) return &look;
    return nullptr;
}

}  // namespace

Pet::Pet(Node& root) : _group(root.add_group("pet")) {}

void Pet::clear() {
    // Both pointers refer to children of this group, so they are dropped with it; `follow` and
    // `spin_star_egg` then do nothing. The type and the hatched flag stay as they were.
    _group->clear_children();
    _model = nullptr;
    _star_egg = nullptr;
}

void Pet::rebuild(const std::string& p_type, bool vis, bool hatched, glm::vec3 at) {
    dragon_hatched = hatched;
    // Any id but the three ground pets is the dragon, which needs the egg hatched first.
    if (ground_look(p_type))
        type = p_type;
    else
        type = hatched ? "dragon" : "dog";
    shown = vis;
    // Only the model is removed, since the group also holds the star egg.
    if (_model) _group->remove_child(_model);
    _model = nullptr;
    if (_star_egg) _star_egg->visible = !dragon_hatched;
    // A hidden pet keeps its former `pos`; `at` counts only when a model is built.
    if (!shown) return;
    pos = at;
    _model = _group->add_group("pet_" + type);
    if (type == "dragon")
        _build_dragon();
    else
        _build_ground_pet();
    _place_model();
}

void Pet::_build_ground_pet() {
    // The lookup cannot be null here: `rebuild` leaves either a type found in the table or "dog"
    // before it calls this.
    const GroundPetLook& look = *ground_look(type);
    Node& m = *_model;
    glm::vec3 body = look.body_size;
    float belly = type == "rabbit" ? 0.14f : 0.18f;
    // Leg height plus half the body puts the feet at y = 0. For the dog that is 0.18 + 0.17 =
    // 0.35, with legs filling 0 to 0.18 beneath. The head sits towards -z, the model's front.
    float body_y = belly + body.y / 2.0f;
    add_box(m, body, {0.0f, body_y, 0.0f}, look.body);
    float head = type == "rabbit" ? 0.26f : 0.3f;
    glm::vec3 head_at{0.0f, body_y + body.y * 0.45f, -body.z / 2.0f - head * 0.3f};
    add_box(m, glm::vec3(head), head_at, look.head);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            add_box(m, {0.09f, belly, 0.09f},
                    {x * body.x * 0.32f, belly / 2.0f, z * body.z * 0.34f}, look.legs);
    float ear_top = head_at.y + head / 2.0f;
    if (type == "dog") {
        add_box(m, {0.32f, 0.06f, 0.08f}, head_at + glm::vec3(0, -head / 2.0f, head / 2.0f),
                Color::hex(0xe53935));  // collar
        for (float x : {-0.11f, 0.11f})
            add_box(m, {0.08f, 0.14f, 0.06f}, {x, ear_top, head_at.z}, Color::hex(0x8d6e63));
        Node* tail = add_box(m, {0.06f, 0.06f, 0.24f},
                             {0.0f, body_y + 0.12f, body.z / 2.0f + 0.08f}, look.body);
        tail->rotation.x = 0.6f;  // wagging up
    } else if (type == "cat") {
        for (float x : {-0.1f, 0.1f})
            add_box(m, {0.07f, 0.08f, 0.05f}, {x, ear_top + 0.02f, head_at.z}, look.body);
        add_box(m, {0.06f, 0.32f, 0.06f}, {0.0f, body_y + 0.24f, body.z / 2.0f}, look.body);
    } else {
        for (float x : {-0.06f, 0.06f})
            add_box(m, {0.06f, 0.24f, 0.05f}, {x, ear_top + 0.11f, head_at.z},
                    Color::hex(0xf8bbd0));
    }
}

void Pet::_build_dragon() {
    Node& m = *_model;
    constexpr Color SKY = Color::hex(0x4fc3f7), GOLD = Color::hex(0xffd54f);
    // The body is centred on the origin, unlike the ground pets, whose origin is at the feet: a
    // dragon's `pos` is a point in the air.
    add_box(m, {0.36f, 0.3f, 0.62f}, {0.0f, 0.0f, 0.0f}, SKY, 1.2f, false);
    add_box(m, {0.3f, 0.28f, 0.3f}, {0.0f, 0.12f, -0.42f}, SKY, 1.5f, false);
    add_box(m, {0.08f, 0.12f, 0.3f}, {0.0f, 0.3f, -0.3f}, GOLD, 1.6f, false);  // crest
    for (float x : {-0.42f, 0.42f}) {
        Node* wing =
            add_box(m, {0.5f, 0.04f, 0.3f}, {x, 0.1f, 0.0f}, Color::hex(0x81d4fa), 1.4f, false);
        wing->rotation.z = x < 0 ? 0.25f : -0.25f;
    }
    m.add_child(Node::make_light(Color::hex(0x81d4fa), 1.4f, 5.5f));
}

void Pet::_place_model() {
    float hop = type == "rabbit" ? RABBIT_HOP : OTHER_HOP;
    // The absolute sine turns each half wave into one hop. The lift goes to the node only, so
    // `pos.y` stays at ground height for the step test in `_follow_on_ground`.
    float lift = type == "dragon" ? 0.0f : std::abs(std::sin(phase)) * hop;
    _model->position = pos + glm::vec3(0.0f, lift, 0.0f);
    _model->rotation.y = yaw;
}

void Pet::follow(float dt, glm::vec3 ppos, float anim_t, const WorldData& w) {
    if (!_model || !shown) return;
    if (type == "dragon")
        _follow_flying(dt, ppos, anim_t);
    else
        _follow_on_ground(dt, ppos, w);
    _place_model();
}

void Pet::_follow_flying(float dt, glm::vec3 ppos, float anim_t) {
    glm::vec3 target = ppos + SHOULDER;
    target.y += 0.22f * std::sin(3.6f * anim_t);
    // Covers a share of the remaining gap each frame, so it slows as it nears: at dt = 0.05 the
    // share is 0.19. The cap at 1 keeps a long frame from overshooting the target.
    pos += (target - pos) * std::min(1.0f, DRAGON_CHASE * dt);
    // Almost directly above or below the player the direction is unsteady, so the old heading is
    // kept.
    if (ground_distance(ppos, pos) > 0.2f) yaw = yaw_toward(ppos.x - pos.x, ppos.z - pos.z);
}

void Pet::_follow_on_ground(float dt, glm::vec3 ppos, const WorldData& w) {
    float dx = ppos.x - pos.x, dz = ppos.z - pos.z;
    float d = std::hypot(dx, dz);
    if (d > TELEPORT_DISTANCE) {
        pos = glm::vec3(ppos.x + BESIDE.x, ground_at(w, ppos.x, ppos.y, ppos.z), ppos.z + BESIDE.z);
        return;
    }
    if (d <= FOLLOW_FROM) return;
    yaw = yaw_toward(dx, dz);
    // Past the check above, d exceeds 2.1, so the step is positive and the division by d below is
    // sound. The first term stops a long frame from running into the player: with d = 2.2 and dt =
    // 0.1 it moves 0.4, not 0.46, and ends 1.8 away.
    float step = std::min(d - STOP_DISTANCE, STEP_SPEED * dt);
    float nx = pos.x + dx / d * step, nz = pos.z + dz / d * step;
    float ground = ground_at(w, nx, pos.y, nz);
    // A step higher than a block and a bit is a wall: the pet waits for the player to come back.
    if (std::abs(ground - pos.y) > MAX_STEP_UP) return;
    pos = glm::vec3(nx, ground, nz);
    // Advances only on a step actually taken, so a waiting pet does not hop on the spot.
    phase += HOP_RATE * dt;
}

float Pet::ground_at(const WorldData& w, float x, float y, float z) {
    Ground g = ground_below(w, x, y, z);
    // Air as the id means that the search down found no ground.
    return g.id == Blocks::AIR ? surface_at(w, x, z) : g.y;
}

void Pet::build_star_egg(const WorldData& w) {
    float ground = surface_at(w, 20.5f, 103.5f);
    star_egg_pos = glm::vec3(20.5f, ground, 103.5f);
    // Each call adds another egg group, so `clear` has to come before a second build.
    _star_egg = _group->add_group("star_egg");
    _star_egg->position = star_egg_pos;
    add_box(*_star_egg, {0.9f, 0.14f, 0.9f}, {0.0f, 0.07f, 0.0f}, Color::hex(0x8d6e63), 0.0f,
            false);
    add_box(*_star_egg, {0.44f, 0.58f, 0.44f}, {0.0f, 0.43f, 0.0f}, Color::hex(0xfff176), 2.6f,
            false);
    _star_egg->add_child(Node::make_label("✨ 爸爸的星星蛋（走近点孵）", {0.0f, 1.25f, 0.0f}, 180.0f,
                                          Color::hex(0xfff59d), 48));
    // `rebuild` applies the same rule to an existing egg, so the two may be called in either
    // order.
    _star_egg->visible = !dragon_hatched;
}

bool Pet::star_egg_shown() const {
    return _star_egg && _star_egg->visible;
}

void Pet::spin_star_egg(float dt) {
    if (star_egg_shown()) _star_egg->rotation.y += EGG_SPIN * dt;
}

bool Pet::can_hatch_star_egg(glm::vec3 ppos) const {
    return !dragon_hatched && _star_egg && glm::distance(ppos, star_egg_pos) < HATCH_REACH;
}

bool Pet::hatch_star_egg(glm::vec3 ppos, Particles& fx) {
    if (!can_hatch_star_egg(ppos)) return false;
    // From here `can_hatch_star_egg` refuses, so an egg hatches once.
    dragon_hatched = true;
    _star_egg->visible = false;
    fx.spawn(star_egg_pos + glm::vec3(0, 0.6f, 0), Color::hex(0xffd54f), 32);
    fx.spawn(star_egg_pos + glm::vec3(0, 0.8f, 0), Color::hex(0x4fc3f7), 24);
    // The hatched argument must be true, or `rebuild` would turn "dragon" into the dog. The spot
    // is close to the flying target, so the dragon starts near its place by the shoulder.
    rebuild("dragon", true, true, ppos + glm::vec3(1.2f));
    return true;
}
