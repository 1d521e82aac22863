/*
 * Builds the player's figure out of boxes and animates it for views from outside. `rebuild`
 * discards the old figure, picks the child or HIM, and keeps the four limb pivots that the builder
 * returns. `update` then places the figure and turns those pivots from the walk and action values
 * it is given. Figures face -z with their feet at y = 0. `_body` and `_limbs` are set and reset
 * together, so a present body always has all four pivots.
 */
#include "game/entities/player_body.h"

#include <cmath>

#include "engine/node.h"
#include "game/entities/model_kit.h"

using model_kit::add_box;

namespace {

constexpr float PI = 3.14159265f;
constexpr float WALK_SWING = 0.62f, WALK_RATE = 1.1f, ACTION_SWING = 1.25f;
// Arms swing less than legs: at the full leg swing of 0.62 they reach about 0.5 radians.
constexpr float ARM_SHARE = 0.8f;

constexpr Color SKIN = Color::hex(0xffcc99);
constexpr Color EYE = Color::hex(0x212121);
constexpr Color EYE_SHINE = Color::hex(0xffffff);
constexpr Color CHEEK = Color::hex(0xff9e9e);
constexpr Color SMILE = Color::hex(0xc2185b);
constexpr float FACE_Z = -0.235f;  // just in front of the head's face

// The avatar's face on the head's front: two dark eyes with a light in each, pink cheeks and a
// smile whose corners turn up, under a fringe of hair.
void add_face(Node& body, Color hair) {
    for (float side : {-1.0f, 1.0f}) {
        add_box(body, {0.08f, 0.08f, 0.02f}, {0.1f * side, 1.58f, FACE_Z}, EYE)->name = "eye";
        // The eye's front lies at z = -0.245 and the shine's at -0.252, so the shine is not buried
        // in it. Both shines shift by the same -0.02 in x, as if lit from one side.
        add_box(body, {0.03f, 0.03f, 0.01f}, {0.1f * side - 0.02f, 1.6f, FACE_Z - 0.012f},
                EYE_SHINE, 0.0f, false);
        add_box(body, {0.07f, 0.04f, 0.01f}, {0.16f * side, 1.5f, FACE_Z}, CHEEK, 0.0f, false)
            ->name = "cheek";
        add_box(body, {0.03f, 0.03f, 0.01f}, {0.065f * side, 1.465f, FACE_Z}, SMILE, 0.0f, false)
            ->name = "smile";
    }
    add_box(body, {0.1f, 0.03f, 0.01f}, {0.0f, 1.44f, FACE_Z}, SMILE, 0.0f, false)->name = "smile";
    add_box(body, {0.46f, 0.07f, 0.03f}, {0.0f, 1.735f, FACE_Z}, hair, 0.0f, false)->name =
        "fringe";
}

// A limb hangs below its pivot, so turning the pivot swings it from the hip or shoulder.
Node* add_limb(Node& body, glm::vec3 pivot_at, glm::vec3 size, Color color) {
    Node* pivot = body.add_group("limb");
    pivot->position = pivot_at;
    // Centred half its length below the pivot, so the top end stays put as it turns. A 0.66 leg on
    // a hip at 0.66 reaches exactly to the ground.
    add_box(*pivot, size, {0.0f, -size.y / 2.0f, 0.0f}, color);
    return pivot;
}

}  // namespace

PlayerBody::PlayerBody(Node& root) : _group(root.add_group("player_body")) {}

void PlayerBody::clear() {
    _group->clear_children();
    // The nodes are gone with the group's children, so the pointers are reset; `update` and
    // `visible` both test `_body` first.
    _body = nullptr;
    _limbs = {};
}

bool PlayerBody::visible() const {
    return _body && _body->visible;
}

void PlayerBody::rebuild(const std::string& skin_id, bool has_crown, bool has_cape,
                         bool him_powered) {
    clear();
    // The powered form overrides the chosen skin, and `skin()` then reports "him" whatever id was
    // passed.
    _skin = him_powered ? "him" : skin_id;
    _body = _group->add_group("player");
    _body->visible = false;
    if (_skin == "him") {
        // The accessors tell what is worn on the current body, not what was passed in.
        _crown = _cape = false;  // HIM wears nothing over his own clothes
        _limbs = build_him_body(*_body, him_powered);
        return;
    }
    _crown = has_crown;
    _cape = has_cape;
    // The limbs are stored before crown and cape are added; those two hang on the body itself and
    // do not swing.
    _limbs = _build_child_body(_skin == "girl");
    if (_crown) _add_crown();
    if (_cape) _add_cape();
}

