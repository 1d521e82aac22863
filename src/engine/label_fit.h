#pragma once
#include <glm/glm.hpp>

#include "engine/camera.h"

// How a world label is drawn from where the camera stands. A sign seen from two steps away would
// otherwise fill half the screen, and a fixed sign seen from behind would read mirror-image, so:
// - its size on screen is capped (a share of the view's height and of its width), shrinking it
//   about its centre;
// - it fades out as the camera comes within a couple of cells, and is gone closer still;
// - a fixed label seen from its back is turned over, so its text always reads left to right;
// - one that runs off an edge of the view fades as it leaves, rather than being cut in half.
struct LabelFit {
    static constexpr float MAX_SCREEN_HEIGHT = 0.075f;  // of the view's height
    static constexpr float MAX_SCREEN_WIDTH = 0.5f;     // of the view's width
    static constexpr float FADE_FROM = 2.6f;            // cells from the camera: fully drawn
    static constexpr float GONE_AT = 1.3f;              // cells: not drawn at all
    static constexpr float EDGE_FADE_FROM = 0.9f;       // of its height (or width) on screen: drawn
    static constexpr float EDGE_GONE_AT = 0.5f;         // of it on screen: not drawn

    glm::mat4 model{1.0f};  // the unit quad (−0.5 … 0.5 in x and y) to the world
    float alpha = 0.0f;     // 0: not drawn

    // `transform` is the label node's world transform, `size` the text picture's size in world
    // units (before the node's scale); `aspect` is the view's width over its height.
    static LabelFit fit(const glm::mat4& transform, glm::vec2 size, bool billboard,
                        const Camera& camera, float aspect);

  private:
    // 1 while the fitted label lies on screen, down to 0 as it runs off an edge.
    static float _on_screen_fade(const glm::mat4& model, const Camera& camera, float view_height,
                                 float aspect);
};
