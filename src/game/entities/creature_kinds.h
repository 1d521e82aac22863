#pragma once
// The kinds of creature a swing or a lightning strike can reach, one row each, in the order a
// swing tries them. The entity manager's melee and strike walk this one table, so the label that
// says a creature is in reach and the swing that hits it can never disagree. A new creature is
// its own file pair (its model, its hunt), a row here, and its member in the entity manager,
// which builds, updates and lists it.

#include <array>

#include <glm/vec3.hpp>

#include "engine/color.h"

class EntityMgr;

// One blow at a creature: a swing of the player's from `from`, or a strike from the sky around
// `from` (which turns nobody on the player).
struct Blow {
    int damage = 1;
    bool by_player = true;
    glm::vec3 from{0.0f};
};

// What a swing throws up over a creature it hits; kinds that burst by themselves have none.
struct HitSparks {
    Color color;
    int count = 0;
    float height = 0.0f;  // above where the creature is drawn
};

// What a blow at a creature did: which kind it hurt (HIT) or beat (DEAD). A crystal breaks at
// the first blow either way.
enum class MeleeResult {
    NONE,  // no creature was in reach
    CRYSTAL_BOOM,
    DRAGON_HIT,
    DRAGON_DEAD,
    WARDEN_HIT,
    WARDEN_DEAD,
    BREEZE_HIT,
    BREEZE_DEAD,
    GUARDIAN_HIT,
    GUARDIAN_DEAD,
    HIM_HIT,
    HIM_DEAD,
    ZOMBIE_HIT,
    ZOMBIE_DEAD,
    BLAZE_HIT,
    BLAZE_DEAD,
    PIGLIN_HIT,
    PIGLIN_DEAD,
};

struct CreatureKind {
    const char* kind;         // what the melee target reports: "zombie", "crystal"
    MeleeResult hit_result;   // a blow that leaves it standing
    MeleeResult dead_result;  // a blow that beats it
    int hit_points;           // at full strength
    float reach;              // of the player's swing against it
    float strike_reach;       // of a lightning strike around it; 0 where lightning passes it by
    bool strike_tells_hit;    // a strike that only hurts it is reported too, not just its end
    HitSparks sparks;
    // The creatures of the kind: how many records, whether record `i` stands to be hit, where
    // blows aim at it, where it is drawn (the sparks go there), and a blow at it (true when that
    // beat it; it may leave the records at once, so callers walk them from the last down).
    int (*count)(const EntityMgr& e);
    bool (*standing)(const EntityMgr& e, int i);
    glm::vec3 (*aim)(const EntityMgr& e, int i);
    glm::vec3 (*shown)(const EntityMgr& e, int i);
    bool (*hurt)(EntityMgr& e, int i, const Blow& blow);
};

inline constexpr int CREATURE_KIND_COUNT = 9;

// In the order a swing tries them: a crystal in reach takes the swing even when the dragon is in
// reach too; within a kind the latest one is tried first.
extern const std::array<CreatureKind, CREATURE_KIND_COUNT> CREATURE_KINDS;
