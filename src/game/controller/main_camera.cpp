#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/controller/main.h"
#include "game/look/held_item_model.h"
#include "game/world/blocks.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float EYE_HEIGHT = 1.62f, SNEAK_EYE_HEIGHT = 1.36f;
constexpr float EYE_BOB = 0.035f, SNEAK_EYE_BOB = 0.015f;
constexpr float SHAKE_VISIBLE = 0.01f, SHAKE_REACH = 0.15f;

constexpr float BEHIND_DISTANCE = 3.8f, BEHIND_LIFT = 0.22f;
constexpr float FRONT_DISTANCE = 3.2f, FRONT_LIFT = 0.05f;
// The front camera follows only part of the pitch and sits a little high, so the child's face
// stays in view when looking up or down.
constexpr float FRONT_PITCH_SHARE = 0.45f, FRONT_TILT = 0.06f;
constexpr float FACE_HEIGHT = 1.18f;
constexpr float MIN_LOOK_DISTANCE = 0.2f;

constexpr float SHORT_SEGMENT = 0.2f;
// Samples a tenth of a cell apart find a surface within that much; the camera stops WALL_GAP
// short of the first sample in the way, which keeps the view's near corners (0.2 from the
// camera on the widest screen) out of it.
constexpr float FIRST_SAMPLE = 0.35f, SAMPLE_STEP = 0.1f, WALL_GAP = 0.3f;
// The nearest a pulled-in camera comes to the eye: outside the head, with room for the view's
// near corners, so the screen never shows the head's inside.
constexpr float HEAD_OUTSIDE = 0.5f;
// A behind camera pulled in by a wall rises as it comes closer, up to this much over its usual
// height when it stands at the eye, so the head sinks below the middle of the view instead of
// covering it.
constexpr float PULLED_IN_RISE = 1.0f;
// The head, about this round about the eye. Where the back of it would still fill more than a
// third of the view's height, a dark square where the world should be, the body is left out and
// the view shows past it; the face seen from in front may come closer, up to most of the view.
constexpr float HEAD_RADIUS = 0.3f;
constexpr float BACK_OF_HEAD_SHARE = 0.33f, FACE_SHARE = 0.6f;

// A pane (a portal's sheet, a glass pane) is drawn as a thin sheet through its cell's middle,
// 0.12 either side of it: the camera may stand in the rest of the cell. As the mesher lays it,
// it runs along x when a block beside it in x holds it, otherwise along z.
constexpr float PANE_REACH = 0.15f;

bool pane_runs_along_x(const WorldData& w, int x, int y, int z) {
    const int id = w.get_block(x, y, z);
    return Blocks::holds_pane(id, w.get_block(x - 1, y, z)) ||
           Blocks::holds_pane(id, w.get_block(x + 1, y, z));
}

// Whatever is drawn at `p` stands in the camera's way: walls, but also portal sheets, plants and
// panes, which the camera would otherwise sink into and fill the screen with. Only air and
// liquids (seen from inside as a tint) let it through.
bool in_the_camera_way(const WorldData& w, glm::vec3 p) {
    const glm::ivec3 c(WorldData::cell_of(p.x), WorldData::cell_of(p.y), WorldData::cell_of(p.z));
    const BlockDef& def = Blocks::get_def(w.get_block(c.x, c.y, c.z));
    if (def.shape == BlockShape::NONE || def.liquid) return false;
    if (def.shape != BlockShape::PANE) return true;
    float across = pane_runs_along_x(w, c.x, c.y, c.z) ? p.z : p.x;
    return std::abs(across - std::floor(across) - 0.5f) <= PANE_REACH;
}

// Whether the head about `eye` lies in the camera's view and covers more than `share` of its
// height.
bool head_fills_view(const CameraPose& camera, glm::vec3 eye, float share) {
    glm::vec3 to_head = eye - camera.pos;
    float distance = glm::length(to_head);
    if (distance <= HEAD_RADIUS) return true;
    float radius = std::asin(HEAD_RADIUS / distance);
    float half_fov = glm::radians(Camera::FOV_DEGREES) * 0.5f;
    if (radius < share * half_fov) return false;
    float off_axis = std::acos(std::clamp(
        glm::dot(to_head / distance, glm::normalize(camera.target - camera.pos)), -1.0f, 1.0f));
    return off_axis - radius < half_fov;
}

constexpr float HELD_REST_YAW = -0.38f;

}  // namespace

