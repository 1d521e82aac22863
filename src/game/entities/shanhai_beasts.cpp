/*
 * Builds four beasts out of boxes and animates them from a clock. Each builder gets its record
 * from _add, fills in a home or a circle and keeps pointers to the parts that move. After that
 * _pose works out position, yaw and limb angles from the time and the player's position, and
 * update adds the cooldown and sparkles of the standers. FACTS holds the numbers that set the
 * kinds apart, so the shared code branches mainly on whether a beast flies. build must run before
 * update has anything to move.
 */
#include "game/entities/shanhai_beasts.h"

#include <algorithm>
#include <cmath>

#include "engine/color.h"
#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"

using namespace model_kit;

namespace {

using Kind = ShanhaiBeasts::Kind;

// The name tag over each beast, a billboard.
struct Tag {
    // The text is a literal, and the height is measured from the beast's own origin, so the tag
    // moves with it.
    const char* text;
    float height;
    unsigned rgb;
    int font_size;
};

// What each kind is called, what its tag says, and how it moves: the standers bob, watch and
// greet; the flyers circle and flap.
struct KindFacts {
    // The rows set the columns of the other group to zero: a flyer has no bob or reach, a stander
    // no turn or flap rate.
    Kind kind;
    const char* name;
    Tag tag;
    bool flies;
    float bob_height, bob_rate;  // standers
    bool bob_hops;               // a hop (|sin|) rather than a sway
    float watch_reach, greet_reach;
    int sparkles;
    unsigned sparkle_rgb;
    float sparkle_height;
    // The rates are in radians per unit of anim_t. The whale at 0.34 needs about 18.5 units for a
    // lap, the dragon at 0.56 about 11.2.
    float turn_rate, angle_offset, flap_rate;  // flyers
};

// In radians, so a wing tilts about 22 degrees either way.
constexpr float FLAP = 0.38f;
constexpr float SOAR_HEIGHT = 1.6f, SOAR_RATE = 1.4f;

// Rows must keep the order of Kind, since facts_of indexes by the enum value: Baize is 3 and reads
// the fourth row. The fox hops, rising up to 0.16 and never dipping below its home, while the
// baize sways 0.06 above and below.
constexpr KindFacts FACTS[] = {
    {Kind::Fox,
     "fox",
     {"🦊 九尾白狐", 1.35f, 0xff80ab, 34},
     false,
     0.16f,
     2.8f,
     true,
     12.0f,
     3.5f,
     16,
     0xff80ab,
     0.9f,
     0,
     0,
     0},
    {Kind::Kun,
     "kun",
     {"🐋 北溟巨鲲", 1.9f, 0x80faff, 44},
     true,
     0,
     0,
     false,
     0,
     0,
     0,
     0,
     0,
     0.34f,
     0.0f,
     3.6f},
    {Kind::Qinglong,
     "qinglong",
     {"🐉 东方应龙", 1.6f, 0x69f0ae, 42},
     true,
     0,
     0,
     false,
     0,
     0,
     0,
     0,
     0,
     0.56f,
     2.0f,
     6.2f},
    {Kind::Baize,
     "baize",
     {"🦌 瑞兽白泽", 2.2f, 0xffd54f, 36},
     false,
     0.06f,
     2.0f,
     false,
     14.0f,
     3.8f,
     18,
     0xffd54f,
     1.3f,
     0,
     0,
     0},
};

const KindFacts& facts_of(Kind kind) {
    return FACTS[static_cast<int>(kind)];
}

// Where they live.
constexpr glm::vec3 FOX_HOME{96.5f, 17.0f, 71.5f};     // on Penglai, by the pond
constexpr glm::vec3 KUN_CENTRE{64.5f, 25.5f, 114.0f};  // over the northern sea
constexpr float KUN_RADIUS = 18.0f;
constexpr glm::vec3 QINGLONG_CENTRE{64.5f, 40.5f, 80.5f};  // round the palace
constexpr float QINGLONG_RADIUS = 14.0f;
constexpr glm::vec3 BAIZE_HOME{61.5f, 16.0f, 62.5f};  // beside the stair's foot

constexpr Color WHITE = Color::hex(0xfafafa);
constexpr Color PINK = Color::hex(0xff80ab);
constexpr Color GOLD = Color::hex(0xffd54f);
constexpr Color CYAN = Color::hex(0x26c6da);
constexpr Color PALE_BELLY = Color::hex(0xe0f7fa);
constexpr Color JADE = Color::hex(0x00c853);
constexpr Color LEAF = Color::hex(0x69f0ae);
constexpr Color YELLOW = Color::hex(0xffeb3b);

constexpr float TAIL_FAN = 1.15f;                      // the outermost tails' yaw either way
// Far beyond the longest watch reach of 14, so the first pose leaves the standers unturned.
constexpr glm::vec3 NOBODY{-1000.0f, 0.0f, -1000.0f};  // no player in sight while building

// Places a leg at each corner of the rectangle. The box centre sits at half the leg's height,
// which puts the feet at y = 0, the level that base_pos stands on.
void add_legs(Node& to, float half_width, float half_length, glm::vec3 size, Color color) {
    for (float x : {-half_width, half_width})
        for (float z : {-half_length, half_length})
            add_box(to, size, {x, size.y / 2.0f, z}, color, 0.4f);
}

}  // namespace

