#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/entities/entities.h"
#include "game/world/world.h"

// Animals to pat, and the melee attack with the pet's assist: the creatures the player touches.

namespace {

// The latest creature of a kind whose position lies in the attack cone, or −1.
template <typename Kind>
int latest_in_cone(const Kind& kind, glm::vec3 ppos, glm::vec3 look, float reach) {
    for (int i = kind.size() - 1; i >= 0; --i)
        if (EntityMgr::in_attack_cone(ppos, look, kind.records()[static_cast<std::size_t>(i)].pos,
                                      reach))
            return i;
    return -1;
}

struct HitLook {
    const char* name;
    Color sparks;
    int count;
    float height;
};

constexpr HitLook BREEZE_HIT{"breeze", Color::hex(0x80deea), 18, 1.0f};
constexpr HitLook BLAZE_HIT{"blaze", Color::hex(0xffb300), 18, 1.2f};
constexpr HitLook PIGLIN_HIT{"piglin", Color::hex(0xffd54f), 14, 1.1f};

// One swing at creature `i` of a kind, with its sparks where it shows: "<name>_hit" or
// "<name>_dead".
template <typename Kind>
std::string strike(Kind& kind, int i, int damage, const HitLook& look, glm::vec3 shown,
                   Particles& fx) {
    fx.spawn(shown + glm::vec3(0.0f, look.height, 0.0f), look.sparks, look.count);
    return std::string(look.name) + (kind.hurt(i, damage) ? "_dead" : "_hit");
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
    if (dragon.active && in_attack_cone(ppos, look, dragon.pos, EnderDragon::MELEE_REACH))
        return "dragon";
    for (const EnderDragon::Crystal& c : dragon.crystals())
        if (c.alive && in_attack_cone(ppos, look, c.pos, EnderDragon::CRYSTAL_MELEE_REACH))
            return "crystal";
    if (warden.active && in_attack_cone(ppos, look, warden.pos, Warden::REACH)) return "warden";
    if (latest_in_cone(breezes, ppos, look, Breezes::REACH) >= 0) return "breeze";
    if (bosses.guardian.active() &&
        in_attack_cone(ppos, look, bosses.guardian.pos, Bosses::GUARDIAN_REACH))
        return "guardian";
    if (bosses.him.active() && in_attack_cone(ppos, look, bosses.him.pos, Bosses::HIM_REACH))
        return "him";
    for (int i = 0; i < zombies.size(); ++i) {
        const Zombies::Record& z = zombies.records()[static_cast<std::size_t>(i)];
        if (zombies.alive(i) && in_attack_cone(ppos, look, z.pos, ZOMBIE_REACH)) return "zombie";
    }
    if (latest_in_cone(blazes, ppos, look, Blazes::REACH) >= 0) return "blaze";
    if (latest_in_cone(piglins, ppos, look, Piglins::REACH) >= 0) return "piglin";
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
    // A breeze is aimed at where it hovers round, not where it hops this moment.
    if (int i = latest_in_cone(breezes, ppos, look, Breezes::REACH); i >= 0) {
        glm::vec3 shown = breezes.records()[static_cast<std::size_t>(i)].drawn;
        return strike(breezes, i, damage, BREEZE_HIT, shown, particles);
    }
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
    if (int i = latest_in_cone(blazes, ppos, look, Blazes::REACH); i >= 0) {
        glm::vec3 shown = blazes.records()[static_cast<std::size_t>(i)].pos;
        return strike(blazes, i, damage, BLAZE_HIT, shown, particles);
    }
    if (int i = latest_in_cone(piglins, ppos, look, Piglins::REACH); i >= 0) {
        glm::vec3 shown = piglins.records()[static_cast<std::size_t>(i)].pos;
        return strike(piglins, i, damage, PIGLIN_HIT, shown, particles);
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
