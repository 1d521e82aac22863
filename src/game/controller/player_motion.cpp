#include "game/controller/player_motion.h"

#include <algorithm>
#include <cmath>

#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

constexpr float HALF_WIDTH = 0.3f;
constexpr float BODY_HEIGHT = 1.76f;
constexpr float PLACE_HALF_WIDTH = 0.29f;
constexpr float PLACE_BOTTOM = 0.02f, PLACE_TOP = 1.75f;
constexpr float FOOT_PROBE = 0.45f;
constexpr float UNDER_PROBE = 0.15f;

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

constexpr auto cell_of = &WorldData::cell_of;

int block_at(const WorldData& grid, glm::vec3 p) {
    return grid.get_block(cell_of(p.x), cell_of(p.y), cell_of(p.z));
}

}  // namespace

bool PlayerMotion::collides(const WorldData& grid, glm::vec3 feet) {
    for (int y = cell_of(feet.y); y <= cell_of(feet.y + BODY_HEIGHT); ++y)
        for (int z = cell_of(feet.z - HALF_WIDTH); z <= cell_of(feet.z + HALF_WIDTH); ++z)
            for (int x = cell_of(feet.x - HALF_WIDTH); x <= cell_of(feet.x + HALF_WIDTH); ++x)
                if (Blocks::is_solid(grid.get_block(x, y, z)) || grid.door_blocks_at(x, y, z))
                    return true;
    return false;
}

bool PlayerMotion::overlaps(glm::ivec3 cell, glm::vec3 feet) {
    glm::vec3 lo(feet.x - PLACE_HALF_WIDTH, feet.y + PLACE_BOTTOM, feet.z - PLACE_HALF_WIDTH);
    glm::vec3 hi(feet.x + PLACE_HALF_WIDTH, feet.y + PLACE_TOP, feet.z + PLACE_HALF_WIDTH);
    glm::vec3 c(cell);
    return c.x < hi.x && c.x + 1.0f > lo.x && c.y < hi.y && c.y + 1.0f > lo.y && c.z < hi.z &&
           c.z + 1.0f > lo.z;
}

void PlayerMotion::set_input(glm::vec3 move, bool jump, bool descend) {
    _move = move;
    _jump = jump;
    _descend = descend;
}

void PlayerMotion::set_powers(const Powers& powers) {
    _powers = powers;
}

void PlayerMotion::probe_liquids(const WorldData& grid) {
    int foot = block_at(grid, state.feet + glm::vec3(0.0f, FOOT_PROBE, 0.0f));
    bool was_in_water = state.in_water;
    state.in_water = foot == Blocks::WATER;
    state.in_lava = foot == Blocks::LAVA;
    _entered_water = state.in_water && !was_in_water;
}

void PlayerMotion::update(const WorldData& grid, float dt) {
    _jumped = _bounced = false;
    bool air_ride = state.flying || _powers.riding_ghast;
    float speed = _move_speed(grid, air_ride);
    state.velocity.x = _move.x * speed;
    state.velocity.z = _move.z * speed;
    if (air_ride)
        _air_ride_move();
    else if (_powers.gliding)
        _glide_move(dt);
    else if (state.in_water || state.in_lava)
        _swim_move(dt);
    else
        _walk_move(dt);
    bool blocked = _move_horizontally(grid, dt);
    _step_down(grid);
    _ease_step(dt);
    // What no stride took, a small hop still may: a swimmer climbing out onto a bank, or feet
    // caught inside a block.
    glm::vec3 step_up(state.velocity.x * dt, STEP_UP_HEIGHT, state.velocity.z * dt);
    if (blocked && !state.flying && (state.on_ground || state.in_water) &&
        !collides(grid, state.feet + step_up)) {
        state.velocity.y = STEP_HOP_SPEED;
        state.on_ground = false;
    }
    _move_vertically(grid, dt);
}

void PlayerMotion::put(glm::vec3 at) {
    state.feet = at;
    state.velocity = glm::vec3(0.0f);
    state.step_ease = 0.0f;
    state.on_ground = false;
}

float PlayerMotion::_move_speed(const WorldData& grid, bool air_ride) const {
    bool in_liquid = state.in_water || state.in_lava;
    int under = block_at(grid, state.feet - glm::vec3(0.0f, UNDER_PROBE, 0.0f));
    float speed = WALK_SPEED;
    if (air_ride)
        speed = AIR_RIDE_SPEED;
    else if (in_liquid)
        speed = SWIM_SPEED;
    else if (state.sneaking)
        speed = _powers.swift_sneak ? SWIFT_SNEAK_SPEED : SNEAK_SPEED;
    else if (under == Blocks::SOUL_SAND)
        speed = SOUL_SAND_SPEED;
    if (_powers.speed_boost && !air_ride && !in_liquid) speed *= BOOST_FACTOR;
    if (_powers.him && !in_liquid) speed *= HIM_SPEED_FACTOR;
    return speed;
}

