#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/sun_light.h"

// One slice of the view covered by one shadow map.
struct ShadowCascade {
    glm::mat4 view_proj{1.0f};  // world → light clip space; casters nearer the sun than the
                                // near plane are flattened onto it (pancaking)
    float begin = 0.0f;         // view distance along the camera's forward axis
    float end = 0.0f;
    float texel_world = 0.0f;  // size of one shadow-map texel in world units
};

// Fits the sun's shadow maps around the camera: each cascade is a sphere around its slice of the
// view, so its size never changes as the view turns, and its centre snaps to whole texels, so
// shadow edges stay put while the player walks.
class ShadowCascades {
  public:
    static constexpr int MAX = 2;

    void fit(const Camera& camera, float aspect, const SunLight& sun, int map_size);

    int count() const { return _count; }
    const ShadowCascade& operator[](int i) const { return _cascades[i]; }

  private:
    static ShadowCascade _fit_one(const Camera& camera, float aspect, const SunLight& sun,
                                  int map_size, float begin, float end);

    std::array<ShadowCascade, MAX> _cascades{};
    int _count = 0;
};