void Main::_setup_camera_and_held() {
    held_root = scene.camera_attached.add_group("held_item_root");
    _sway_held_item();
    camera.held_item_visible = false;
    // The held item's model itself is built under the root when an item is selected.
}

glm::vec3 Main::_shown_feet() const {
    return motion.state.feet - glm::vec3(0.0f, motion.state.step_ease, 0.0f);
}

void Main::_place_camera() {
    float bob = motion.state.sneaking ? SNEAK_EYE_BOB : EYE_BOB;
    float eye_height =
        (motion.state.sneaking ? SNEAK_EYE_HEIGHT : EYE_HEIGHT) + std::sin(walk_bob) * bob;
    glm::vec3 eye = _shown_feet() + glm::vec3(0.0f, eye_height, 0.0f);
    if (shake > SHAKE_VISIBLE) {
        eye.x += static_cast<float>(_rng.randf_range(-1.0, 1.0)) * shake * SHAKE_REACH;
        eye.y += static_cast<float>(_rng.randf_range(-1.0, 1.0)) * shake * SHAKE_REACH;
    }
    glm::vec3 look = _look_dir();
    if (cam_mode == CamMode::Behind) {
        glm::vec3 behind = eye + glm::vec3(0.0f, BEHIND_LIFT, 0.0f) - look * BEHIND_DISTANCE;
        camera.pos = _safe_cam_pos(eye, behind);
        float room = glm::distance(camera.pos, eye) / glm::distance(behind, eye);
        glm::vec3 risen = camera.pos + glm::vec3(0.0f, PULLED_IN_RISE * (1.0f - room), 0.0f);
        // Only where the way up to it is open too: under a low ceiling it stays where it is.
        if (room < 1.0f && glm::distance(_safe_cam_pos(eye, risen), risen) < 1e-4f)
            camera.pos = risen;
        camera.target = camera.pos + look;
    } else if (cam_mode == CamMode::Front) {
        _place_front_camera(eye);
    } else {
        camera.pos = eye;
        camera.target = eye + look;
    }
    float share = cam_mode == CamMode::Front ? FACE_SHARE : BACK_OF_HEAD_SHARE;
    camera.body_shown = cam_mode != CamMode::Eye && !head_fills_view(camera, eye, share);
}

void Main::_place_front_camera(glm::vec3 eye) {
    float pitch = FRONT_PITCH_SHARE * ppitch;
    glm::vec3 front = glm::normalize(glm::vec3(-std::sin(motion.state.yaw) * std::cos(pitch),
                                               std::sin(pitch) + FRONT_TILT,
                                               -std::cos(motion.state.yaw) * std::cos(pitch)));
    glm::vec3 last_forward = camera.target - camera.pos;
    camera.pos =
        _safe_cam_pos(eye, eye + glm::vec3(0.0f, FRONT_LIFT, 0.0f) + front * FRONT_DISTANCE);
    glm::vec3 face = _shown_feet() + glm::vec3(0.0f, FACE_HEIGHT, 0.0f);
    // Right against the face there is no sensible direction, so the view keeps its last one.
    bool far_enough = glm::distance(camera.pos, face) > MIN_LOOK_DISTANCE;
    camera.target = far_enough ? face : camera.pos + last_forward;
}

void Main::_sway_held_item() {
    float s = std::sin(swing_anim * PI);
    float bob = std::abs(std::sin(walk_bob * 0.5f)) * 0.02f;
    held_root->position = HeldItemModel::rest_position(hud->screen_size()) +
                          glm::vec3(-0.14f * s, -0.09f * s - bob, -0.12f * s);
    held_root->rotation = glm::vec3(-0.85f * s, HELD_REST_YAW - 0.5f * s, 0.0f);
}

glm::vec3 Main::_safe_cam_pos(glm::vec3 from, glm::vec3 to) const {
    glm::vec3 segment = to - from;
    float length = glm::length(segment);
    if (length <= SHORT_SEGMENT) return to;
    glm::vec3 dir = segment / length;
    for (int i = 0;; ++i) {
        float d = FIRST_SAMPLE + SAMPLE_STEP * static_cast<float>(i);
        if (d >= length) break;
        // Pull in short of what is in the way, but never into the player's own head.
        if (in_the_camera_way(*world, from + dir * d))
            return from + dir * std::max(HEAD_OUTSIDE, d - WALL_GAP);
    }
    return to;
}