ShanhaiBeasts::ShanhaiBeasts(Node& root) : _group(root.add_group("shanhai_beasts")) {}

const char* ShanhaiBeasts::name_of(Kind kind) {
    return facts_of(kind).name;
}

// The records point at nodes under the group, so neither may outlive the other.
void ShanhaiBeasts::clear() {
    _beasts.clear();
    _group->clear_children();
}

// Clearing first lets it be called again without doubling the beasts.
void ShanhaiBeasts::build(const WorldData& w) {
    clear();
    // The mountain's foot rises over the road where the baize waits, so it stands on the slope
    // rather than inside it.
    auto on_ground = [&](glm::vec3 home) {
        // The height written in the home constant gives way to the surface height found at its x
        // and z.
        return glm::vec3(home.x, surface_at(w, home.x, home.z), home.z);
    };
    _build_fox(on_ground(FOX_HOME));
    _build_kun(KUN_CENTRE, KUN_RADIUS);
    _build_qinglong(QINGLONG_CENTRE, QINGLONG_RADIUS);
    _build_baize(on_ground(BAIZE_HOME));
    // Posing at time zero puts every node in its place before the first update; until then they
    // would all sit at the group's origin.
    for (Beast& b : _beasts) _pose(b, 0.0f, NOBODY);
}

// Makes the record, its group and its tag. The reference points into _beasts and holds only until
// the next _add may move the vector, so each builder must finish with it before another one
// starts.
ShanhaiBeasts::Beast& ShanhaiBeasts::_add(Kind kind) {
    const Tag& tag = facts_of(kind).tag;
    Beast b;
    b.kind = kind;
    b.node = _group->add_group(facts_of(kind).name);
    b.node->add_child(Node::make_label(tag.text, {0.0f, tag.height, 0.0f}, 0.0f,
                                       Color::hex(tag.rgb), tag.font_size));
    _beasts.push_back(b);
    return _beasts.back();
}

void ShanhaiBeasts::_build_fox(glm::vec3 base) {
    Beast& b = _add(Kind::Fox);
    b.base_pos = base;
    Node& n = *b.node;
    add_box(n, {0.46f, 0.42f, 0.9f}, {0.0f, 0.52f, 0.05f}, WHITE, 0.45f);   // body
    add_box(n, {0.42f, 0.38f, 0.4f}, {0.0f, 0.82f, -0.5f}, WHITE, 0.45f);   // head
    add_box(n, {0.2f, 0.16f, 0.22f}, {0.0f, 0.74f, -0.78f}, WHITE, 0.45f);  // snout
    for (float x : {-0.13f, 0.13f}) {
        add_box(n, {0.1f, 0.16f, 0.08f}, {x, 1.08f, -0.5f}, PINK, 0.6f);           // ears
        // The head's front face is at z = -0.7 and the eyes reach to -0.725, so they show instead
        // of being buried in it.
        add_box(n, {0.08f, 0.07f, 0.03f}, {x, 0.88f, -0.71f}, PINK, 2.2f, false);  // eyes
    }
    add_legs(n, 0.15f, 0.3f, {0.12f, 0.32f, 0.12f}, WHITE);
    for (int k = 0; k < FOX_TAILS; ++k) {
        // Spreads the tails evenly over the fan: k = 0 gives -1.15, k = 4 points straight back at
        // 0, and k = 8 gives 1.15. The division needs at least two tails.
        float angle = -TAIL_FAN + 2.0f * TAIL_FAN * k / (FOX_TAILS - 1);
        Node* tail = n.add_group("tail");
        tail->position = {0.0f, 0.6f, 0.48f};
        tail->rotation = {-(0.35f + 0.15f * std::abs(angle)), angle, 0.0f};
        // The box is centred half its length behind the pivot, so the tail turns about its root;
        // the pink tip overlaps its end slightly.
        add_box(*tail, {0.13f, 0.13f, 0.72f}, {0.0f, 0.0f, 0.36f}, WHITE, 0.45f);
        add_box(*tail, {0.16f, 0.16f, 0.18f}, {0.0f, 0.0f, 0.8f}, PINK, 2.0f, false);
        b.tails[static_cast<std::size_t>(k)] = tail;
    }
}

