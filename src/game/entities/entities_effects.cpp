#include <glm/geometric.hpp>

#include "engine/node.h"
#include "game/entities/entities.h"

// Thrown things, TNT, lightning, particles and portal glows: the short-lived effects.

namespace {

// A strike reaches further for the crystals and the dragon: they float over their targets.
constexpr float CRYSTAL_STRIKE_REACH = Lightning::STRIKE_RADIUS + 1.5f;
constexpr float DRAGON_STRIKE_REACH = Lightning::STRIKE_RADIUS + 3.0f;

struct Sparkle {
    Color color;
    int count;
};

struct PortalGlowLook {
    Color light;
    float energy, range;
    Sparkle sparkles[3];
};

// Indexed by PortalGlow.
constexpr PortalGlowLook PORTAL_GLOWS[] = {
    {Color::hex(0xd500f9), 2.4f, 7.5f, {{Color::hex(0xe040fb), 28}, {Color::hex(0xce93d8), 18}}},
    {Color::hex(0x4fc3f7), 2.4f, 8.0f, {{Color::hex(0x4fc3f7), 28}, {Color::hex(0xfff59d), 18}}},
    {Color::hex(0x00e5ff), 2.3f, 8.5f, {{Color::hex(0x26e8f0), 24}, {Color::hex(0x0d4759), 16}}},
    {Color::hex(0x80faff),
     2.8f,
     12.0f,
     {{Color::hex(0x4fc3f7), 24}, {Color::hex(0xe040fb), 24}, {Color::hex(0xffd54f), 24}}},
};

}  // namespace

void EntityMgr::throw_snowball(glm::vec3 origin, glm::vec3 direction) {
    projectiles.launch(Projectiles::Kind::Snowball, origin, direction);
}

void EntityMgr::throw_wind_charge(glm::vec3 origin, glm::vec3 direction) {
    projectiles.launch(Projectiles::Kind::WindCharge, origin, direction);
}

bool EntityMgr::ignite_tnt(int x, int y, int z, float fuse) {
    return primed_tnt.ignite(x, y, z, fuse);
}

void EntityMgr::spawn_lightning(glm::vec3 at) {
    lightning.spawn(at, particles);
}

std::vector<std::string> EntityMgr::strike_lightning_aoe(glm::vec3 at, int damage) {
    std::vector<std::string> results;
    for (int i = static_cast<int>(dragon.crystals().size()) - 1; i >= 0; --i) {
        const EnderDragon::Crystal& c = dragon.crystals()[static_cast<std::size_t>(i)];
        if (glm::distance(at, c.pos) <= CRYSTAL_STRIKE_REACH && dragon.break_crystal(i, particles))
            results.push_back("crystal_boom");
    }
    if (dragon.active && glm::distance(at, dragon.pos) <= DRAGON_STRIKE_REACH)
        results.push_back(dragon.damage(damage, particles));
    if (warden.active && glm::distance(at, warden.pos) <= Lightning::STRIKE_RADIUS &&
        warden.hurt(damage, false, at, particles))
        results.push_back("warden_dead");
    for (Bosses::Boss* b : {&bosses.guardian, &bosses.him}) {
        if (!b->active() || glm::distance(at, b->pos) > Lightning::STRIKE_RADIUS) continue;
        if (bosses.hurt(*b, damage))
            results.push_back(b == &bosses.guardian ? "guardian_dead" : "him_dead");
    }
    // Breezes are struck at their home points, as a swing aims at them.
    for (int i = breezes.size() - 1; i >= 0; --i) {
        glm::vec3 home = breezes.records()[static_cast<std::size_t>(i)].pos;
        if (glm::distance(at, home) <= Lightning::STRIKE_RADIUS && breezes.hurt(i, damage))
            results.push_back("breeze_dead");
    }
    for (int i = zombies.size() - 1; i >= 0; --i) {
        if (!zombies.alive(i)) continue;
        glm::vec3 z = zombies.records()[static_cast<std::size_t>(i)].pos;
        if (glm::distance(at, z) <= Lightning::STRIKE_RADIUS && zombies.hurt(i, damage))
            results.push_back("zombie_dead");
    }
    for (int i = blazes.size() - 1; i >= 0; --i) {
        glm::vec3 b = blazes.records()[static_cast<std::size_t>(i)].pos;
        if (glm::distance(at, b) <= Lightning::STRIKE_RADIUS && blazes.hurt(i, damage))
            results.push_back("blaze_dead");
    }
    return results;
}

void EntityMgr::spawn_particles(glm::vec3 at, Color color, int count) {
    particles.spawn(at, color, count);
}

void EntityMgr::spawn_portal_fx(PortalGlow glow, glm::vec3 centre) {
    const PortalGlowLook& look = PORTAL_GLOWS[static_cast<int>(glow)];
    Node* light = _portals->add_child(Node::make_light(look.light, look.energy, look.range));
    light->position = centre;
    for (const Sparkle& s : look.sparkles) particles.spawn(centre, s.color, s.count);
}
