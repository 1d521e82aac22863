#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/sun_light.h"

// One shadow map's share of the view.
struct ShadowCascade {
    glm::mat4 view_proj{1.0f};  // world → light clip space; casters nearer the sun than the
                                // near plane are flattened onto it (pancaking)
    float begin = 0.0f;         // the near cascade: view depth along the camera's forward axis;
    float end = 0.0f;           // the wide one: distance from the camera
    float texel_world = 0.0f;   // size of one shadow-map texel in world units
    bool wide = false;
};

// Fits the sun's shadow maps around the camera. With two cascades the first covers the near
// slice of the view: a sphere around it, so its size never changes as the view turns, with its
// centre snapped to whole texels, so shadow edges stay put while the player walks. The last (or
// only) cascade is wide: everything within the shadow distance of the camera, moving in steps
// of several cells and measuring depth across the fixed bounds, so its picture of the static
// world can be kept from frame to frame.
class ShadowCascades {
  public:
    static constexpr int MAX = 2;
    static constexpr float WIDE_STEP = 4.0f;  // world units the wide cascade moves by

    void fit(const Camera& camera, float aspect, const SunLight& sun, int map_size);

    int count() const { return _count; }
    const ShadowCascade& operator[](int i) const { return _cascades[i]; }

  private:
    static ShadowCascade _fit_slice(const Camera& camera, float aspect, const SunLight& sun,
                                    int map_size, float begin, float end);
    static ShadowCascade _fit_wide(const Camera& camera, const SunLight& sun, int map_size,
                                   float begin, float radius);

    std::array<ShadowCascade, MAX> _cascades{};
    int _count = 0;
};