// The origin is the middle of the body, since center is a point in the air rather than ground to
// stand on. The head lies toward -z, the direction a yaw of zero faces.
void ShanhaiBeasts::_build_kun(glm::vec3 center, float radius) {
    Beast& b = _add(Kind::Kun);
    b.center = center;
    b.radius = radius;
    Node& n = *b.node;
    add_box(n, {2.4f, 1.6f, 5.2f}, {0.0f, 0.0f, 0.0f}, CYAN, 1.2f);
    add_box(n, {2.0f, 0.3f, 4.4f}, {0.0f, -0.78f, -0.1f}, PALE_BELLY, 0.8f);  // the belly
    add_box(n, {2.0f, 1.3f, 1.2f}, {0.0f, 0.05f, -3.0f}, CYAN, 1.2f);         // the head
    for (float x : {-0.7f, 0.7f})
        add_box(n, {0.22f, 0.22f, 0.06f}, {x, 0.3f, -3.62f}, GOLD, 2.6f, false);
    // Each fin hangs in its own group at the body's side, with the box shifted outward by half its
    // width, so it beats from the edge that meets the body.
    b.wing_l = n.add_group("fin_l");
    b.wing_l->position = {-1.2f, 0.0f, -0.4f};
    add_box(*b.wing_l, {2.2f, 0.14f, 1.4f}, {-1.1f, 0.0f, 0.0f}, CYAN, 1.0f);
    b.wing_r = n.add_group("fin_r");
    b.wing_r->position = {1.2f, 0.0f, -0.4f};
    add_box(*b.wing_r, {2.2f, 0.14f, 1.4f}, {1.1f, 0.0f, 0.0f}, CYAN, 1.0f);
    add_box(n, {2.6f, 0.16f, 1.0f}, {0.0f, 0.1f, 3.0f}, CYAN, 1.0f);  // the tail fin
}

void ShanhaiBeasts::_build_qinglong(glm::vec3 center, float radius) {
    Beast& b = _add(Kind::Qinglong);
    b.center = center;
    b.radius = radius;
    Node& n = *b.node;
    add_box(n, {0.7f, 0.6f, 0.9f}, {0.0f, 0.0f, -0.9f}, JADE, 1.4f);  // the head
    for (float x : {-0.2f, 0.2f}) {
        add_box(n, {0.08f, 0.4f, 0.08f}, {x, 0.48f, -0.75f}, GOLD, 1.6f);           // horns
        add_box(n, {0.1f, 0.08f, 0.04f}, {x, 0.12f, -1.36f}, YELLOW, 2.6f, false);  // eyes
    }
    // Five segments trailing behind in a gentle wave, each thinner than the one before.
    for (int s = 0; s < 5; ++s) {
        // Thickness falls from 0.56 at s = 0 to 0.24 at s = 4. The segments are 0.9 long and 0.85
        // apart, so neighbours overlap a little and no gap opens in the straight direction.
        float thickness = 0.56f - 0.08f * s;
        glm::vec3 at{0.32f * std::sin(1.1f * s), 0.16f * std::sin(0.9f * s + 0.6f),
                     0.1f + 0.85f * s};
        add_box(n, {thickness, thickness, 0.9f}, at, s % 2 == 0 ? JADE : LEAF, 1.2f);
    }
    b.wing_l = n.add_group("wing_l");
    b.wing_l->position = {-0.55f, 0.2f, -0.6f};
    add_box(*b.wing_l, {1.3f, 0.08f, 0.7f}, {-0.65f, 0.0f, 0.0f}, LEAF, 1.2f);
    b.wing_r = n.add_group("wing_r");
    b.wing_r->position = {0.55f, 0.2f, -0.6f};
    add_box(*b.wing_r, {1.3f, 0.08f, 0.7f}, {0.65f, 0.0f, 0.0f}, LEAF, 1.2f);
}

