/*
 * Flattens a scene into separate lists of boxes, meshes, labels and lights, ordered for drawing. A
 * collection empties the lists, adds the world's meshes, walks the two node trees while
 * multiplying transforms down from parent to child, and sorts last, by distance from the camera.
 * Entries borrow materials and labels by raw pointer, so those must outlive the use of the list.
 */
#include "engine/draw_list.h"

#include <algorithm>

#include "engine/scene.h"

namespace {

std::vector<MeshDraw>& pass_for(DrawList& list, const Material& material) {
    switch (material.transparency) {
        case Material::Transparency::AlphaCut:
            return list.cut_meshes;
        case Material::Transparency::AlphaBlend:
            return list.blended_meshes;
        case Material::Transparency::None:
            break;
    }
    return list.opaque_meshes;
}

float distance_sq(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void DrawList::collect(const Scene& scene) {
    opaque_boxes.clear();
    blended_boxes.clear();
    opaque_meshes.clear();
    cut_meshes.clear();
    blended_meshes.clear();
    labels.clear();
    lights.clear();
    // Must be set before the walks, which read it at each label.
    _labels_shown = scene.labels_shown;
    _add_world_meshes(scene.opaque_meshes, opaque_meshes);
    _add_world_meshes(scene.plant_meshes, cut_meshes);
    _add_world_meshes(scene.blended_meshes, blended_meshes);
    _walk(scene.root, glm::mat4(1.0f));
    // Starting from the camera's transform makes these nodes' positions relative to the camera, so
    // they follow its moves and turns.
    _walk(scene.camera_attached, scene.camera.transform());
    _sort(scene.camera.position);
}

void DrawList::_add_world_meshes(const std::vector<const MeshHolder*>& holders,
                                 std::vector<MeshDraw>& into) {
    for (const MeshHolder* holder : holders) {
        if (!holder || !holder->mesh || holder->mesh->empty() || !holder->material) continue;
        glm::vec3 center(holder->center[0], holder->center[1], holder->center[2]);
        const MeshHolder* coarse = holder->coarse;
        // World meshes get the identity transform, so `center` alone tells the sort where each one
        // lies.
        into.push_back({glm::mat4(1.0f), holder->mesh, holder->material.get(), center, true,
                        coarse != nullptr, coarse ? coarse->mesh : nullptr});
    }
}

void DrawList::_walk(const Node& node, const glm::mat4& parent) {
    // Returning here hides the whole subtree, not just this node.
    if (!node.visible) return;
    glm::mat4 world = parent * node.local_transform();
    if (const BoxShape* box = node.box(); box && box->material) {
        // Only AlphaBlend is singled out: an AlphaCut box joins the opaque boxes, unlike a mesh,
        // which has a list for it.
        bool blended = box->material->transparency == Material::Transparency::AlphaBlend;
        (blended ? blended_boxes : opaque_boxes).push_back({world, box->material.get()});
    } else if (const MeshShape* mesh = node.mesh();
               mesh && mesh->mesh && !mesh->mesh->empty() && mesh->material) {
        // The sort distance is taken from the node's origin, not from the middle of its mesh.
        pass_for(*this, *mesh->material)
            .push_back({world, mesh->mesh, mesh->material.get(), glm::vec3(world[3]), false, false,
                        nullptr});
    } else if (const Label3D* label = node.label(); label && !label->text.empty()) {
        if (_labels_shown) labels.push_back({world, label});
    } else if (const PointLight* light = node.light()) {
        lights.push_back({glm::vec3(world[3]), *light});
    }
    for (const auto& child : node.children()) _walk(*child, world);
}

void DrawList::_sort(glm::vec3 eye) {
    auto farther_first = [eye](glm::vec3 a, glm::vec3 b) {
        return distance_sq(a, eye) > distance_sq(b, eye);
    };
    // Blended things go farthest first, so nearer ones mix over what is already drawn behind them;
    // the stable sort keeps equal distances in collection order.
    std::stable_sort(
        blended_meshes.begin(), blended_meshes.end(),
        [&](const MeshDraw& a, const MeshDraw& b) { return farther_first(a.center, b.center); });
    std::stable_sort(blended_boxes.begin(), blended_boxes.end(),
                     [&](const BoxDraw& a, const BoxDraw& b) {
                         return farther_first(glm::vec3(a.transform[3]), glm::vec3(b.transform[3]));
                     });
    std::stable_sort(labels.begin(), labels.end(), [&](const LabelDraw& a, const LabelDraw& b) {
        return farther_first(glm::vec3(a.transform[3]), glm::vec3(b.transform[3]));
    });
    // Opaque and cut-out meshes nearest first, so hidden fragments fail the depth test early.
    for (auto* pass : {&opaque_meshes, &cut_meshes})
        std::stable_sort(pass->begin(), pass->end(), [&](const MeshDraw& a, const MeshDraw& b) {
            // Swapping the arguments turns farthest first into nearest first.
            return farther_first(b.center, a.center);
        });
    std::stable_sort(lights.begin(), lights.end(), [&](const LightDraw& a, const LightDraw& b) {
        return distance_sq(a.position, eye) < distance_sq(b.position, eye);
    });
    // Cutting after the sort drops the farthest lights; before it, the survivors would depend on
    // tree order.
    if (lights.size() > MAX_LIGHTS) lights.resize(MAX_LIGHTS);
}
