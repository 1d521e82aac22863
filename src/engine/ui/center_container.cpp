/*
 * Sizes each visible child from its minimum and its share of the container, then centres it.
 */
#include "engine/ui/center_container.h"

#include <algorithm>

namespace ui {

void CenterContainer::arrange_children() {
    glm::vec2 room = glm::max(size - 2.0f * inset, glm::vec2(0.0f));
    for (const auto& child : children()) {
        if (!child->visible) continue;
        glm::vec2 want = child->min_size();
        for (int axis = 0; axis < 2; ++axis) {
            // With size 1000, fraction 0.98 and inset 20, the share of 980 is cut to 960, but a
            // child minimum of 970 would win.
            if (fraction[axis] > 0.0f)
                want[axis] =
                    std::max(want[axis], std::min(size[axis] * fraction[axis], room[axis]));
        }
        child->size = want;
        child->position = (size - want) * 0.5f;
    }
}

}  // namespace ui
