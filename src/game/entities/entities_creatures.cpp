/*
 * Melee here runs on the CREATURE_KINDS table: its order picks the kind, then the highest index
 * inside the cone picks the creature. Naming a target and hitting it repeat the same search, so
 * they agree as long as no creature moves, dies or appears in between. Calls about animals,
 * villains and bosses go on to the member concerned, with the shared particles, shoo counts or
 * world it needs. The pet's bite skips the table and goes straight to the zombies.
 */
#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/entities/creature_kinds.h"
#include "game/entities/entities.h"
#include "game/world/world.h"

// Animals to pat, and the melee attack with the pet's assist: the creatures the player touches.

namespace {

// The latest standing creature of a kind in the attack cone, or −1.
int latest_in_cone(const EntityMgr& e, const CreatureKind& kind, glm::vec3 ppos, glm::vec3 look) {
    for (int i = kind.count(e) - 1; i >= 0; --i)
        if (kind.standing(e, i) &&
            EntityMgr::in_attack_cone(ppos, look, kind.aim(e, i), kind.reach))
            return i;
    return -1;
}

}  // namespace

int EntityMgr::find_nearby_animal(glm::vec3 ppos) const {
    return animals.find_nearby(ppos);
}

std::string EntityMgr::pet_animal(int index) {
    return animals.pet(index, particles);
}

void EntityMgr::spawn_rainbow_sheep(glm::vec3 at) {
    if (_world) animals.spawn_rainbow_sheep(at, *_world);
}

// The reach is measured in 3D but the angle only on the ground. Looking along (0, 0, -1) with
// reach 4.8, a target at offset (3, 0, -1) gives a dot of about 0.32 and is hit; at (3, 0, -0.5)
// it is about 0.16 and is missed.
bool EntityMgr::in_attack_cone(glm::vec3 ppos, glm::vec3 look, glm::vec3 target, float reach) {
    float d = glm::distance(ppos, target);
    if (d > reach) return false;
    if (d < 2.2f) return true;  // right beside the player any direction counts
    glm::vec2 ahead(look.x, look.z), toward(target.x - ppos.x, target.z - ppos.z);
    // A look straight up or down, or a target straight overhead, has no ground direction, and
    // normalizing it would divide by zero.
    if (glm::length(ahead) < 1e-6f || glm::length(toward) < 1e-6f) return false;
    // About 75° to either side of the look, whatever the pitch.
    return glm::dot(glm::normalize(ahead), glm::normalize(toward)) > 0.25f;
}

void EntityMgr::awaken_guardian() {
    bosses.awaken_guardian(particles);
}

bool EntityMgr::check_him_altar(int x, int y, int z) {
    return _world && bosses.check_him_altar(*_world, x, y, z, particles);
}

int EntityMgr::count_reformed_villains() const {
    return static_cast<int>(
        std::count(villains_shoo.begin(), villains_shoo.end(), Collectibles::SHOOS_TO_REFORM));
}

int EntityMgr::find_nearby_villain(glm::vec3 ppos) const {
    return collectibles.find_nearby_villain(ppos, villains_shoo);
}

int EntityMgr::shoo_villain(int index) {
    return collectibles.shoo_villain(index, villains_shoo, particles);
}

std::string EntityMgr::find_attack_target(glm::vec3 ppos, glm::vec3 look) const {
    for (const CreatureKind& kind : CREATURE_KINDS)
        if (latest_in_cone(*this, kind, ppos, look) >= 0) return kind.kind;
    return "";
}

MeleeResult EntityMgr::attack_target(glm::vec3 ppos, glm::vec3 look, int damage) {
    // One swing hits one creature: the first kind in reach, the latest of that kind.
    for (const CreatureKind& kind : CREATURE_KINDS) {
        int i = latest_in_cone(*this, kind, ppos, look);
        if (i < 0) continue;
        // Sparks come before the blow because index i may no longer name this creature once it is
        // hurt.
        if (kind.sparks.count > 0)
            particles.spawn(kind.shown(*this, i) + glm::vec3(0.0f, kind.sparks.height, 0.0f),
                            kind.sparks.color, kind.sparks.count);
        return kind.hurt(*this, i, Blow{damage, true, ppos}) ? kind.dead_result : kind.hit_result;
    }
    return MeleeResult::NONE;
}

bool EntityMgr::trigger_pet_assist(glm::vec3 ppos) {
    if (!pet.shown || !pet.has_model() || pet.assist_cd > 0.0f) return false;
    // Takes the latest living zombie within reach of the player, not the nearest, and ignores
    // where the player looks.
    for (int i = zombies.size() - 1; i >= 0; --i) {
        if (!zombies.alive(i)) continue;
        glm::vec3 at = zombies.records()[static_cast<std::size_t>(i)].pos;
        if (glm::distance(ppos, at) >= PET_ASSIST_REACH) continue;
        // The cooldown starts only with a bite, so a call that finds no zombie leaves the pet
        // ready.
        pet.assist_cd = PET_ASSIST_PERIOD;
        particles.spawn(at + glm::vec3(0.0f, 0.9f, 0.0f), Color::hex(0xffd54f), 14);
        zombies.hurt(i, 1);
        return true;
    }
    return false;
}
