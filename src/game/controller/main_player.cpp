#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// The player is a 0.6 × 1.76 × 0.6 box standing on `ppos`; it moves axis by axis against solid
// cells and closed doors, so sliding along a wall keeps the free axis.

namespace {

using Key = platform::Key;

constexpr float HALF_WIDTH = 0.3f;
constexpr float BODY_HEIGHT = 1.76f;
// Placing tests a slightly smaller box, so a block can go right beside or under the feet.
constexpr float PLACE_HALF_WIDTH = 0.29f;
constexpr float PLACE_BOTTOM = 0.02f, PLACE_TOP = 1.75f;
constexpr float FOOT_PROBE = 0.45f;
constexpr float UNDER_PROBE = 0.15f;
constexpr float LAVA_HURT_COOLDOWN = 1.6f;

constexpr float AIR_RIDE_SPEED = 8.8f;
constexpr float SWIM_SPEED = 3.6f;
constexpr float SNEAK_SPEED = 2.4f;
constexpr float SWIFT_SNEAK_SPEED = 3.6f;
constexpr float SOUL_SAND_SPEED = 3.8f;
constexpr float WALK_SPEED = 4.9f;
constexpr float BOOST_FACTOR = 1.65f;
constexpr float HIM_SPEED_FACTOR = 1.45f;

constexpr float AIR_RIDE_CLIMB = 6.6f;
constexpr float GLIDE_SINK_RATE = 4.2f;
constexpr float GLIDE_MAX_SINK = 2.6f;
constexpr float GLIDE_SPEED = 11.5f;
constexpr float SWIM_UP_SPEED = 5.0f;
constexpr float SWIM_SINK_RATE = 6.0f;
constexpr float SWIM_MAX_SINK = 2.4f;
constexpr float GRAVITY = 22.0f;
constexpr float MAX_FALL_SPEED = 26.0f;
constexpr float JUMP_SPEED = 8.4f;
constexpr float HIM_JUMP_SPEED = 11.2f;
// The tallest rise taken without a jump: one cell, walked up in stride on the ground, else hopped.
constexpr float STEP_UP_HEIGHT = 1.05f;
constexpr float STEP_HOP_SPEED = 7.9f;
// Just under the feet, and a cell and a little under them: where the ground is looked for when
// a walker may step down.
constexpr float GROUND_PROBE = 0.05f, STEP_DOWN_PROBE = 1.05f;
// After a step up or down the eye catches up with the feet at least this fast (cells per
// second), and faster than the walker climbs a stair of one cell rise per cell, so it never
// falls behind.
constexpr float STEP_EASE_RATE = 6.5f;
constexpr float STEP_EASE_PER_SPEED = 1.4f;
constexpr float LANDING_GAP = 0.001f;
constexpr float AERCLOUD_BOUNCE_SPEED = 10.2f;

constexpr float BOUND_MIN = 2.0f, BOUND_MAX = 126.0f;
// Far above anything that can be built or flown to in play; a wilder height (a script, a launch
// gone wrong) comes back to here and falls home.
constexpr float HEIGHT_LIMIT = 256.0f;
constexpr float WALK_THRESHOLD = 0.1f;
constexpr float WALK_PHASE_RATE = 9.5f;

constexpr auto cell_of = &WorldData::cell_of;

glm::vec2 at_most_unit(glm::vec2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

bool Main::_collides(glm::vec3 feet) const {
    for (int y = cell_of(feet.y); y <= cell_of(feet.y + BODY_HEIGHT); ++y)
        for (int z = cell_of(feet.z - HALF_WIDTH); z <= cell_of(feet.z + HALF_WIDTH); ++z)
            for (int x = cell_of(feet.x - HALF_WIDTH); x <= cell_of(feet.x + HALF_WIDTH); ++x)
                if (Blocks::is_solid(world->get_block(x, y, z)) || world->door_blocks_at(x, y, z))
                    return true;
    return false;
}

bool Main::_block_overlaps_player(glm::ivec3 cell, glm::vec3 feet) const {
    glm::vec3 lo(feet.x - PLACE_HALF_WIDTH, feet.y + PLACE_BOTTOM, feet.z - PLACE_HALF_WIDTH);
    glm::vec3 hi(feet.x + PLACE_HALF_WIDTH, feet.y + PLACE_TOP, feet.z + PLACE_HALF_WIDTH);
    glm::vec3 c(cell);
    return c.x < hi.x && c.x + 1.0f > lo.x && c.y < hi.y && c.y + 1.0f > lo.y && c.z < hi.z &&
           c.z + 1.0f > lo.z;
}

bool Main::_update_player(float dt) {
    _keep_body_in_range();
    glm::vec2 input = _read_move_input();
    glm::vec3 forward(-std::sin(pyaw), 0.0f, -std::cos(pyaw));
    glm::vec3 right(std::cos(pyaw), 0.0f, -std::sin(pyaw));
    glm::vec3 move = forward * input.y + right * input.x;
    _probe_liquids(dt);
    // The coaster places its rider itself (fun play's frame), who is never walking.
    if (fun_play->riding_coaster) return false;
    _update_velocity(move, dt);
    bool blocked = _move_horizontally(dt);
    _step_down();
    _ease_step(dt);
    // What no stride took, a small hop still may: a swimmer climbing out onto a bank, or feet
    // caught inside a block.
    glm::vec3 step_up(pvel.x * dt, STEP_UP_HEIGHT, pvel.z * dt);
    if (blocked && !flying && (on_ground || in_water) && !_collides(ppos + step_up)) {
        pvel.y = STEP_HOP_SPEED;
        on_ground = false;
    }
    _move_vertically(dt);
    _keep_body_in_range();
    _catch_fall();
    float move_length = glm::length(move);
    bool walking = move_length > WALK_THRESHOLD;
    if (walking && (on_ground || in_water) && !flying)
        walk_bob += dt * WALK_PHASE_RATE * move_length;
    _count_ancient_steps(dt, walking && (on_ground || in_water) && !flying);
    return walking;
}

void Main::_keep_body_in_range() {
    auto finite = [](glm::vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!finite(ppos) || !finite(pvel)) return _teleport_to("spawn");
    ppos.x = std::clamp(ppos.x, BOUND_MIN, BOUND_MAX);
    ppos.z = std::clamp(ppos.z, BOUND_MIN, BOUND_MAX);
    ppos.y = std::min(ppos.y, HEIGHT_LIMIT);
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

void Main::_probe_liquids(float dt) {
    int foot = world->get_block(cell_of(ppos.x), cell_of(ppos.y + FOOT_PROBE), cell_of(ppos.z));
    bool was_in_water = in_water;
    in_water = foot == Blocks::WATER;
    in_lava = foot == Blocks::LAVA;
    if (in_water && !was_in_water) audio->play_sfx("splash");
    lava_hurt_cd = std::max(0.0f, lava_hurt_cd - dt);
    if (in_lava && survival && lava_hurt_cd <= 0.0f) {
        lava_hurt_cd = LAVA_HURT_COOLDOWN;
        _hurt_player(1);
    }
}

bool Main::_advance_glide(float dt) {
    if (elytra_glide_t <= 0.0f) return false;
    // Touching the ground ends a glide at once; otherwise it runs out.
    elytra_glide_t = on_ground ? 0.0f : std::max(0.0f, elytra_glide_t - dt);
    return elytra_glide_t > 0.0f;
}

float Main::_move_speed(bool air_ride) const {
    bool in_liquid = in_water || in_lava;
    int under = world->get_block(cell_of(ppos.x), cell_of(ppos.y - UNDER_PROBE), cell_of(ppos.z));
    float speed = WALK_SPEED;
    if (air_ride)
        speed = AIR_RIDE_SPEED;
    else if (in_liquid)
        speed = SWIM_SPEED;
    else if (sneaking)
        speed = progress.ancient_swift_sneak ? SWIFT_SNEAK_SPEED : SNEAK_SPEED;
    else if (under == Blocks::SOUL_SAND)
        speed = SOUL_SAND_SPEED;
    if (speed_boost_t > 0.0f && !air_ride && !in_liquid) speed *= BOOST_FACTOR;
    if (him_mode && !in_liquid) speed *= HIM_SPEED_FACTOR;
    return speed;
}

void Main::_update_velocity(glm::vec3 move, float dt) {
    bool air_ride = flying || fun_play->riding_ghast;
    bool gliding = _advance_glide(dt);
    float speed = _move_speed(air_ride);
    pvel.x = move.x * speed;
    pvel.z = move.z * speed;
    bool keys = !hud->is_modal_open();
    bool up = jump_held || (keys && _platform.is_key_down(Key::Space));
    bool down = descend_held || (keys && _platform.is_key_down(Key::Shift));
    if (air_ride) {
        pvel.y = up == down ? 0.0f : (up ? AIR_RIDE_CLIMB : -AIR_RIDE_CLIMB);
    } else if (gliding) {
        // The glide follows the view, so it slows when the child looks steeply up or down.
        glm::vec3 look = _look_dir();
        pvel.x = look.x * GLIDE_SPEED;
        pvel.z = look.z * GLIDE_SPEED;
        pvel.y = std::max(pvel.y - GLIDE_SINK_RATE * dt, -GLIDE_MAX_SINK);
    } else if (in_water || in_lava) {
        pvel.y = up ? SWIM_UP_SPEED : std::max(pvel.y - SWIM_SINK_RATE * dt, -SWIM_MAX_SINK);
    } else {
        pvel.y = std::max(pvel.y - GRAVITY * dt, -MAX_FALL_SPEED);
        if (up && on_ground) {
            pvel.y = him_mode ? HIM_JUMP_SPEED : JUMP_SPEED;
            on_ground = false;
            if (!_quiet_underfoot()) _emit_ancient_sound(ppos, AncientCityMgr::Noise::Jump);
        }
    }
}

bool Main::_move_horizontally(float dt) {
    // A walker meets a one-cell step in stride: the feet go up onto it at once, in the same move,
    // so a stair climbs at walking speed; the eye follows over a few frames (`step_ease`).
    bool may_step = on_ground && !flying;
    bool blocked = false;
    for (int axis : {0, 2}) {
        glm::vec3 next = ppos;
        next[axis] += pvel[axis] * dt;
        if (!_collides(next)) {
            ppos = next;
            continue;
        }
        float rise = std::floor(ppos.y) + 1.0f + LANDING_GAP - ppos.y;
        glm::vec3 onto_step = next + glm::vec3(0.0f, rise, 0.0f);
        if (may_step && pvel[axis] != 0.0f && rise <= STEP_UP_HEIGHT && !_collides(onto_step)) {
            ppos = onto_step;
            step_ease += rise;
        } else {
            blocked = true;
        }
    }
    return blocked;
}

void Main::_step_down() {
    // Walking off a one-cell drop keeps the feet on the ground, the way a stair goes down, with
    // the eye following as it does going up. A sneaker still walks off an edge and falls.
    bool walking_on_ground = on_ground && !flying && !sneaking && !in_water && !in_lava;
    if (!walking_on_ground || fun_play->riding_ghast) return;
    bool nothing_under = !_collides(ppos - glm::vec3(0.0f, GROUND_PROBE, 0.0f));
    bool ground_a_cell_down = _collides(ppos - glm::vec3(0.0f, STEP_DOWN_PROBE, 0.0f));
    if (!nothing_under || !ground_a_cell_down) return;
    float feet = std::floor(ppos.y - STEP_DOWN_PROBE) + 1.0f + LANDING_GAP;
    step_ease += feet - ppos.y;
    ppos.y = feet;
}

void Main::_ease_step(float dt) {
    float climb = std::hypot(pvel.x, pvel.z) * STEP_EASE_PER_SPEED;
    float catch_up = std::max(STEP_EASE_RATE, climb) * dt;
    step_ease = step_ease > 0.0f ? std::max(0.0f, step_ease - catch_up)
                                 : std::min(0.0f, step_ease + catch_up);
}

void Main::_move_vertically(float dt) {
    on_ground = false;
    float step = pvel.y * dt;
    if (!_collides(ppos + glm::vec3(0.0f, step, 0.0f))) {
        ppos.y += step;
        return;
    }
    if (pvel.y >= 0.0f) {
        pvel.y = 0.0f;  // head against a ceiling
        return;
    }
    ppos.y = std::floor(ppos.y + step) + 1.0f + LANDING_GAP;
    int below = world->get_block(cell_of(ppos.x), cell_of(ppos.y - UNDER_PROBE), cell_of(ppos.z));
    if (below == Blocks::AERCLOUD && !flying) {
        pvel.y = AERCLOUD_BOUNCE_SPEED;
        audio->play_sfx("boing");
        entities->spawn_particles(ppos, Color::hex(0xe1f5fe), 8);
        return;
    }
    on_ground = true;
    pvel.y = 0.0f;
}

void Main::_put_player(glm::vec3 at) {
    ppos = at;
    pvel = glm::vec3(0.0f);
    step_ease = 0.0f;
    on_ground = false;
}
