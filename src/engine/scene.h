#pragma once
#include <vector>

#include "engine/camera.h"
#include "engine/environment.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/screen_area.h"
#include "engine/sun_light.h"

// Everything the renderer draws in one frame. The game fills it; the renderer only reads it.
struct Scene {
    Node root;             // the 3D world tree: boxes, meshes, labels, point lights
    Node camera_attached;  // children hang from the camera (the held item), in camera space
    // The world's chunk meshes by pass; vertices are in world space.
    std::vector<const MeshHolder*> opaque_meshes;
    std::vector<const MeshHolder*> plant_meshes;
    std::vector<const MeshHolder*> blended_meshes;
    Camera camera;
    SunLight sun;
    Environment environment;
    // False while something covers the world (a panel): its labels are then not drawn, so no
    // sign reads faintly through the panel or its see-through buttons.
    bool labels_shown = true;
    // Where the interface's buttons and pills lie, in its units across `interface_size`: world
    // labels leave them out, so no sign shows through a see-through button.
    std::vector<ScreenArea> label_holes;
    glm::vec2 interface_size{0.0f};
    // Changes when the scene becomes another place (a realm): a renderer that fits the device
    // then holds the new world back behind its sky for as many frames as the driver needs to
    // make ready the programs its kinds of draw want, rather than stopping a frame for them.
    unsigned place = 0;
};
