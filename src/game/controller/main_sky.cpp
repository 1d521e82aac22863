#include <algorithm>
#include <cmath>

#include "game/controller/main.h"
#include "game/controller/realm_rules.h"

namespace {

constexpr double DAY_SECONDS = 360.0;
constexpr float TWO_PI = 6.28318531f;
constexpr float FIXED_GROUND_DARKENING = 0.6f;
// The bottom of the lower sky over the overworld, by day and by night.
const Color DAY_GROUND = Color::hex(0x3b5240);
const Color NIGHT_GROUND = Color::hex(0x0a1020);

Color mix(Color a, Color b, float f) {
    return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                 a.a + (b.a - a.a) * f);
}

// The lower sky leaves the horizon in the horizon's own colour and darkens towards `bottom`.
void set_lower_sky(SkyState& sky, Color bottom) {
    sky.ground_horizon = sky.horizon;
    sky.ground_bottom = bottom;
}

// Under a fixed sky (a realm, the temple's chamber) the bottom is the horizon darkened.
Color ground_under(Color horizon) {
    return mix(horizon, Color::hex(0x000000), FIXED_GROUND_DARKENING);
}

void apply_look(SkyState& sky, const RealmLook& look) {
    sky.top = Color::hex(look.top);
    sky.horizon = Color::hex(look.horizon);
    set_lower_sky(sky, ground_under(sky.horizon));
    sky.fog_color = Color::hex(look.fog);
    sky.fog_begin = look.fog_begin;
    sky.fog_end = look.fog_end;
    sky.sun_rotation = look.sun_rotation;
    sky.sun_energy = look.sun_energy;
    sky.sun_color = Color::hex(look.sun_color);
    sky.ambient_color = Color::hex(look.ambient);
    sky.ambient_energy = look.ambient_energy;
}

}  // namespace

void Main::update_sky(double dt) {
    const RealmRules& rules = realm_rules(realm);
    if (rules.fixed_look) {
        apply_look(sky, rules.look);
        // In the nether the night flag keeps the value it had when the player arrived.
        if (rules.night != RealmNight::AS_ARRIVED) is_night = rules.night == RealmNight::NIGHT;
        return;
    }
    if (time_auto) world_time = std::fmod(world_time + dt / DAY_SECONDS, 1.0);
    float h = std::sin((static_cast<float>(world_time) - 0.25f) * TWO_PI);
    float d = std::clamp(1.7f * h + 0.5f, 0.0f, 1.0f);
    float w = std::clamp(1.0f - 2.8f * std::fabs(h), 0.0f, 1.0f);
    is_night = d < 0.34f;
    sky.top = mix(Color::hex(0x122048), Color::hex(0x2d7be8), d);
    sky.horizon = mix(Color::hex(0x213668), Color::hex(0xbce6ff), d);
    if (w > 0.01f) {
        sky.top = mix(sky.top, Color::hex(0x5c3a85), 0.55f * w);
        sky.horizon = mix(sky.horizon, Color::hex(0xff8a4c), 0.78f * w);
    }
    Color ground = mix(NIGHT_GROUND, DAY_GROUND, d);
    bool in_chamber = temple.player_in_chamber;  // the temple's underground chamber
    if (in_chamber) {
        sky.top = Color::hex(0x1c1324);
        sky.horizon = Color::hex(0x2e1c18);
        ground = ground_under(sky.horizon);
    }
    set_lower_sky(sky, ground);
    sky.fog_color = sky.horizon;
    sky.fog_begin = in_chamber ? 18.0f : 58.0f;
    sky.fog_end = in_chamber ? 48.0f : 138.0f;
    if (is_night) {
        sky.sun_rotation = glm::vec3(-0.85f, 0.58f, 0.0f);
        sky.sun_energy = 0.46f;
        sky.sun_color = Color::hex(0x9bbdff);
        sky.ambient_color = Color::hex(0x4f6899);
        sky.ambient_energy = 0.62f;
    } else {
        sky.sun_rotation = glm::vec3(-0.92f, 0.58f, 0.0f);
        // The sky lights the shade nearly white, so a white wall out of the sun reads light grey
        // rather than slate, and sun and sky together make it white; both dim towards dusk.
        sky.sun_energy = 0.42f + 0.88f * d;
        sky.sun_color =
            mix(Color::hex(0xffae66), Color::hex(0xfff2d6), std::clamp(1.3f * d, 0.0f, 1.0f));
        sky.ambient_color = Color::hex(0xe8eef4);
        sky.ambient_energy = 0.55f + 0.8f * d;
    }
}