void ShanhaiBeasts::_build_baize(glm::vec3 base) {
    Beast& b = _add(Kind::Baize);
    b.base_pos = base;
    Node& n = *b.node;
    add_box(n, {0.7f, 0.7f, 1.3f}, {0.0f, 1.0f, 0.05f}, WHITE, 0.6f);     // body
    add_box(n, {0.5f, 0.5f, 0.55f}, {0.0f, 1.55f, -0.78f}, WHITE, 0.6f);  // head
    add_box(n, {0.62f, 0.5f, 0.3f}, {0.0f, 1.42f, -0.46f}, GOLD, 1.0f);   // the mane
    for (float x : {-0.16f, 0.16f})
        add_box(n, {0.08f, 0.36f, 0.08f}, {x, 1.96f, -0.8f}, GOLD, 1.4f);  // horns
    // Legs 0.66 tall reach just into the body, whose underside is at 0.65.
    add_legs(n, 0.24f, 0.44f, {0.16f, 0.66f, 0.16f}, WHITE);
}

// Poses every beast, then lets the standers greet. The cooldown starts at zero, so the first
// approach is greeted at once, and a player who stays within reach is greeted again each
// GREET_PERIOD.
void ShanhaiBeasts::update(float dt, float anim_t, glm::vec3 ppos, Particles& fx) {
    for (Beast& b : _beasts) {
        _pose(b, anim_t, ppos);
        const KindFacts& f = facts_of(b.kind);
        if (f.flies) continue;
        b.cd = std::max(0.0f, b.cd - dt);
        // Distance is taken from the home, not the bobbing position, so the bob cannot affect the
        // reach.
        if (ground_distance(ppos, b.base_pos) < f.greet_reach && b.cd <= 0.0f) {
            b.cd = GREET_PERIOD;
            fx.spawn(b.base_pos + glm::vec3(0.0f, f.sparkle_height, 0.0f),
                     Color::hex(f.sparkle_rgb), f.sparkles);
        }
    }
}

// Position and wing angles come straight from anim_t, with nothing added up from frame to frame,
// so a skipped frame causes no drift. Only a stander's yaw carries over from earlier calls.
void ShanhaiBeasts::_pose(Beast& b, float anim_t, glm::vec3 ppos) {
    const KindFacts& f = facts_of(b.kind);
    if (f.flies) {
        float angle = anim_t * f.turn_rate + f.angle_offset;
        b.pos = glm::vec3(b.center.x + b.radius * std::cos(angle),
                          b.center.y + SOAR_HEIGHT * std::sin(SOAR_RATE * anim_t),
                          b.center.z + b.radius * std::sin(angle));
        // Motion along the circle is (-sin, cos) in x and z, and a model faces -z at yaw zero. At
        // angle 0 the beast moves toward +z and this gives a yaw of pi, a half turn.
        b.yaw = std::atan2(std::sin(angle), -std::cos(angle));  // along its circle
        b.wing_l->rotation.z = FLAP * std::sin(anim_t * f.flap_rate);
        // The wings reach out to opposite sides, so opposite angles raise and lower both together.
        b.wing_r->rotation.z = -b.wing_l->rotation.z;
    } else {
        float wave = std::sin(f.bob_rate * anim_t);
        b.pos =
            b.base_pos + glm::vec3(0.0f, f.bob_height * (f.bob_hops ? std::abs(wave) : wave), 0.0f);
        b.watching = ground_distance(ppos, b.base_pos) < f.watch_reach;
        // Once the player is out of reach the yaw is left alone, and the beast keeps looking where
        // it last turned.
        if (b.watching) b.yaw = yaw_toward(ppos.x - b.base_pos.x, ppos.z - b.base_pos.z);
    }
    // Only the fox fills in tails; for the others the pointers are null. Each tail is 0.5 radian
    // ahead of the one before, so the sway ripples across the fan, with pitch between -0.19 and
    // -0.51.
    if (b.kind == Kind::Fox)
        for (int k = 0; k < FOX_TAILS; ++k)
            b.tails[static_cast<std::size_t>(k)]->rotation.x =
                -(0.35f + 0.16f * std::sin(4.2f * anim_t + 0.5f * k));
    b.node->position = b.pos;
    b.node->rotation.y = b.yaw;
}
