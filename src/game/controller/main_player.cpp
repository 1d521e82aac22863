#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// The player's frame: the stick and the buttons into the motion (player_motion.h), and what it
// did back out as sounds, noises, hurts and the walk's bob.

namespace {

using Key = platform::Key;

constexpr float LAVA_HURT_COOLDOWN = 1.6f;
constexpr float BOUND_MIN = 2.0f, BOUND_MAX = 126.0f;
// Far above anything that can be built or flown to in play; a wilder height (a script, a launch
// gone wrong) comes back to here and falls home.
constexpr float HEIGHT_LIMIT = 256.0f;
constexpr float WALK_THRESHOLD = 0.1f;
constexpr float WALK_PHASE_RATE = 9.5f;

glm::vec2 at_most_unit(glm::vec2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

bool Main::_update_player(float dt) {
    _keep_body_in_range();
    glm::vec2 input = _read_move_input();
    PlayerMotion::State& body = motion.state;
    glm::vec3 forward(-std::sin(body.yaw), 0.0f, -std::cos(body.yaw));
    glm::vec3 right(std::cos(body.yaw), 0.0f, -std::sin(body.yaw));
    glm::vec3 move = forward * input.y + right * input.x;
    _feel_liquids(dt);
    // The coaster places its rider itself (fun play's frame), who is never walking.
    if (fun_play->riding_coaster) return false;
    bool keys = !hud->is_modal_open();
    motion.set_input(move, jump_held || (keys && _platform.is_key_down(Key::Space)),
                     descend_held || (keys && _platform.is_key_down(Key::Shift)));
    motion.set_powers({.speed_boost = speed_boost_t > 0.0f,
                       .him = him_mode,
                       .swift_sneak = progress.ancient_swift_sneak,
                       .riding_ghast = fun_play->riding_ghast,
                       .gliding = _advance_glide(dt),
                       .look = _look_dir()});
    motion.update(*world, dt);
    if (motion.has_jumped() && !_quiet_underfoot(motion.jumped_from()))
        emit_ancient_sound(motion.jumped_from(), AncientCityMgr::Noise::Jump);
    if (motion.bounced()) {
        audio->play_sfx("boing");
        entities->spawn_particles(body.feet, Color::hex(0xe1f5fe), 8);
    }
    _keep_body_in_range();
    _catch_fall();
    float move_length = glm::length(move);
    bool walking = move_length > WALK_THRESHOLD;
    bool on_foot = (body.on_ground || body.in_water) && !body.flying;
    if (walking && on_foot) walk_bob += dt * WALK_PHASE_RATE * move_length;
    _count_ancient_steps(dt, walking && on_foot);
    return walking;
}

void Main::_keep_body_in_range() {
    auto finite = [](glm::vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    glm::vec3& feet = motion.state.feet;
    if (!finite(feet) || !finite(motion.state.velocity)) return teleport_to("spawn");
    feet.x = std::clamp(feet.x, BOUND_MIN, BOUND_MAX);
    feet.z = std::clamp(feet.z, BOUND_MIN, BOUND_MAX);
    feet.y = std::min(feet.y, HEIGHT_LIMIT);
}

glm::vec2 Main::_read_move_input() const {
    glm::vec2 input(0.0f);
    // An open panel keeps the keys for itself; the on-screen stick still steers.
    if (!hud->is_modal_open()) {
        auto held = [this](Key a, Key b) {
            return _platform.is_key_down(a) || _platform.is_key_down(b);
        };
        if (held(Key::W, Key::Up)) input.y += 1.0f;
        if (held(Key::S, Key::Down)) input.y -= 1.0f;
        if (held(Key::D, Key::Right)) input.x += 1.0f;
        if (held(Key::A, Key::Left)) input.x -= 1.0f;
    }
    return at_most_unit(input + hud->joy_vec);
}

void Main::_feel_liquids(float dt) {
    motion.probe_liquids(*world);
    if (motion.entered_water()) audio->play_sfx("splash");
    lava_hurt_cd = std::max(0.0f, lava_hurt_cd - dt);
    if (motion.state.in_lava && survival && lava_hurt_cd <= 0.0f) {
        lava_hurt_cd = LAVA_HURT_COOLDOWN;
        hurt_player(1);
    }
}

bool Main::_advance_glide(float dt) {
    if (elytra_glide_t <= 0.0f) return false;
    // Touching the ground ends a glide at once; otherwise it runs out.
    elytra_glide_t = motion.state.on_ground ? 0.0f : std::max(0.0f, elytra_glide_t - dt);
    return elytra_glide_t > 0.0f;
}
