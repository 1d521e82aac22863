#pragma once
#include "engine/color.h"

// Sky, ambient light, fog and the final colour pipeline. Colours are as painted (sRGB); the
// defaults are the overworld's fixed set-up by day.
struct Environment {
    // Procedural sky: top → horizon above, ground horizon → ground bottom below, and a sun disc
    // whose glow reaches `sun_disc_max_degrees` from its centre.
    Color sky_top = Color::hex(0x2e7de9);
    Color sky_horizon = Color::hex(0xb8e6ff);
    Color ground_bottom = Color::hex(0x3b5240);
    Color ground_horizon = Color::hex(0xa8d8f0);
    float sun_disc_max_degrees = 18.0f;

    Color ambient_color = Color::hex(0xb8d4f0);
    float ambient_energy = 0.35f;

    // Linear depth fog by distance from the camera.
    bool fog_enabled = true;
    Color fog_color = Color::hex(0xa8dcff);
    float fog_begin = 58.0f;
    float fog_end = 138.0f;

    // Filmic tone mapping.
    float tonemap_exposure = 0.88f;
    float tonemap_white = 1.45f;

    // Glow: what lies above the threshold (plus `glow_bloom` of everything) is blurred and added.
    bool glow_enabled = true;
    float glow_intensity = 0.42f;
    float glow_bloom = 0.0f;
    float glow_hdr_threshold = 1.75f;

    // Colour adjustment after tone mapping.
    bool adjustment_enabled = true;
    float adjustment_brightness = 0.97f;
    float adjustment_contrast = 1.05f;
    float adjustment_saturation = 1.06f;
};
