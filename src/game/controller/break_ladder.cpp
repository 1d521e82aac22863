/*
 * Decides what the break button says and does by walking a fixed, ordered table of rules and
 * stopping at the first whose verb is not null. Each rule pairs a read-only test, which doubles as
 * the label, with a tap that hands the work to Main's own methods. The order is the whole priority
 * scheme, so moving a row changes which action wins where two apply. A tap also reports what the
 * held button may do next: striking and digging leave the hold free, the door has a result of its
 * own, and the other rules spend it.
 */
#include "game/controller/break_ladder.h"

#include "game/entities/entities.h"
#include "game/places/fun_play.h"
#include "game/world/blocks.h"

namespace {

using B = Blocks;
using Hold = Main::BreakHold;

// These two kinds would also match the general attraction rule further down; testing them
// separately lets getting off a ride win over striking a creature in reach.
bool is_ride_exit(const Main& g) {
    const std::string& fun = g.near_fun_play.kind;
    return fun == "ghast_dismount" || fun == "coaster_exit";
}

// The id counts only when the ray hit something, so an id in a record without a hit never matches
// a rule.
bool aims_at(const Main& g, int id) {
    return g.current_hit.hit && g.current_hit.id == id;
}

}  // namespace

// The table is static and its names are literals, so the returned span and pointers to its rules
// stay valid for the whole run. The lambdas capture nothing, which is what lets them convert to
// plain function pointers.
std::span<const BreakRule> BreakLadder::rules() {
    // The tool targets exist only while their tool is held; getting off a ride answers before
    // an attack; the aimed block's own rules come after everything near the player.
    static const BreakRule RULES[] = {
        {"flint on a portal frame",
         [](const Main& g) { return g.flint_target.hit ? "点" : nullptr; },
         [](Main& g) {
             // The method's true or false is dropped: the tap is spent whether or not the flint
             // did anything.
             g._try_use_flint();
             return Hold::Spent;
         }},
        {"water bucket", [](const Main& g) { return g.water_target.hit ? "倒" : nullptr; },
         [](Main& g) {
             g.try_use_water_bucket();
             return Hold::Spent;
         }},
        {"eye on an end frame", [](const Main& g) { return g.eye_target.hit ? "点" : nullptr; },
         [](Main& g) {
             g._try_use_eye();
             return Hold::Spent;
         }},
        {"off a ride",
         [](const Main& g) { return is_ride_exit(g) ? g.near_fun_play.verb.c_str() : nullptr; },
         [](Main& g) {
             g._trigger_fun_play();
             return Hold::Spent;
         }},
        {"a creature in reach",
         [](const Main& g) -> const char* {
             if (g.entities->find_attack_target(g.motion.state.feet, g._look_dir()).empty())
                 return nullptr;
             if (g.selected_item == B::MACE_ITEM) return "砸";
             if (g.selected_item == B::SWORD_ITEM || g.selected_item == B::AXE_ITEM) return "砍";
             return "打";
         },
         [](Main& g) {
             g._try_melee();
             return Hold::Free;  // a held button keeps striking
         }},
        {"an attraction",
         [](const Main& g) {
             // The label points into Main's own string rather than a copy, so it must be used
             // before the targeting replaces that string.
             return g.near_fun_play.empty() ? nullptr : g.near_fun_play.verb.c_str();
         },
         [](Main& g) {
             g._trigger_fun_play();
             return Hold::Spent;
         }},
        {"the star egg",
         [](const Main& g) {
             return g.entities->can_hatch_star_egg(g.motion.state.feet) ? "孵" : nullptr;
         },
         [](Main& g) {
             g._try_hatch_star_egg();
             return Hold::Spent;
         }},
        {"the ancient altar", [](const Main& g) { return g._at_ancient_altar() ? "激" : nullptr; },
         [](Main& g) {
             g._light_ancient_realm_portal();
             return Hold::Spent;
         }},
        {"an unlit realm frame",
         [](const Main& g) { return g._aims_at_unlit_realm_frame() ? "激" : nullptr; },
         [](Main& g) {
             g._light_realm_frame();
             return Hold::Spent;
         }},
        {"a villain",
         [](const Main& g) {
             return g.entities->find_nearby_villain(g.motion.state.feet) >= 0 ? "赶" : nullptr;
         },
         [](Main& g) {
             g._try_shoo_villain();
             return Hold::Spent;
         }},
        {"a chest", [](const Main& g) { return g._find_nearby_chest() >= 0 ? "开" : nullptr; },
         [](Main& g) {
             g._open_nearby_chest();
             return Hold::Spent;
         }},
        {"a kid egg",
         [](const Main& g) {
             return g.near_kid_egg.empty() ? nullptr : g.near_kid_egg.verb.c_str();
         },
         [](Main& g) {
             g._try_kid_egg();  // one still cooling down takes the tap and does nothing yet
             return Hold::Spent;
         }},
        {"a door",
         [](const Main& g) -> const char* {
             int i = g.near_door_idx;
             // An index outside the list makes the rule not apply instead of reading past the end.
             // With two doors, 0 and 1 pass, while -1 and 2 fall through to the next rule.
             if (i < 0 || i >= static_cast<int>(g.world->doors.size())) return nullptr;
             return g.world->doors[static_cast<std::size_t>(i)].open ? "关" : "开";
         },
         [](Main& g) {
             g._toggle_aimed_door();
             return Hold::OnDoor;
         }},
        {"a bed at night",
         [](const Main& g) {
             int i = g.near_bed_idx;
             // By day this gives null even beside a bed, so the button goes on to the later rules.
             return g.is_night && i >= 0 && i < static_cast<int>(g.world->beds.size()) ? "睡"
                                                                                       : nullptr;
         },
         [](Main& g) {
             g._sleep_in_bed();
             return Hold::Spent;
         }},
        {"a placed torch",
         [](const Main& g) {
             int i = g.near_torch_idx;
             return i >= 0 && i < static_cast<int>(g.world->torches.size()) ? "拆" : nullptr;
         },
         [](Main& g) {
             g._take_aimed_torch();
             return Hold::Spent;
         }},
        {"flint on TNT or gold",
         [](const Main& g) {
             // Holding flint is not enough: aimed at any other block, it falls through to the
             // rules below and can dig like another item.
             return g.selected_item == B::FLINT_ITEM && (aims_at(g, B::TNT) || aims_at(g, B::GOLD))
                        ? "点"
                        : nullptr;
         },
         [](Main& g) {
             // Lighting these blocks goes through the place action, so both buttons share one path
             // for it.
             g._do_place();
             return Hold::Spent;
         }},
        {"the jukebox", [](const Main& g) { return aims_at(g, B::JUKEBOX) ? "播" : nullptr; },
         [](Main& g) {
             g._play_jukebox();
             return Hold::Spent;
         }},
        {"the trial vault",
         [](const Main& g) { return aims_at(g, B::TRIAL_VAULT) ? "开" : nullptr; },
         [](Main& g) {
             // The verb has just confirmed a hit on this block, so the cell passed on is the
             // vault's own.
             g._open_trial_vault(g.current_hit.pos);
             return Hold::Spent;
         }},
        {"the dragon egg", [](const Main& g) { return aims_at(g, B::DRAGON_EGG) ? "摸" : nullptr; },
         [](Main& g) {
             g._tap_dragon_egg(g.current_hit.pos);
             return Hold::Spent;
         }},
        {"a lucky block", [](const Main& g) { return aims_at(g, B::LUCKY_BLOCK) ? "开" : nullptr; },
         [](Main& g) {
             g._trigger_lucky_block(g.current_hit.pos);
             return Hold::Spent;
         }},
        {"the temple's switch or plate", [](const Main& g) { return g._temple_cell_verb(); },
         [](Main& g) {
             g._try_temple_cell();
             return Hold::Spent;
         }},
        {"an animal",
         [](const Main& g) {
             // Nearness is enough here, whatever the aim, so an animal in reach keeps the button
             // from digging; the aimed blocks above still come first.
             return g.entities->find_nearby_animal(g.motion.state.feet) >= 0 ? "摸" : nullptr;
         },
         [](Main& g) {
             g._try_pet_animal();
             return Hold::Spent;
         }},
        // The staff turns HIM mode on and blinks ahead; it never digs.
        {"the HIM staff",
         [](const Main& g) { return g.selected_item == B::HIM_STAFF_ITEM ? "闪" : nullptr; },
         [](Main& g) {
             // While the staff is held this rule always applies, so the digging rule below is
             // never reached.
             g._him_shadow_blink();
             return Hold::Spent;
         }},
        // Last, always: the button digs, and a tap at the sky, the bottom of the world or a block
        // never mined is a swing at nothing.
        {"digging", [](const Main&) { return "挖"; },
         [](Main& g) {
             const RayHit& hit = g.current_hit;
             // The lowest layer, y = 0, cannot be dug, while y = 1 can. The ancient portal has no
             // rule of its own above, so a tap on it ends here and does nothing.
             if (hit.hit && hit.pos.y > 0 && !BreakLadder::is_never_mined(hit.id))
                 g._start_breaking(hit.pos, hit.id);
             return Hold::Free;
         }},
    };
    return RULES;
}

BreakLadder::Choice BreakLadder::here(const Main& game) {
    std::span<const BreakRule> all = rules();
    // Later rules are not even asked once one answers. With a sword in hand, a creature in reach
    // and a chest nearby, the creature rule returns 砍 and the chest has to wait.
    for (const BreakRule& rule : all)
        if (const char* verb = rule.verb(game)) return {&rule, verb};
    return {&all.back(), all.back().verb(game)};  // not reached: digging always applies
}

bool BreakLadder::is_never_mined(int id) {
    return id == B::JUKEBOX || id == B::TRIAL_VAULT || id == B::DRAGON_EGG ||
           id == B::LUCKY_BLOCK || id == B::ANCIENT_PORTAL;
}
