/*
 * Puts animals into a realm, moves them each frame and answers pats. The spawners choose places
 * and colours and go through `create`, which builds a model of boxes under one shared group and
 * adds a record pointing at its nodes. `update` has each record except a capybara's follow the
 * player or wander, lets `_walk` try a step, and copies the result to the model in `_pose`.
 * `find_nearby` returns a herd index for `pet`, good until `clear`. Records hold plain pointers
 * into the group, so both must be emptied together.
 */
#include "game/entities/animals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using namespace model_kit;

namespace {

struct AnimalKind {
    const char* type;
    Color body, head;
    glm::vec3 size;  // width, height, length
};

// The farm animals, in the order the fields are stocked.
constexpr AnimalKind FARM[] = {
    {"sheep", Color::hex(0xf5f5f5), Color::hex(0xd7ccc8), {0.7f, 0.58f, 0.95f}},
    {"cow", Color::hex(0x5d4037), Color::hex(0x4e342e), {0.78f, 0.7f, 1.1f}},
    {"pig", Color::hex(0xf48fb1), Color::hex(0xf06292), {0.64f, 0.5f, 0.88f}},
    {"chicken", Color::hex(0xffffff), Color::hex(0xff5252), {0.38f, 0.36f, 0.46f}},
    {"rabbit", Color::hex(0xeceff1), Color::hex(0xffcdd2), {0.34f, 0.32f, 0.44f}},
};
// Kept out of `FARM` so the stocking loop never picks it; it has fixed places instead.
constexpr AnimalKind CAPYBARA = {
    "capybara", Color::hex(0x8d6e63), Color::hex(0x6d4c41), {0.72f, 0.56f, 0.98f}};
struct AetherAnimal {
    AnimalKind kind;
    float x, z;
};

// Each kind comes twice; the cloud sheep and the birds in two shades.
constexpr glm::vec3 PHYG_SIZE{0.64f, 0.5f, 0.88f}, SHEEPUFF_SIZE{0.74f, 0.62f, 0.96f},
    MOA_SIZE{0.54f, 0.72f, 0.72f};
constexpr AetherAnimal AETHER[] = {
    {{"phyg", Color::hex(0xf8bbd0), Color::hex(0xf48fb1), PHYG_SIZE}, 60.5f, 65.5f},
    {{"phyg", Color::hex(0xf8bbd0), Color::hex(0xf48fb1), PHYG_SIZE}, 83.5f, 60.5f},
    {{"sheepuff", Color::hex(0xe1f5fe), Color::hex(0xb3e5fc), SHEEPUFF_SIZE}, 68.5f, 66.5f},
    {{"sheepuff", Color::hex(0xf3e5f5), Color::hex(0xe1bee7), SHEEPUFF_SIZE}, 44.5f, 61.5f},
    {{"moa", Color::hex(0x29b6f6), Color::hex(0x0288d1), MOA_SIZE}, 64.5f, 82.5f},
    {{"moa", Color::hex(0x4fc3f7), Color::hex(0x039be5), MOA_SIZE}, 46.5f, 58.5f},
};

struct WingLook {
    const char* type;
    Color color;
};
// Matched by type name in `_add_wings`; a kind not listed here, such as the sheepuff, gets no
// wings.
constexpr WingLook WINGED[] = {
    {"phyg", Color::hex(0xffffff)},
    {"moa", Color::hex(0x81d4fa)},
};

constexpr Color RAINBOW[] = {Color::hex(0xff80ab), Color::hex(0xffd54f), Color::hex(0x40c4ff)};
constexpr Color RAINBOW_HEAD = Color::hex(0xfff59d);
constexpr glm::vec3 RAINBOW_SIZE{0.68f, 0.56f, 0.9f};

constexpr int FARM_SEED_XOR = 20903;
// The tries are capped so that a world with little natural ground ends up with fewer animals
// instead of looping forever.
constexpr int FARM_TRIES = 260, FARM_SIZE = 20;
constexpr int CAPYBARA_ROW = 45;
constexpr int CAPYBARA_COLUMNS[] = {71, 79};

constexpr float WALK_SPEED = 1.1f, FOLLOW_SPEED = 2.3f;
// A follower walks only between these distances: nearer it stands by the player, farther it stops
// but still turns to face them.
constexpr float FOLLOW_NEAR = 2.2f, FOLLOW_FAR = 14.0f;
constexpr float PERSONAL_SPACE = 0.95f;  // never steps closer than this to the player
// The largest height difference, up or down, that one step may cross.
constexpr float MAX_STEP = 1.0f;
constexpr float WALK_CHANCE = 0.55f;
// In radians, a little over a quarter turn. Repeated turns of this size soon point an animal away
// from a border or a corner.
constexpr float TURN_AT_EDGE = 1.6f;
// The swing is in radians and the rate in radians a second, so a full leg cycle takes 2π / 8,
// about 0.79 seconds of walking.
constexpr float LEG_SWING = 0.45f, LEG_RATE = 8.0f;
constexpr float EDGE_LOW = 3.0f, EDGE_HIGH = 125.0f;

// `follow` is in seconds, and 0 means that a pat starts no following. `height` is how far above
// the animal's feet the particles appear.
struct PatReply {
    const char* type;
    float follow;
    Color color;
    int count;
    float height;
    const char* text;
};

constexpr PatReply PAT_REPLIES[] = {
    {"capybara", 0.0f, Color::hex(0xffb74d), 14, 1.1f, "🍊 摸摸卡皮巴拉：情绪稳定 +1！"},
    {"phyg", 18.0f, Color::hex(0x80d8ff), 14, 1.0f, "🐷 飞天小猪扇动白翅膀开心极了，跟着你飞！"},
    {"sheepuff", 18.0f, Color::hex(0xe1f5fe), 14, 1.0f, "🐑 彩云小羊软绵绵像棉花糖一样跟着你！"},
    {"moa", 18.0f, Color::hex(0x4fc3f7), 14, 1.0f, "🐦 天境蓝鸟鸣叫一声，愿带你逛浮空岛！"},
};
constexpr PatReply ANY_PAT = {"", 18.0f, Color::hex(0xff80ab),
                              12, 1.0f,  "💕 小动物好喜欢你，跟着你走啦！"};

// The spot itself, or where its trees overhang it the nearest open ground a few steps off: an
// animal set down on a crown of leaves could never walk off it or be reached for a pat.
glm::vec3 open_ground_near(const WorldData& w, float x, float z) {
    // Rings 0 to 3 cover a square of 7 by 7 spots, 49 in all.
    constexpr int FARTHEST = 3;
    for (int ring = 0; ring <= FARTHEST; ++ring)
        for (int dz = -ring; dz <= ring; ++dz)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Skips the inside of the square, already tried by smaller rings. At ring 2, (1,
                // −1) is passed over while (2, 0) is tried, so a hit is always on the nearest
                // ring.
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                float px = x + static_cast<float>(dx), pz = z + static_cast<float>(dz);
                if (Blocks::is_natural_ground(surface_block_at(w, px, pz)))
                    return {px, surface_at(w, px, pz), pz};
            }
    // With no natural ground in reach, the animal stands on whatever tops the spot asked for.
    return {x, surface_at(w, x, z), z};
}

// The references point into constant tables, so they stay good. Farm animals have no row and get
// `ANY_PAT`.
const PatReply& reply_for(const std::string& type) {
    for (const PatReply& r : PAT_REPLIES)
        if (type == r.type) return r;
    return ANY_PAT;
}

}  // namespace

