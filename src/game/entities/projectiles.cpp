/*
 * Flies thrown things from launch to landing, with the two sorts told apart only by their rows in
 * KINDS. launch adds a record and a box node, and update then moves the records of one kind per
 * call, so it must be called for each kind in play. Records that end are marked by a null node and
 * swept after the walk, and events go out last.
 */
#include "game/entities/projectiles.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/node.h"
#include "game/entities/ender_dragon.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

struct Burst {
    Color color;
    int count;
};

// One row per thing that can be thrown.
struct ProjectileKind {
    // Both strings are literals, so the bare pointers stay valid for as long as the program runs.
    const char* name;
    const char* land_event;
    float speed, lift, life, gravity, spin;
    float size;
    Color color;
    float emission, alpha;
    Burst bursts[2];
    // In the end: a crystal this near breaks, or else a dragon this near takes the damage.
    float crystal_reach, dragon_reach;
    int dragon_damage;
};

// Rows stand in the order of Projectiles::Kind, because kind_of uses the enum value as the index.
const ProjectileKind KINDS[] = {
    {"snowball",
     "snowball_land",
     17.5f,
     2.8f,
     1.15f,
     16.0f,
     0.0f,
     0.24f,
     Color::hex(0xf0faff),
     0.5f,
     1.0f,
     {{Color::hex(0xe1f5fe), 14}, {Color::hex(0xffffff), 0}},
     1.8f,
     3.4f,
     2},
    {"wind_charge",
     "wind_burst",
     22.0f,
     0.0f,
     1.1f,
     0.0f,
     12.0f,
     0.42f,
     Color::hex(0xb2ebf2),
     2.2f,
     0.85f,
     {{Color::hex(0xb2ebf2), 24}, {Color::hex(0xffffff), 12}},
     2.2f,
     4.0f,
     3},
};

const ProjectileKind& kind_of(Projectiles::Kind kind) {
    return KINDS[static_cast<int>(kind)];
}

bool hits_ground(const WorldData& w, glm::vec3 p) {
    using model_kit::cell_of;
    int x = cell_of(p.x), y = cell_of(p.y), z = cell_of(p.z);
    // The bounds test comes first, so leaving the world counts as a landing and get_block is asked
    // only about cells inside.
    return !WorldData::in_bounds(x, y, z) || Blocks::is_solid(w.get_block(x, y, z));
}

// Whether the end's fight caught a projectile at `at`: a crystal broken or the dragon hurt.
// What it raises is added to `events`.
bool caught_in_the_end(const ProjectileKind& k, glm::vec3 at, EnderDragon& dragon, Particles& fx,
                       std::vector<const char*>& events) {
    // A crystal takes precedence: once one breaks, the same projectile does not also hurt the
    // dragon.
    if (dragon.break_crystal(dragon.crystal_near(at, k.crystal_reach), fx)) {
        events.push_back("crystal_boom");
        return true;
    }
    if (!dragon.active || glm::distance(at, dragon.pos) > k.dragon_reach) return false;
    if (dragon.damage(k.dragon_damage, fx) == "dragon_dead") events.push_back("dragon_dead");
    return true;
}

}  // namespace

Projectiles::Projectiles(Node& root) : _group(root.add_group("projectiles")) {}

const char* Projectiles::name_of(Kind kind) {
    return kind_of(kind).name;
}

void Projectiles::launch(Kind kind, glm::vec3 origin, glm::vec3 direction) {
    const ProjectileKind& k = kind_of(kind);
    // A direction of almost no length cannot be normalized without dividing by zero, so such a
    // throw goes toward -z. The lift is added after scaling: a level snowball toward -z starts at
    // (0, 2.8, -17.5).
    glm::vec3 dir =
        glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 0, -1);
    Node* node =
        _group->add_child(Node::make_box(glm::vec3(k.size), k.color, k.emission, k.alpha, false));
    node->position = origin;
    _flying.push_back({kind, node, origin, dir * k.speed + glm::vec3(0.0f, k.lift, 0.0f), k.life});
}

void Projectiles::update(Kind kind, float dt, const WorldData& w, Particles& fx,
                         const EventFn& on_event, EnderDragon* dragon) {
    const ProjectileKind& k = kind_of(kind);
    std::vector<glm::vec3> landings;
    std::vector<const char*> fight_events;
    for (Record& r : _flying) {
        if (r.kind != kind) continue;
        r.life -= dt;
        r.vel.y -= k.gravity * dt;
        glm::vec3 next = r.pos + r.vel * dt;
        // The tests look at the next position, while the landing and bursts use r.pos, the last
        // place reached before the hit.
        bool caught = dragon && caught_in_the_end(k, next, *dragon, fx, fight_events);
        // Running out of life in mid-air is a landing too, with the same burst and event.
        if (caught || hits_ground(w, next) || r.life <= 0.0f) {
            landings.push_back(r.pos);
            for (const Burst& b : k.bursts) fx.spawn(r.pos, b.color, b.count);
            _group->remove_child(r.node);
            r.node = nullptr;
            continue;
        }
        r.pos = next;
        r.node->position = next;
        r.node->rotation.y += k.spin * dt;
    }
    std::erase_if(_flying, [](const Record& r) { return r.node == nullptr; });
    // Told after the list is settled, so a handler may throw again.
    for (const char* name : fight_events) on_event(name, 0);
    for (glm::vec3 at : landings) {
        // Set just before its own event, so a handler that asks last_landing gets this landing
        // even when several come in one frame.
        _last_landing[static_cast<int>(kind)] = at;
        on_event(k.land_event, 0);
    }
}

// The records hold raw pointers to the group's children, so both go together; the last landing
// points are kept.
void Projectiles::clear() {
    _flying.clear();
    _group->clear_children();
}
