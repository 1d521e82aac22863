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

struct RealmRules {
    Realm realm;
    bool fixed_look;  // false only for the overworld
    RealmLook look;
    RealmNight night;
};

const RealmRules& realm_rules(Realm r);