Animals::Animals(Node& root, Rng& rng) : _group(root.add_group("animals")), _rng(rng) {}

// The records go first, so none is left pointing at a removed node.
void Animals::clear() {
    _herd.clear();
    _group->clear_children();
}

// Places and facings come from `placing`, but `create` draws the first timer from the shared
// `_rng`, so the wandering that follows isn't fixed by the world's seed.
void Animals::spawn_overworld(const WorldData& w) {
    // Seeded from the world, so every world has its animals in the same places.
    Rng placing(static_cast<std::uint64_t>(w.seed_val ^ FARM_SEED_XOR));
    int stocked = 0;
    for (int t = 0; t < FARM_TRIES && stocked < FARM_SIZE; ++t) {
        // Tries fall on x from 22 to 71 and z from 24 to 61.
        int x = 22 + static_cast<int>(placing.randi() % 50);
        int z = 24 + static_cast<int>(placing.randi() % 38);
        if (!Blocks::is_natural_ground(w.get_surface_type(x, z))) continue;
        // Counts animals placed, not tries, so refused ground doesn't upset the mix: a full field
        // of 20 holds four of each kind.
        const AnimalKind& k = FARM[stocked % 5];
        glm::vec3 at(x + 0.5f, static_cast<float>(w.get_surface_y(x, z)), z + 0.5f);
        create(k.type, k.body, k.head, k.size, at, static_cast<float>(placing.randf()) * TWO_PI);
        ++stocked;
    }
    for (int x : CAPYBARA_COLUMNS) {
        glm::vec3 at(x + 0.5f, static_cast<float>(w.get_surface_y(x, CAPYBARA_ROW)),
                     CAPYBARA_ROW + 0.5f);
        // Half a turn, which points the head, built on the −z side, toward +z.
        create(CAPYBARA.type, CAPYBARA.body, CAPYBARA.head, CAPYBARA.size, at, 3.14159265f);
    }
}

