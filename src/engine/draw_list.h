#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/node.h"

struct Scene;

struct BoxDraw {
    glm::mat4 transform;
    const Material* material;
};

struct MeshDraw {
    glm::mat4 transform;
    std::shared_ptr<const MeshData> mesh;
    const Material* material;
    glm::vec3 center;  // where it sits, for sorting
    bool world;        // one of the world's chunk meshes (static between edits)
    // A chunk mesh's coarser stand-in, when it has one in step (MeshHolder::coarse): null
    // `coarse_mesh` then means nothing is drawn far away.
    bool has_coarse;
    std::shared_ptr<const MeshData> coarse_mesh;
};

struct LabelDraw {
    glm::mat4 transform;
    const Label3D* label;
};

struct LightDraw {
    glm::vec3 position;
    PointLight light;
};

// One frame of a scene flattened for drawing: every visible box, mesh, label and point light with
// its world transform, sorted into passes. Built on the CPU so the renderer only issues draws.
class DrawList {
  public:
    static constexpr int MAX_LIGHTS = 8;

    // Replaces the lists with what `scene` shows now. Pointers stay valid while the scene is
    // unchanged.
    void collect(const Scene& scene);

    std::vector<BoxDraw> opaque_boxes;
    std::vector<BoxDraw> blended_boxes;
    std::vector<MeshDraw> opaque_meshes;   // front to back
    std::vector<MeshDraw> cut_meshes;      // front to back
    std::vector<MeshDraw> blended_meshes;  // back to front
    std::vector<LabelDraw> labels;         // back to front
    std::vector<LightDraw> lights;         // the nearest MAX_LIGHTS to the camera, nearest first

  private:
    bool _labels_shown = true;  // the scene's, for the walk
    void _walk(const Node& node, const glm::mat4& parent);
    void _add_world_meshes(const std::vector<const MeshHolder*>& holders,
                           std::vector<MeshDraw>& into);
    void _sort(glm::vec3 eye);
};
