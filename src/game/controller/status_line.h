#pragma once
#include <string>

#include "game/world/realm.h"

// What the status banner needs to know this frame, gathered by the controller.
struct StatusFacts {
    Realm realm = Realm::OVERWORLD;
    bool dragon_fight_on = false;
    int dragon_hp = 0, crystals_left = 0;
    bool warden_awake = false;
    int warden_hp = 0;
    int alarm_level = 0;
    bool realm_portal_lit = false;
    int echo_shards = 0;
    bool quiet = false;  // sneaking, or standing on wool
    int lava_phase = 0;  // 0 none, 1 get ready, 2+ running
    float lava_timer = 0.0f;
    bool riding_ghast = false, riding_coaster = false;
    float elytra_glide_t = 0.0f;
    bool temple_tnt_armed = false;
    float tnt_fuse = 0.0f;
    bool in_temple_chamber = false, in_temple = false;
    bool in_desert = false, temple_summoned = false;
    int temple_chests_opened = 0;
    int guardian_hp = 0, him_hp = 0;  // above 0 while the boss hunts
    float speed_boost_t = 0.0f;
    bool him_mode = false;
};

// The one-line banner: the first case that holds wins; an empty line hides the banner.
class StatusLine {
  public:
    static std::string build(const StatusFacts& facts);
};