void Animals::spawn_aether(const WorldData& w) {
    for (const AetherAnimal& a : AETHER) {
        glm::vec3 at = open_ground_near(w, a.x, a.z);
        create(a.kind.type, a.kind.body, a.kind.head, a.kind.size, at,
               static_cast<float>(_rng.randf()) * TWO_PI);
    }
}

void Animals::create(const std::string& type, Color body, Color head, glm::vec3 size, glm::vec3 at,
                     float yaw) {
    // The model is built with its feet at y = 0 and its head toward −z. Legs reach up to 0.38
    // while the body starts at 0.35, so they overlap slightly and no gap shows. Head and body
    // scale with `size`, but the legs are the same for every kind.
    Record a;
    a.type = type;
    a.pos = at;
    a.yaw = yaw;
    a.timer = static_cast<float>(_rng.randf_range(1.0, 3.0));
    a.node = _group->add_group(type);
    Node& m = *a.node;
    add_box(m, size, {0.0f, 0.35f + size.y / 2.0f, 0.0f}, body);
    add_box(m, {0.62f * size.x, 0.62f * size.y, 0.62f * size.x},
            {0.0f, 0.35f + 0.78f * size.y, -0.55f * size.z}, head);
    int leg = 0;
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.28f, 0.28f})
            a.legs[leg++] = add_box(m, {0.14f, 0.38f, 0.14f}, {x, 0.19f, z}, head);
    if (type == "capybara")
        add_box(m, {0.22f, 0.2f, 0.22f},
                {0.0f, 0.35f + 0.78f * size.y + 0.28f * size.y, -0.5f * size.z},
                Color::hex(0xff9800), 0.6f);
    _add_wings(m, type, size);
    _herd.push_back(a);
    // Posed at once, so the model stands at its place before the first `update`; a capybara is
    // never posed again.
    _pose(_herd.back());
}

void Animals::_add_wings(Node& m, const std::string& type, glm::vec3 size) {
    for (const WingLook& look : WINGED) {
        if (type != look.type) continue;
        for (float side : {-1.0f, 1.0f})
            add_box(m, {0.32f, 0.08f, 0.48f}, {side * 0.62f * size.x, 0.35f + 0.65f * size.y, 0.0f},
                    look.color, 0.4f, false);
    }
}

void Animals::spawn_rainbow_sheep(glm::vec3 at, const WorldData& w) {
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.1 radians, about 120 degrees, set the three at nearly even angles on a circle
        // of radius 1.6.
        float x = at.x + 1.6f * std::cos(2.1f * static_cast<float>(i));
        float z = at.z + 1.6f * std::sin(2.1f * static_cast<float>(i));
        create("sheep", RAINBOW[i], RAINBOW_HEAD, RAINBOW_SIZE, {x, surface_at(w, x, z), z},
               static_cast<float>(_rng.randf()) * TWO_PI);
    }
}