void PlayerMotion::_air_ride_move() {
    state.velocity.y = _jump == _descend ? 0.0f : (_jump ? AIR_RIDE_CLIMB : -AIR_RIDE_CLIMB);
}

void PlayerMotion::_glide_move(float dt) {
    // The glide follows the view, so it slows when the child looks steeply up or down.
    state.velocity.x = _powers.look.x * GLIDE_SPEED;
    state.velocity.z = _powers.look.z * GLIDE_SPEED;
    state.velocity.y = std::max(state.velocity.y - GLIDE_SINK_RATE * dt, -GLIDE_MAX_SINK);
}

void PlayerMotion::_swim_move(float dt) {
    state.velocity.y =
        _jump ? SWIM_UP_SPEED : std::max(state.velocity.y - SWIM_SINK_RATE * dt, -SWIM_MAX_SINK);
}

void PlayerMotion::_walk_move(float dt) {
    state.velocity.y = std::max(state.velocity.y - GRAVITY * dt, -MAX_FALL_SPEED);
    if (!_jump || !state.on_ground) return;
    state.velocity.y = _powers.him ? HIM_JUMP_SPEED : JUMP_SPEED;
    state.on_ground = false;
    _jumped = true;
    _jumped_from = state.feet;
}

bool PlayerMotion::_move_horizontally(const WorldData& grid, float dt) {
    // A walker meets a one-cell step in stride: the feet go up onto it at once, in the same move,
    // so a stair climbs at walking speed; the eye follows over a few frames (`step_ease`).
    bool may_step = state.on_ground && !state.flying;
    bool blocked = false;
    glm::vec3& feet = state.feet;
    for (int axis : {0, 2}) {
        glm::vec3 next = feet;
        next[axis] += state.velocity[axis] * dt;
        if (!collides(grid, next)) {
            feet = next;
            continue;
        }
        float rise = std::floor(feet.y) + 1.0f + LANDING_GAP - feet.y;
        glm::vec3 onto_step = next + glm::vec3(0.0f, rise, 0.0f);
        if (may_step && state.velocity[axis] != 0.0f && rise <= STEP_UP_HEIGHT &&
            !collides(grid, onto_step)) {
            feet = onto_step;
            state.step_ease += rise;
        } else {
            blocked = true;
        }
    }
    return blocked;
}

void PlayerMotion::_step_down(const WorldData& grid) {
    // Walking off a one-cell drop keeps the feet on the ground, the way a stair goes down, with
    // the eye following as it does going up. A sneaker still walks off an edge and falls.
    bool walking_on_ground =
        state.on_ground && !state.flying && !state.sneaking && !state.in_water && !state.in_lava;
    if (!walking_on_ground || _powers.riding_ghast) return;
    bool nothing_under = !collides(grid, state.feet - glm::vec3(0.0f, GROUND_PROBE, 0.0f));
    bool ground_a_cell_down = collides(grid, state.feet - glm::vec3(0.0f, STEP_DOWN_PROBE, 0.0f));
    if (!nothing_under || !ground_a_cell_down) return;
    float feet = std::floor(state.feet.y - STEP_DOWN_PROBE) + 1.0f + LANDING_GAP;
    state.step_ease += feet - state.feet.y;
    state.feet.y = feet;
}

void PlayerMotion::_ease_step(float dt) {
    float climb = std::hypot(state.velocity.x, state.velocity.z) * STEP_EASE_PER_SPEED;
    float catch_up = std::max(STEP_EASE_RATE, climb) * dt;
    float& ease = state.step_ease;
    ease = ease > 0.0f ? std::max(0.0f, ease - catch_up) : std::min(0.0f, ease + catch_up);
}

void PlayerMotion::_move_vertically(const WorldData& grid, float dt) {
    state.on_ground = false;
    float step = state.velocity.y * dt;
    if (!collides(grid, state.feet + glm::vec3(0.0f, step, 0.0f))) {
        state.feet.y += step;
        return;
    }
    if (state.velocity.y >= 0.0f) {
        state.velocity.y = 0.0f;  // head against a ceiling
        return;
    }
    state.feet.y = std::floor(state.feet.y + step) + 1.0f + LANDING_GAP;
    int below = block_at(grid, state.feet - glm::vec3(0.0f, UNDER_PROBE, 0.0f));
    if (below == Blocks::AERCLOUD && !state.flying) {
        state.velocity.y = AERCLOUD_BOUNCE_SPEED;
        _bounced = true;
        return;
    }
    state.on_ground = true;
    state.velocity.y = 0.0f;
}