PlayerBody::Limbs PlayerBody::_build_child_body(bool girl) {
    Node& b = *_body;
    Color shirt = girl ? Color::hex(0xf8bbd0) : Color::hex(0xffffff);
    Color legs = girl ? SKIN : Color::hex(0x283593);
    Color hair = girl ? Color::hex(0x6d4c41) : Color::hex(0x212121);
    Limbs limbs;
    // Left is -x and right is +x, for arms as well. `update` relies on this to give each side its
    // own direction.
    limbs.leg_l = add_limb(b, {-0.12f, 0.66f, 0.0f}, {0.2f, 0.66f, 0.22f}, legs);
    limbs.leg_r = add_limb(b, {0.12f, 0.66f, 0.0f}, {0.2f, 0.66f, 0.22f}, legs);
    limbs.arm_l = add_limb(b, {-0.33f, 1.26f, 0.0f}, {0.18f, 0.62f, 0.2f}, shirt);
    limbs.arm_r = add_limb(b, {0.33f, 1.26f, 0.0f}, {0.18f, 0.62f, 0.2f}, shirt);
    add_box(b, {0.46f, 0.64f, 0.24f}, {0.0f, 0.98f, 0.0f}, shirt);
    add_box(b, {0.46f, 0.46f, 0.46f}, {0.0f, 1.54f, 0.0f}, SKIN);
    add_face(b, hair);
    // Spans y 1.75 to 1.85 and so overlaps the top of the head, which ends at 1.77, leaving no
    // gap.
    add_box(b, {0.5f, 0.1f, 0.5f}, {0.0f, 1.8f, 0.0f}, hair);
    if (girl) {
        add_box(b, {0.5f, 0.72f, 0.06f}, {0.0f, 1.4f, 0.26f}, hair);
        // Reaches from 0.53 to 0.75, over the joint at 0.66 where the legs meet the torso, and is
        // deeper than the legs.
        add_box(b, {0.5f, 0.22f, 0.3f}, {0.0f, 0.64f, 0.0f}, Color::hex(0x4fc3f7));  // skirt
        add_box(b, {0.14f, 0.1f, 0.1f}, {0.24f, 1.76f, 0.0f}, Color::hex(0xff4081), 1.2f);
    } else {
        add_box(b, {0.5f, 0.46f, 0.06f}, {0.0f, 1.54f, 0.26f}, hair);
        add_box(b, {0.07f, 0.34f, 0.02f}, {0.0f, 1.02f, -0.13f}, Color::hex(0x283593));  // tie
        add_box(b, {0.12f, 0.12f, 0.02f}, {0.0f, 1.1f, 0.13f}, Color::hex(0x66bb6a), 0.8f);
    }
    return limbs;
}

void PlayerBody::_add_crown() {
    // The band starts at 1.81, sunk a little into the hair, and ends at 1.91, which is where the
    // three points begin.
    add_box(*_body, {0.5f, 0.1f, 0.5f}, {0.0f, 1.86f, 0.0f}, Color::hex(0xffd54f), 2.0f);
    for (float x : {-0.12f, 0.0f, 0.12f})
        add_box(*_body, {0.07f, 0.14f, 0.05f}, {x, 1.98f, -0.23f}, Color::hex(0xffab00), 2.2f);
}

void PlayerBody::_add_cape() {
    // Set behind the torso, whose back is at z = 0.12.
    Node* cape =
        add_box(*_body, {0.44f, 0.68f, 0.05f}, {0.0f, 0.94f, 0.16f}, Color::hex(0xe53935), 0.4f);
    cape->rotation.x = 0.18f;  // leaning back off the shoulders
}

