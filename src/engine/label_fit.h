#pragma once
#include <glm/glm.hpp>

#include "engine/camera.h"

// How a world label is drawn from where the camera stands. A sign seen from two steps away would
// otherwise fill half the screen, and a fixed sign seen from behind would read mirror-image, so:
// - its size on screen is capped (a share of the view's height and of its width), shrinking it
//   about its centre;
// - it fades out as the camera comes within a couple of cells, and is gone closer still;
// - a fixed label seen from its back is turned over, so its text always reads left to right.
struct LabelFit {
    static constexpr float MAX_SCREEN_HEIGHT = 0.075f;  // of the view's height
    static constexpr float MAX_SCREEN_WIDTH = 0.5f;     // of the view's width
    static constexpr float FADE_FROM = 2.6f;            // cells from the camera: fully drawn
    static constexpr float GONE_AT = 1.3f;              // cells: not drawn at all

    glm::mat4 model{1.0f};  // the unit quad (−0.5 … 0.5 in x and y) to the world
    float alpha = 0.0f;     // 0: not drawn

    // `transform` is the label node's world transform, `size` the text picture's size in world
    // units (before the node's scale); `aspect` is the view's width over its height.
    static LabelFit fit(const glm::mat4& transform, glm::vec2 size, bool billboard,
                        const Camera& camera, float aspect);
};