// The timer runs down during following too. A pat lasts 18 seconds and a wander choice at most
// 4.2, so the timer has run out when following ends and the animal makes a fresh choice at once.
void Animals::update(float dt, glm::vec3 ppos, const WorldData& w) {
    for (Record& a : _herd) {
        a.timer -= dt;
        if (a.follow > 0.0f) a.follow -= dt;
        if (a.type == "capybara") continue;  // the calmest creature there is
        if (a.follow > 0.0f) {
            a.yaw = yaw_toward(ppos.x - a.pos.x, ppos.z - a.pos.z);
            float d = ground_distance(ppos, a.pos);
            a.moving = d > FOLLOW_NEAR && d < FOLLOW_FAR;
        } else if (a.timer <= 0.0f) {
            // Each choice holds for 1.8 to 4.2 seconds: just over half the time a walk, turned up
            // to 1.4 radians either way, otherwise a rest.
            a.timer = static_cast<float>(_rng.randf_range(1.8, 4.2));
            a.moving = _rng.randf() < WALK_CHANCE;
            if (a.moving) a.yaw += static_cast<float>(_rng.randf_range(-1.4, 1.4));
        }
        if (a.moving) _walk(a, dt, ppos, w);
        _pose(a);
    }
}

// The step is tested where it would land, and the position changes only if every test passes. At
// 60 frames a second a follower's step is about 0.04 cells.
void Animals::_walk(Record& a, float dt, glm::vec3 ppos, const WorldData& w) {
    float speed = a.follow > 0.0f ? FOLLOW_SPEED : WALK_SPEED;
    glm::vec3 next = a.pos + forward_of(a.yaw) * speed * dt;
    bool inside =
        next.x > EDGE_LOW && next.x < EDGE_HIGH && next.z > EDGE_LOW && next.z < EDGE_HIGH;
    // A wanderer turned back here rests until its timer picks again; a follower is aimed at the
    // player again on the next update.
    if (!inside || !Blocks::is_natural_ground(surface_block_at(w, next.x, next.z))) {
        a.yaw += TURN_AT_EDGE;
        a.moving = false;
        return;
    }
    float ground = surface_at(w, next.x, next.z);
    if (std::abs(ground - a.pos.y) > MAX_STEP || ground_distance(next, ppos) <= PERSONAL_SPACE)
        return;  // waits this frame, still meaning to walk
    a.pos = glm::vec3(next.x, ground, next.z);
    // The phase grows only with a step taken, so the legs hold still while an animal is blocked.
    a.phase += LEG_RATE * dt;
}

void Animals::_pose(Record& a) {
    a.node->position = a.pos;
    a.node->rotation.y = a.yaw;
    float swing = a.moving ? LEG_SWING * std::sin(a.phase) : 0.0f;
    // Legs 0 and 3 are diagonal opposites, as are 1 and 2, so the pairs swing against each other
    // in a trot. At rest the swing is 0 and all four stand straight.
    a.legs[0]->rotation.x = a.legs[3]->rotation.x = swing;
    a.legs[1]->rotation.x = a.legs[2]->rotation.x = -swing;
}

int Animals::find_nearby(glm::vec3 ppos) const {
    int best = -1;
    // Starting from the reach makes one comparison do both jobs: an animal exactly 3.8 away is
    // out, and of two equally near the earlier wins. Height counts in this distance.
    float best_d = PET_REACH;
    for (std::size_t i = 0; i < _herd.size(); ++i) {
        float d = glm::distance(ppos, _herd[i].pos);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::string Animals::pet(int i, Particles& fx) {
    if (i < 0 || i >= static_cast<int>(_herd.size())) return "";
    Record& a = _herd[static_cast<std::size_t>(i)];
    const PatReply& r = reply_for(a.type);
    // Sets the time instead of adding to it, so a second pat with 5 seconds left gives 18, not 23.
    if (r.follow > 0.0f) a.follow = r.follow;
    fx.spawn(a.pos + glm::vec3(0.0f, r.height, 0.0f), r.color, r.count);
    return r.text;
}