// Static, so it can dress any node and touches no member. The returned pivots are children of
// `root` and are of use only while it exists; animating them is up to the caller.
PlayerBody::Limbs PlayerBody::build_him_body(Node& root, bool powered) {
    constexpr Color TAN = Color::hex(0xc69c6d), SHIRT = Color::hex(0x00a8a8);
    constexpr Color TROUSERS = Color::hex(0x3434a8), SHOES = Color::hex(0x616161);
    constexpr Color HAIR = Color::hex(0x3e2723);
    Limbs limbs;
    limbs.leg_l = add_limb(root, {-0.11f, 0.66f, 0.0f}, {0.2f, 0.66f, 0.22f}, TROUSERS);
    limbs.leg_r = add_limb(root, {0.11f, 0.66f, 0.0f}, {0.2f, 0.66f, 0.22f}, TROUSERS);
    // Shoes are added to the pivots, not to the root, so they swing with the legs. Each is a
    // little wider and deeper than the leg and ends level with the sole at -0.66.
    for (Node* leg : {limbs.leg_l, limbs.leg_r})
        add_box(*leg, {0.21f, 0.12f, 0.24f}, {0.0f, -0.6f, 0.0f}, SHOES);
    limbs.arm_l = add_limb(root, {-0.33f, 1.26f, 0.0f}, {0.18f, 0.62f, 0.2f}, TAN);
    limbs.arm_r = add_limb(root, {0.33f, 1.26f, 0.0f}, {0.18f, 0.62f, 0.2f}, TAN);
    for (Node* arm : {limbs.arm_l, limbs.arm_r})
        add_box(*arm, {0.2f, 0.22f, 0.22f}, {0.0f, -0.1f, 0.0f}, SHIRT);  // short sleeve
    add_box(root, {0.46f, 0.64f, 0.24f}, {0.0f, 0.98f, 0.0f}, SHIRT);
    add_box(root, {0.46f, 0.46f, 0.46f}, {0.0f, 1.54f, 0.0f}, TAN);
    add_box(root, {0.5f, 0.1f, 0.5f}, {0.0f, 1.8f, 0.0f}, HAIR);
    add_box(root, {0.5f, 0.3f, 0.06f}, {0.0f, 1.62f, 0.26f}, HAIR);
    // Side hair starts at x = 0.23 either way, exactly where the head ends, so it lies on the
    // outside.
    add_box(root, {0.04f, 0.2f, 0.48f}, {-0.25f, 1.66f, 0.0f}, HAIR);
    add_box(root, {0.04f, 0.2f, 0.48f}, {0.25f, 1.66f, 0.0f}, HAIR);
    add_box(root, {0.08f, 0.08f, 0.04f}, {0.0f, 1.5f, -0.25f}, Color::hex(0xa97c50));  // nose
    add_box(root, {0.16f, 0.04f, 0.02f}, {0.0f, 1.4f, -0.235f}, Color::hex(0x5d4037));
    add_box(root, {0.3f, 0.08f, 0.02f}, {0.0f, 1.34f, -0.235f}, HAIR);  // beard
    float glow = powered ? 4.2f : 3.4f;
    // The eyes glow in both forms, only more strongly when powered.
    add_box(root, {0.1f, 0.06f, 0.02f}, {-0.1f, 1.58f, -0.235f}, Color::hex(0xffffff), glow);
    add_box(root, {0.1f, 0.06f, 0.02f}, {0.1f, 1.58f, -0.235f}, Color::hex(0xffffff), glow);
    if (powered) {
        Node* light = root.add_child(Node::make_light(Color::hex(0xe8f8ff), 1.4f, 5.5f));
        // Held at eye height in front of the face; as a child of `root` it travels with the
        // figure.
        light->position = glm::vec3(0.0f, 1.55f, -0.35f);
    }
    return limbs;
}

void PlayerBody::update(glm::vec3 ppos, float pyaw, bool moving, float walk_bob, float swing_anim,
                        bool visible_3p) {
    if (!_body) return;
    _body->visible = visible_3p;
    // A hidden body keeps its old pose, which is replaced in the same call that shows it again.
    if (!visible_3p) return;
    _body->position = ppos;
    _body->rotation.y = pyaw;
    float s = moving ? WALK_SWING * std::sin(WALK_RATE * walk_bob) : 0.0f;
    // Half a sine wave: for `swing_anim` from 0 to 1 it starts at 0, peaks at 1.25 halfway and
    // returns to 0, so the arm begins and ends at rest.
    float a = ACTION_SWING * std::sin(PI * swing_anim);
    _limbs.leg_l->rotation.x = s;
    _limbs.leg_r->rotation.x = -s;
    // Each arm goes against the leg on its own side. Only the right arm adds the action swing, on
    // top of its walking swing.
    _limbs.arm_l->rotation.x = -ARM_SHARE * s;
    _limbs.arm_r->rotation.x = ARM_SHARE * s - a;
}
