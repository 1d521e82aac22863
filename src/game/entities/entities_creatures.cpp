#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/entities/entities.h"
#include "game/world/world.h"

// Animals to pat, and the melee attack with the pet's assist: the creatures the player touches.

int EntityMgr::find_nearby_animal(glm::vec3 ppos) const {
    return animals.find_nearby(ppos);
}

std::string EntityMgr::pet_animal(int index) {
    return animals.pet(index, particles);
}

void EntityMgr::spawn_rainbow_sheep(glm::vec3 at) {
    if (_world) animals.spawn_rainbow_sheep(at, *_world);
}

bool EntityMgr::in_attack_cone(glm::vec3 ppos, glm::vec3 look, glm::vec3 target, float reach) {
    float d = glm::distance(ppos, target);
    if (d > reach) return false;
    if (d < 2.2f) return true;  // right beside the player any direction counts
    glm::vec2 ahead(look.x, look.z), toward(target.x - ppos.x, target.z - ppos.z);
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
    return static_cast<int>(std::count(villains_shoo.begin(), villains_shoo.end(),
                                       Collectibles::SHOOS_TO_REFORM));
}

int EntityMgr::find_nearby_villain(glm::vec3 ppos) const {
    return collectibles.find_nearby_villain(ppos, villains_shoo);
}

int EntityMgr::shoo_villain(int index) {
    return collectibles.shoo_villain(index, villains_shoo, particles);
}

std::string EntityMgr::find_attack_target(glm::vec3 ppos, glm::vec3 look) const {
    if (dragon.active && in_attack_cone(ppos, look, dragon.pos, EnderDragon::MELEE_REACH))
        return "dragon";
    for (const EnderDragon::Crystal& c : dragon.crystals())
        if (c.alive && in_attack_cone(ppos, look, c.pos, EnderDragon::CRYSTAL_MELEE_REACH))
            return "crystal";
    // LATER(bosses): breezes after the warden, the blazes and piglins after the zombies.
    if (warden.active && in_attack_cone(ppos, look, warden.pos, Warden::REACH)) return "warden";
    if (bosses.guardian.active() &&
        in_attack_cone(ppos, look, bosses.guardian.pos, Bosses::GUARDIAN_REACH))
        return "guardian";
    if (bosses.him.active() && in_attack_cone(ppos, look, bosses.him.pos, Bosses::HIM_REACH))
        return "him";
    for (int i = 0; i < zombies.size(); ++i) {
        const Zombies::Record& z = zombies.records()[static_cast<std::size_t>(i)];
        if (zombies.alive(i) && in_attack_cone(ppos, look, z.pos, ZOMBIE_REACH)) return "zombie";
    }
    return "";
}

std::string EntityMgr::attack_target(glm::vec3 ppos, glm::vec3 look, int damage) {
    // The latest of a kind is hit first, and one swing hits one creature: a crystal in reach
    // takes the swing even when the dragon is in reach too.
    for (int i = static_cast<int>(dragon.crystals().size()) - 1; i >= 0; --i) {
        const EnderDragon::Crystal& c = dragon.crystals()[static_cast<std::size_t>(i)];
        if (c.alive && in_attack_cone(ppos, look, c.pos, EnderDragon::CRYSTAL_MELEE_REACH)) {
            dragon.break_crystal(i, particles);
            return "crystal_boom";
        }
    }
    if (dragon.active && in_attack_cone(ppos, look, dragon.pos, EnderDragon::MELEE_REACH))
        return dragon.damage(damage, particles);
    if (warden.active && in_attack_cone(ppos, look, warden.pos, Warden::REACH))
        return warden.hurt(damage, true, ppos, particles) ? "warden_dead" : "warden_hit";
    struct BossHit {
        Bosses::Boss& boss;
        float reach;
        Color sparks;
        const char* name;
    };
    const BossHit boss_hits[] = {
        {bosses.guardian, Bosses::GUARDIAN_REACH, Color::hex(0xffd54f), "guardian"},
        {bosses.him, Bosses::HIM_REACH, Color::hex(0xffffff), "him"},
    };
    for (const BossHit& b : boss_hits) {
        if (!b.boss.active() || !in_attack_cone(ppos, look, b.boss.pos, b.reach)) continue;
        particles.spawn(b.boss.pos + glm::vec3(0.0f, 1.1f, 0.0f), b.sparks, 16);
        return std::string(b.name) + (bosses.hurt(b.boss, damage) ? "_dead" : "_hit");
    }
    for (int i = zombies.size() - 1; i >= 0; --i) {
        if (!zombies.alive(i)) continue;
        glm::vec3 at = zombies.records()[static_cast<std::size_t>(i)].pos;
        if (!in_attack_cone(ppos, look, at, ZOMBIE_REACH)) continue;
        particles.spawn(at + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0x8bc34a), 14);
        return zombies.hurt(i, damage) ? "zombie_dead" : "zombie_hit";
    }
    return "";
}

bool EntityMgr::trigger_pet_assist(glm::vec3 ppos) {
    if (!pet.shown || !pet.has_model() || pet.assist_cd > 0.0f) return false;
    for (int i = zombies.size() - 1; i >= 0; --i) {
        if (!zombies.alive(i)) continue;
        glm::vec3 at = zombies.records()[static_cast<std::size_t>(i)].pos;
        if (glm::distance(ppos, at) >= PET_ASSIST_REACH) continue;
        pet.assist_cd = PET_ASSIST_PERIOD;
        particles.spawn(at + glm::vec3(0.0f, 0.9f, 0.0f), Color::hex(0xffd54f), 14);
        zombies.hurt(i, 1);
        return true;
    }
    return false;
}
