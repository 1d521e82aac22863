#pragma once
// What each realm looks like and how it is entered: one row per realm, read by the sky, travel,
// the status line and the dump. The realm's names and save key are the world's (realm.h).

#include <cstdint>

#include <glm/vec3.hpp>

#include "game/world/realm.h"

// A realm's fixed sky; the overworld has none and follows its clock instead.
struct RealmLook {
    std::uint32_t top, horizon, fog;
    float fog_begin, fog_end;
    glm::vec3 sun_rotation;
    float sun_energy;
    std::uint32_t sun_color, ambient;
    float ambient_energy;
};

enum class RealmNight { DAY, NIGHT, AS_ARRIVED };

// How a realm takes in a traveller: where they stand and look, how long before a portal may take
// them again (so one who arrives inside a portal sheet is not sent straight back), what they
// hear and feel, the music's moods, and what is said on the way in and on the way home.
struct RealmArrival {
    glm::vec3 pos{0.0f};      // the feet; the overworld takes the traveller to the return position
    bool keeps_view = false;  // true only for the overworld: the traveller looks where they did
    float yaw = 0.0f, pitch = 0.0f;
    float cooldown = 2.4f;
    const char* sfx = "portal_travel";
    int buzz_ms = 0;
    float shake = 0.0f;
    bool nether_mood = false, ancient_mood = false;
    const char* arrive_toast = "";  // an announced arrival; the overworld's comes from home_toast
    const char* home_toast = "";    // an announced return from this realm to the overworld
};

struct RealmRules {
    Realm realm;
    bool fixed_look;  // false only for the overworld
    RealmLook look;
    RealmNight night;
    RealmArrival arrival;
};

const RealmRules& realm_rules(Realm r);
