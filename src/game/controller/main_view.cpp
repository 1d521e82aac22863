/*
 * Brings the scene up to date from two sides: one function relists the chunk meshes the mesher
 * holds, the other copies the camera, label, sky and sun values across.
 */
#include "game/controller/main.h"
#include "game/look/chunk_mesher.h"

// The renderer only reads the scene; these keep it in step with the controller's state.

void Main::_register_world_meshes() {
    // The lists store plain pointers to the mesher's own holders, so they must be rebuilt whenever
    // those holders move or go away.
    scene.opaque_meshes.clear();
    scene.plant_meshes.clear();
    scene.blended_meshes.clear();
    for (const MeshHolder& h : mesher->opaque_nodes) scene.opaque_meshes.push_back(&h);
    for (const MeshHolder& h : mesher->plant_nodes) scene.plant_meshes.push_back(&h);
    for (const MeshHolder& h : mesher->trans_nodes) scene.blended_meshes.push_back(&h);
}

void Main::_sync_scene() {
    scene.camera.position = camera.pos;
    // look_at is given only the target, so the position is set first.
    scene.camera.look_at(camera.target);
    scene.camera_attached.visible = camera.held_item_visible;
    scene.labels_shown = !hud->is_modal_open();
    scene.label_holes = hud->covered_areas();
    scene.interface_size = hud->screen_size();
    Environment& env = scene.environment;
    env.sky_top = sky.top;
    env.sky_horizon = sky.horizon;
    env.ground_horizon = sky.ground_horizon;
    env.ground_bottom = sky.ground_bottom;
    env.fog_color = sky.fog_color;
    env.fog_begin = sky.fog_begin;
    env.fog_end = sky.fog_end;
    env.ambient_color = sky.ambient_color;
    env.ambient_energy = sky.ambient_energy;
    scene.sun.set_rotation(sky.sun_rotation);
    scene.sun.energy = sky.sun_energy;
    scene.sun.color = sky.sun_color;
}
