#pragma once
// game/controller/: travel between the realms by portal: the meter, its cooldown and where a
// trip home lands. Main does the switch itself (realm_rules.h holds each realm's arrival).

#include <string>

#include <glm/vec3.hpp>

#include "game/world/realm.h"

class WorldData;

// The portals' state: the meter that fills while the player stands in a sheet, the cooldown
// after an arrival or the realm selector, and the overworld spot a trip home lands on. Reset
// by every profile load (the child starts in the overworld), never saved. Main asks it every
// frame in play and is told when a trip is due.
class Travel {
  public:
    std::string portal_kind = "nether";         // the kind last touched, which tints the HUD
    float charge = 0.0f;                        // 0 to 1; at 1 the portal takes the player
    float cooldown = 0.0f;                      // seconds; runs down only outside a portal
    glm::vec3 return_pos{48.5f, 15.2f, 50.5f};  // where a trip home lands

    // What a frame at `feet` in `realm` asks of Main: the meter just started humming, the
    // ancient city's gate asks where to go (the realm selector), or a trip to `to` is due.
    struct Step {
        bool hum = false;
        bool offer_realms = false;
        bool travels = false;
        Realm to = Realm::OVERWORLD;
    };
    Step update(const WorldData& grid, glm::vec3 feet, Realm realm, float dt);

    // The realm selector opened, or closed without a choice: the gate holds still until the
    // child steps out of it.
    void hold_at_gate();
    // A realm chosen in the selector: the meter empties and a short cooldown follows.
    void chose_realm();
    // A switch of realm: the meter starts empty there.
    void left_realm() { charge = 0.0f; }
    // An arrival: the portals there wait `seconds` before they take the player again.
    void arrived(float seconds) { cooldown = seconds; }
    // Every profile load: the child starts in the overworld with no trip under way.
    void reset();
};
