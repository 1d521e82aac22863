#include "game/controller/travel.h"

#include <algorithm>

#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

using B = Blocks;

constexpr float CHARGE_PER_SECOND = 1.15f;
constexpr float DRAIN_PER_SECOND = 2.6f;
constexpr float CHARGE_STARTED = 0.01f;  // at or below this the hum starts again
constexpr float SELECTOR_COOLDOWN = 2.6f;
// The gate's card is up, or was closed without a choice: the gate holds still until the child
// steps out of it (the cooldown only runs down outside a portal) and this long after.
constexpr float SELECTOR_HOLD = 3.5f;

constexpr float LOW_PROBE = 0.25f, HIGH_PROBE = 1.05f, UNDER_PROBE = 0.15f;

// A portal sheet and the realm it leads to; from inside that realm it leads home.
struct PortalWay {
    int block;
    const char* kind;  // the HUD's tint colour
    Realm leads_to;
    bool lies_flat;  // end portals lie in the floor, so the cell under the feet counts too
};

// In order of preference when the player touches more than one.
constexpr PortalWay PORTAL_WAYS[] = {
    {B::REALM_PORTAL, "realm", Realm::SHANHAI, false},
    {B::END_PORTAL, "end", Realm::END, true},
    {B::ANCIENT_PORTAL, "ancient", Realm::ANCIENT, false},
    {B::AETHER_PORTAL, "aether", Realm::AETHER, false},
    {B::NETHER_PORTAL, "nether", Realm::NETHER, false},
};

const PortalWay* touched_portal(const WorldData& w, glm::vec3 feet) {
    int x = WorldData::cell_of(feet.x), z = WorldData::cell_of(feet.z);
    int low = w.get_block(x, WorldData::cell_of(feet.y + LOW_PROBE), z);
    int high = w.get_block(x, WorldData::cell_of(feet.y + HIGH_PROBE), z);
    int under = w.get_block(x, WorldData::cell_of(feet.y - UNDER_PROBE), z);
    for (const PortalWay& way : PORTAL_WAYS)
        if (low == way.block || high == way.block || (way.lies_flat && under == way.block))
            return &way;
    return nullptr;
}

}  // namespace

Travel::Step Travel::update(const WorldData& grid, glm::vec3 feet, Realm realm, float dt) {
    const PortalWay* way = touched_portal(grid, feet);
    if (!way) {
        charge = std::max(0.0f, charge - DRAIN_PER_SECOND * dt);
        cooldown = std::max(0.0f, cooldown - dt);
        return {};
    }
    portal_kind = way->kind;
    // The cooldown only runs down outside a portal: after arriving in a sheet the child steps
    // out before it takes them again.
    if (cooldown > 0.0f) return {};
    Step step;
    step.hum = charge <= CHARGE_STARTED;
    charge += CHARGE_PER_SECOND * dt;
    if (charge < 1.0f) return step;
    // The ancient city's giant gate opens on every world behind it, so it asks where to go.
    if (realm == Realm::ANCIENT && way->block == B::REALM_PORTAL) {
        step.offer_realms = true;
        return step;
    }
    step.travels = true;
    step.to = realm == way->leads_to ? Realm::OVERWORLD : way->leads_to;
    return step;
}

void Travel::hold_at_gate() {
    charge = 0.0f;
    cooldown = SELECTOR_HOLD;
}

void Travel::chose_realm() {
    charge = 0.0f;
    cooldown = SELECTOR_COOLDOWN;
}

void Travel::reset() {
    // The return spot stays: it is set anew whenever the overworld is left.
    portal_kind = "nether";
    charge = cooldown = 0.0f;
}
