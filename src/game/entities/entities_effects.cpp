/*
 * Requests for short-lived effects pass through here to the projectiles, the TNT, the lightning
 * and the particles. A bolt and its damage are separate calls: spawn_lightning only shows the
 * strike, while strike_lightning_aoe only hurts creatures, through the same kind table as melee.
 * Portal glows pair a light with bursts of particles.
 */
#include <glm/geometric.hpp>

#include "engine/node.h"
#include "game/entities/creature_kinds.h"
#include "game/entities/entities.h"

// Thrown things, TNT, lightning, particles and portal glows: the short-lived effects.

namespace {

struct Sparkle {
    Color color;
    int count;
};

// A row may list fewer than three sparkles; the rest are zero-initialized, so their count is 0.
// Rows must keep the enum's order, since the lookup is a plain cast with no range check.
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

std::vector<MeleeResult> EntityMgr::strike_lightning_aoe(glm::vec3 at, int damage) {
    std::vector<MeleeResult> results;
    for (const CreatureKind& kind : CREATURE_KINDS) {
        if (kind.strike_reach <= 0.0f) continue;
        // Runs from the end so that a blow which erases entry i shifts only entries already
        // visited. Unlike a swing, a strike goes on to the other creatures in reach.
        for (int i = kind.count(*this) - 1; i >= 0; --i) {
            if (!kind.standing(*this, i) ||
                glm::distance(at, kind.aim(*this, i)) > kind.strike_reach)
                continue;
            // A kill is always reported, but a survivor only if its kind asks for it, so the list
            // can be shorter than the number of creatures hurt.
            if (kind.hurt(*this, i, Blow{damage, false, at}))
                results.push_back(kind.dead_result);
            else if (kind.strike_tells_hit)
                results.push_back(kind.hit_result);
        }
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
