/*
 * Each row binds one kind of creature to constants and small lambdas, so the code that walks the
 * table needs to know none of the classes behind it. The creatures' state stays in the entity
 * manager's members: count, standing, aim and shown only read it, and hurt passes the blow to the
 * member that owns the creature. A walker takes the count first, asks whether an index stands,
 * measures from its aim, and only then calls hurt. The lambdas that read a record check no index
 * themselves, so an index is good only until a blow changes the records.
 */
#include "game/entities/creature_kinds.h"

#include "game/entities/entities.h"

namespace {

// Record vectors are indexed unsigned while the table counts in int. A negative index would turn
// into a huge one, −1 into the largest size_t, and operator[] does not check it, so callers must
// stay within 0 to count − 1.
constexpr std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// A strike reaches further for the crystals and the dragon: they float over their targets.
constexpr float CRYSTAL_STRIKE_REACH = Lightning::STRIKE_RADIUS + 1.5f;
// Twice the crystals' extra 1.5. Both are built on the strike radius, so a change to that radius
// carries over to every kind lightning can reach, while the piglins' 0 stays as it is.
constexpr float DRAGON_STRIKE_REACH = Lightning::STRIKE_RADIUS + 3.0f;

}  // namespace

// Fields must follow the order CreatureKind declares them in, and the lambdas can capture nothing,
// because they are stored as plain function pointers. A row too many fails to compile, but a row
// too few leaves a last entry with null pointers, so CREATURE_KIND_COUNT has to change with the
// rows. Kinds with a single creature report a count of 1 even when it is absent and let standing
// decide. Crystals and zombies also ask each record, while every breeze, blaze and piglin on
// record counts as standing.
const std::array<CreatureKind, CREATURE_KIND_COUNT> CREATURE_KINDS = {{
    {
        .kind = "crystal",
        .hit_result = MeleeResult::CRYSTAL_BOOM,
        .dead_result = MeleeResult::CRYSTAL_BOOM,
        .hit_points = 1,
        .reach = EnderDragon::CRYSTAL_MELEE_REACH,
        .strike_reach = CRYSTAL_STRIKE_REACH,
        .strike_tells_hit = false,
        .sparks = {},
        .count = [](const EntityMgr& e) { return static_cast<int>(e.dragon.crystals().size()); },
        .standing = [](const EntityMgr& e, int i) { return e.dragon.crystals()[at(i)].alive; },
        .aim = [](const EntityMgr& e, int i) { return e.dragon.crystals()[at(i)].pos; },
        .shown = [](const EntityMgr& e, int i) { return e.dragon.crystals()[at(i)].pos; },
        .hurt = [](EntityMgr& e, int i,
                   const Blow&) { return e.dragon.break_crystal(i, e.particles); },
    },
    {
        .kind = "dragon",
        .hit_result = MeleeResult::DRAGON_HIT,
        .dead_result = MeleeResult::DRAGON_DEAD,
        .hit_points = EnderDragon::MAX_HP,
        .reach = EnderDragon::MELEE_REACH,
        .strike_reach = DRAGON_STRIKE_REACH,
        .strike_tells_hit = true,
        .sparks = {},
        .count = [](const EntityMgr&) { return 1; },
        .standing = [](const EntityMgr& e, int) { return e.dragon.active; },
        .aim = [](const EntityMgr& e, int) { return e.dragon.pos; },
        .shown = [](const EntityMgr& e, int) { return e.dragon.pos; },
        .hurt =
            [](EntityMgr& e, int, const Blow& blow) {
                // Turns the dragon's text result into the bool the table wants: "dragon_hit" and
                // the empty string of a dragon not flying both give false. With 3 hp left, a blow
                // of 2 leaves 1 and gives false; the next takes it to −1 and gives true. The word
                // must match the one EnderDragon::damage returns, since a mismatch would still
                // compile and report a kill as a mere hit.
                return e.dragon.damage(blow.damage, e.particles) == "dragon_dead";
            },
    },
    {
        .kind = "warden",
        .hit_result = MeleeResult::WARDEN_HIT,
        .dead_result = MeleeResult::WARDEN_DEAD,
        .hit_points = Warden::START_HP,
        .reach = Warden::REACH,
        .strike_reach = Lightning::STRIKE_RADIUS,
        .strike_tells_hit = false,
        .sparks = {},
        .count = [](const EntityMgr&) { return 1; },
        .standing = [](const EntityMgr& e, int) { return e.warden.active; },
        .aim = [](const EntityMgr& e, int) { return e.warden.pos; },
        .shown = [](const EntityMgr& e, int) { return e.warden.pos; },
        .hurt =
            [](EntityMgr& e, int, const Blow& blow) {
                // The one row that passes on who struck and from where besides the damage. Whoever
                // makes a Blow must therefore fill in by_player and from, although the other rows
                // ignore them.
                return e.warden.hurt(blow.damage, blow.by_player, blow.from, e.particles);
            },
    },
    {
        // Blows aim at where a breeze hovers round, not where it hops this moment.
        .kind = "breeze",
        .hit_result = MeleeResult::BREEZE_HIT,
        .dead_result = MeleeResult::BREEZE_DEAD,
        .hit_points = Breezes::START_HP,
        .reach = Breezes::REACH,
        .strike_reach = Lightning::STRIKE_RADIUS,
        .strike_tells_hit = false,
        .sparks = {Color::hex(0x80deea), 18, 1.0f},
        .count = [](const EntityMgr& e) { return e.breezes.size(); },
        .standing = [](const EntityMgr&, int) { return true; },
        .aim = [](const EntityMgr& e, int i) { return e.breezes.records()[at(i)].pos; },
        .shown = [](const EntityMgr& e, int i) { return e.breezes.records()[at(i)].drawn; },
        .hurt = [](EntityMgr& e, int i,
                   const Blow& blow) { return e.breezes.hurt(i, blow.damage); },
    },
    {
        .kind = "guardian",
        .hit_result = MeleeResult::GUARDIAN_HIT,
        .dead_result = MeleeResult::GUARDIAN_DEAD,
        .hit_points = Bosses::GUARDIAN_HP,
        .reach = Bosses::GUARDIAN_REACH,
        .strike_reach = Lightning::STRIKE_RADIUS,
        .strike_tells_hit = false,
        .sparks = {Color::hex(0xffd54f), 16, 1.1f},
        .count = [](const EntityMgr&) { return 1; },
        .standing = [](const EntityMgr& e, int) { return e.bosses.guardian.active(); },
        .aim = [](const EntityMgr& e, int) { return e.bosses.guardian.pos; },
        .shown = [](const EntityMgr& e, int) { return e.bosses.guardian.pos; },
        .hurt = [](EntityMgr& e, int,
                   const Blow& blow) { return e.bosses.hurt(e.bosses.guardian, blow.damage); },
    },
    {
        .kind = "him",
        .hit_result = MeleeResult::HIM_HIT,
        .dead_result = MeleeResult::HIM_DEAD,
        .hit_points = Bosses::HIM_HP,
        .reach = Bosses::HIM_REACH,
        .strike_reach = Lightning::STRIKE_RADIUS,
        .strike_tells_hit = false,
        .sparks = {Color::hex(0xffffff), 16, 1.1f},
        .count = [](const EntityMgr&) { return 1; },
        .standing = [](const EntityMgr& e, int) { return e.bosses.him.active(); },
        .aim = [](const EntityMgr& e, int) { return e.bosses.him.pos; },
        .shown = [](const EntityMgr& e, int) { return e.bosses.him.pos; },
        .hurt = [](EntityMgr& e, int,
                   const Blow& blow) { return e.bosses.hurt(e.bosses.him, blow.damage); },
    },
    {
        .kind = "zombie",
        .hit_result = MeleeResult::ZOMBIE_HIT,
        .dead_result = MeleeResult::ZOMBIE_DEAD,
        .hit_points = Zombies::START_HP,
        .reach = EntityMgr::ZOMBIE_REACH,
        .strike_reach = Lightning::STRIKE_RADIUS,
        .strike_tells_hit = false,
        .sparks = {Color::hex(0x8bc34a), 14, 1.0f},
        .count = [](const EntityMgr& e) { return e.zombies.size(); },
        .standing = [](const EntityMgr& e, int i) { return e.zombies.alive(i); },
        .aim = [](const EntityMgr& e, int i) { return e.zombies.records()[at(i)].pos; },
        .shown = [](const EntityMgr& e, int i) { return e.zombies.records()[at(i)].pos; },
        .hurt = [](EntityMgr& e, int i,
                   const Blow& blow) { return e.zombies.hurt(i, blow.damage); },
    },
    {
        .kind = "blaze",
        .hit_result = MeleeResult::BLAZE_HIT,
        .dead_result = MeleeResult::BLAZE_DEAD,
        .hit_points = Blazes::START_HP,
        .reach = Blazes::REACH,
        .strike_reach = Lightning::STRIKE_RADIUS,
        .strike_tells_hit = false,
        .sparks = {Color::hex(0xffb300), 18, 1.2f},
        .count = [](const EntityMgr& e) { return e.blazes.size(); },
        .standing = [](const EntityMgr&, int) { return true; },
        .aim = [](const EntityMgr& e, int i) { return e.blazes.records()[at(i)].pos; },
        .shown = [](const EntityMgr& e, int i) { return e.blazes.records()[at(i)].pos; },
        .hurt = [](EntityMgr& e, int i, const Blow& blow) { return e.blazes.hurt(i, blow.damage); },
    },
    {
        // Lightning passes piglins by.
        .kind = "piglin",
        .hit_result = MeleeResult::PIGLIN_HIT,
        .dead_result = MeleeResult::PIGLIN_DEAD,
        .hit_points = Piglins::START_HP,
        .reach = Piglins::REACH,
        .strike_reach = 0.0f,
        .strike_tells_hit = false,
        .sparks = {Color::hex(0xffd54f), 14, 1.1f},
        .count = [](const EntityMgr& e) { return e.piglins.size(); },
        .standing = [](const EntityMgr&, int) { return true; },
        .aim = [](const EntityMgr& e, int i) { return e.piglins.records()[at(i)].pos; },
        .shown = [](const EntityMgr& e, int i) { return e.piglins.records()[at(i)].pos; },
        .hurt = [](EntityMgr& e, int i,
                   const Blow& blow) { return e.piglins.hurt(i, blow.damage); },
    },
}};
