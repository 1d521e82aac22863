/*
 * Checks how the player moves, collides, falls, swims, flies and glides, and where the camera and
 * the held item end up. Most tests run on the PlayerArena fixture, walking from around (50.5,
 * 50.5) towards −z, which is forward at yaw 0. Each sets the motion state by hand, holds a key or
 * button, advances frames of 1/60 s and reads the state or a dump back. The cases of a table share
 * one running game, so a case has to put back or overwrite whatever the one before it changed:
 * blocks, flags, keys, stick. Reading a dump also empties the effect log, which is why some tests
 * take one just before the part they measure.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/entities.h"
#include "game/look/held_item_model.h"
#include "harness/player_arena.h"

using B = Blocks;
using json = nlohmann::json;
using platform::Key;

namespace {

// Leaves the vertical part out, so that gravity or a jump does not disturb a walking speed check.
float horizontal_speed(glm::vec3 v) {
    return std::hypot(v.x, v.z);
}

// A blocked step is not taken at all, so the box's front ends within one frame's step of the
// face of a wall in cell row `wall_z`.
void expect_stopped_before(float feet_z, int wall_z, float speed) {
    // The walker comes from +z, so the face it meets is the far side of the cell, and the box
    // reaches 0.3 ahead of the feet. For wall_z = 47 that is 48.3, and at 4.9 a second the feet
    // stop between 48.3 and about 48.38.
    float contact = static_cast<float>(wall_z) + 1.0f + 0.3f;
    EXPECT_GE(feet_z, contact);
    EXPECT_LT(feet_z, contact + speed / 60.0f);
}

// Asks about the sounds since the last dump only, so a test that cares about timing drains the log
// first.
bool played(const json& dump, const std::string& effect) {
    const json& sfx = dump["sfx"];
    return std::find(sfx.begin(), sfx.end(), effect) != sfx.end();
}

}  // namespace

TEST_F(PlayerArena, OneBlockStepIsWalkedUpButTallerWallsAndFlyersStop) {
    struct Case {
        const char* name;
        int wall_height;
        bool flying, sneaking;
        bool climbs;
    };
    const Case cases[] = {
        {"one-block step", 1, false, false, true},
        {"one-block step, sneaking", 1, false, true, true},
        {"two-block wall", 2, false, false, false},
        {"flying into a step", 1, true, false, false},
    };
    // Held down through all the cases; only the position and the flags are set anew for each.
    hold(Key::W);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wall across the way at z = 47, deep enough to stand on once climbed.
        fill({40, 30, 35}, {60, 33, 47}, B::AIR);
        // The top layer is 29 + wall_height, so height 1 fills only y = 30 and leaves its top at
        // 31, one cell above the floor.
        fill({40, 30, 35}, {60, 29 + c.wall_height, 47}, B::STONE);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.game.motion.state.flying = c.flying;
        h.game.motion.state.sneaking = c.sneaking;
        float highest_rise = 0.0f;
        // 90 frames are 1.5 s. The slowest climber, sneaking at 2.4, covers 3.6 cells and ends
        // near z = 46.9, just past the 47.0 asked for below, so fewer frames would fail that case.
        for (int i = 0; i < 90; ++i) {
            h.step();
            highest_rise = std::max(highest_rise, h.game.motion.state.velocity.y);
        }
        // Climbing moves the feet directly and never through an upward speed, so even one positive
        // value would mean a jump.
        EXPECT_LE(highest_rise, 0.0f);  // taken in stride: never a hop
        if (c.climbs) {
            EXPECT_NEAR(h.game.motion.state.feet.y, 31.001f, 1e-4f);
            EXPECT_LT(h.game.motion.state.feet.z, 47.0f);
            EXPECT_TRUE(h.game.motion.state.on_ground);
        } else {
            EXPECT_NEAR(h.game.motion.state.feet.y, FEET_Y, 1e-4f);
            // The flyer covers more ground in a frame, so it may stop further short of the wall:
            // up to 8.8 / 60, about 0.15.
            expect_stopped_before(h.game.motion.state.feet.z, 47, c.flying ? 8.8f : 4.9f);
        }
    }
}

// Six steps of one cell up to the north, the lowest at z = 47, the top one at z = 42: walked up
// and down at the speed of the flat, on the ground all the way, with the view following smoothly.
TEST_F(PlayerArena, AStairIsWalkedUpAndDownAtWalkingSpeedWithTheViewFollowingSmoothly) {
    struct Case {
        const char* name;
        float from_z, yaw;
        float to_y;
    };
    const Case cases[] = {
        {"up", 50.5f, 0.0f, FEET_Y + 6.0f},
        {"down", 42.5f, 3.14159265f, FEET_Y},
    };
    // Each column is filled from the floor up. Step s has its top at 31 + s, so the highest, at z
    // = 42, carries the feet at FEET_Y + 6.
    for (int s = 0; s < 6; ++s) fill({45, 30, 47 - s}, {55, 30 + s, 47 - s}, B::STONE);
    std::string script = "key W down\n";
    // 100 frames cover about 8.17 cells: up, from 50.5 to 42.33, still on the top step, and down,
    // from 42.5 to 50.67, out on the flat floor. A dump after each frame lets every step be
    // checked separately.
    for (int i = 0; i < 100; ++i) script += "frames 1\ndump\n";
    script += "key W up\nframes 30\ndump\n";
    const float walk_step = 4.9f / 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float from_y = c.from_z > 45.0f ? FEET_Y : FEET_Y + 6.0f;
        stand_at(50.5f, from_y, c.from_z, c.yaw);
        auto out = h.run(script);
        float z = c.from_z, camera_y = from_y + 1.62f;
        // The last dump is left out: it is taken after the key is up and the view has had 30
        // frames to settle, so it would fail the walking step check.
        for (std::size_t i = 0; i + 1 < out.dumps.size(); ++i) {
            SCOPED_TRACE(i);
            const json& d = out.dumps[i];
            float now_z = d["ppos"][2].get<float>(), now_camera_y = d["camera"][1].get<float>();
            // Every frame covers a full walking step: no stall at any riser, no fall off a tread.
            EXPECT_NEAR(std::abs(z - now_z), walk_step, 1e-3f);
            EXPECT_TRUE(d["on_ground"].get<bool>());
            // The feet go a whole step at once; the view follows by at most a small part of it.
            EXPECT_LT(std::abs(now_camera_y - camera_y), 0.15f);
            z = now_z;
            camera_y = now_camera_y;
        }
        // 8.2 cells on, at the other end of the stair, and the view back at the eye.
        const json& rest = out.last();
        EXPECT_NEAR(rest["ppos"][1].get<float>(), c.to_y, 1e-4f);
        EXPECT_NEAR(rest["camera"][1].get<float>(), c.to_y + 1.62f, 0.04f);
    }
}

// Only a walker steps down, and only one cell: a taller drop is a fall, and a sneaker walks off
// an edge and falls as before.
TEST_F(PlayerArena, WalkingOffALedgeStepsDownOneCellButFallsFromHigherOrSneaking) {
    struct Case {
        const char* name;
        int ledge_height;
        bool sneaking;
        bool steps_down;
    };
    const Case cases[] = {
        {"one-cell ledge", 1, false, true},
        {"two-cell ledge", 2, false, false},
        {"one-cell ledge, sneaking", 1, true, false},
    };
    hold(Key::W);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A raised floor that ends at z = 48; walking −z leaves it.
        fill({40, 30, 35}, {60, 33, 60}, B::AIR);
        fill({40, 30, 48}, {60, 29 + c.ledge_height, 60}, B::STONE);
        float top = FEET_Y + static_cast<float>(c.ledge_height);
        stand_at(50.5f, top, 50.5f, 0.0f);
        h.game.motion.state.sneaking = c.sneaking;
        bool left_the_ground = false;
        // Two seconds take the sneaker 4.8 cells, to about z = 45.7, and the walker further, so
        // both are past the edge and have had time to land.
        for (int i = 0; i < 120; ++i) {
            h.step();
            // Remembered over all the frames, because by the end every case is back on the ground
            // and the final state alone could not tell a step from a fall.
            left_the_ground = left_the_ground || !h.game.motion.state.on_ground;
        }
        // The two must be opposites: stepping down keeps the ground contact in every frame, and a
        // fall loses it in at least one.
        EXPECT_NE(left_the_ground, c.steps_down);
        EXPECT_NEAR(h.game.motion.state.feet.y, FEET_Y,
                    1e-4f);  // down on the floor in the end, either way
        EXPECT_LT(h.game.motion.state.feet.z, 47.5f);
    }
}

TEST_F(PlayerArena, ClosedDoorsBlockTheirTwoCellsOpenOnesDoNot) {
    struct Case {
        const char* name;
        int door_y;  // the door's lower cell
        bool open;
        bool passes;
    };
    const Case cases[] = {
        // Blocking both of its cells, a closed door is a wall too tall to hop.
        {"closed door at the feet", 30, false, false},
        {"closed door at head height", 31, false, false},
        {"closed door entirely below the feet", 28, false, true},
        {"open door", 30, true, true},
    };
    hold(Key::W);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning the list replaces all the doors of the world, so this is the only one in the
        // way. It covers door_y and the cell above; the body stands in cells 30 and 31, so a door
        // at 31 still blocks its upper half, and one at 28 reaches only to 29.
        h.game.world->doors = {DoorRecord{50, c.door_y, 47, c.open, 0}};
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        // Unhindered, 45 frames cover 3.675 cells and end near z = 46.8, past the door's cell. A
        // blocked walker stops at its face, near 48.3.
        h.frames(45);
        if (c.passes) {
            EXPECT_LT(h.game.motion.state.feet.z, 47.0f);
        } else {
            expect_stopped_before(h.game.motion.state.feet.z, 47, 4.9f);
        }
    }
}

TEST_F(PlayerArena, AercloudBouncesWalkersButFlyersLandOnIt) {
    fill({45, FLOOR_Y, 45}, {55, FLOOR_Y, 55}, B::AERCLOUD);
    for (bool flying : {false, true}) {
        SCOPED_TRACE(flying ? "flying" : "falling");
        stand_at(50.5f, 33.0f, 50.5f, 0.0f);
        h.game.motion.state.on_ground = false;
        h.game.motion.state.flying = flying;
        // The flyer has to be told to come down, or it would hover and never touch the cloud.
        h.game.descend_held = flying;
        h.dump();  // drains the effect log
        float highest_rise = 0.0f;
        for (int i = 0; i < 45; ++i) {
            h.step();
            // The bounce lasts one frame at full strength before gravity eats into it, so the peak
            // is kept rather than the last value.
            highest_rise = std::max(highest_rise, h.game.motion.state.velocity.y);
        }
        json d = h.dump();
        if (flying) {
            EXPECT_FALSE(played(d, "boing"));
            EXPECT_TRUE(h.game.motion.state.on_ground);
            EXPECT_NEAR(h.game.motion.state.feet.y, FEET_Y, 1e-4f);
        } else {
            EXPECT_TRUE(played(d, "boing"));
            EXPECT_FLOAT_EQ(highest_rise, 10.2f);
        }
    }
}

TEST_F(PlayerArena, SpeedFollowsTheModeAndTheGround) {
    struct Case {
        const char* name;
        int under, at_feet;
        bool sneaking, swift_sneak, boost, him, flying;
        float speed;
    };
    constexpr int S = B::STONE, A = B::AIR;
    // The factors multiply only where they apply. Boost and HIM together walk at 4.9 × 1.65 ×
    // 1.45, about 11.7. Water holds the speed at 3.6 whatever else is on, flying takes the HIM
    // factor but not the boost, and soul sand does not slow a sneaker below 2.4.
    const Case cases[] = {
        {"walking", S, A, false, false, false, false, false, 4.9f},
        {"swimming", S, B::WATER, false, false, false, false, false, 3.6f},
        {"wading in lava", S, B::LAVA, false, false, false, false, false, 3.6f},
        {"sneaking", S, A, true, false, false, false, false, 2.4f},
        {"swift sneaking", S, A, true, true, false, false, false, 3.6f},
        {"soul sand", B::SOUL_SAND, A, false, false, false, false, false, 3.8f},
        {"sneaking on soul sand", B::SOUL_SAND, A, true, false, false, false, false, 2.4f},
        {"speed boost", S, A, false, false, true, false, false, 4.9f * 1.65f},
        {"speed boost while swimming", S, B::WATER, false, false, true, false, false, 3.6f},
        {"HIM", S, A, false, false, false, true, false, 4.9f * 1.45f},
        {"HIM while swimming", S, B::WATER, false, false, false, true, false, 3.6f},
        {"speed boost as HIM", S, A, false, false, true, true, false, 4.9f * 1.65f * 1.45f},
        {"flying", S, A, false, false, false, false, true, 8.8f},
        {"flying with a speed boost", S, A, false, false, true, false, true, 8.8f},
        {"flying as HIM", S, A, false, false, false, true, true, 8.8f * 1.45f},
    };
    hold(Key::W);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this one column is changed, and that is enough: at the fastest, 12.76 a second, two
        // frames move 0.43, from 50.5 to about 50.07, still within cell 50.
        put(50, FLOOR_Y, 50, c.under);
        put(50, 30, 50, c.at_feet);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.game.motion.state.sneaking = c.sneaking;
        h.game.progress.ancient_swift_sneak = c.swift_sneak;
        // Set to zero in the cases without it, since the timer from an earlier case would still be
        // running.
        h.game.speed_boost_t = c.boost ? 5.0f : 0.0f;
        h.game.him_mode = c.him;
        h.game.motion.state.flying = c.flying;
        h.frames(2);
        EXPECT_NEAR(horizontal_speed(h.game.motion.state.velocity), c.speed, 1e-4f);
        EXPECT_LT(h.game.motion.state.velocity.z, 0.0f);  // forward at yaw 0 is −z
    }
}

TEST_F(PlayerArena, KeysAndStickAddUpToAtMostFullSpeed) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        glm::vec2 joy;
        glm::vec3 velocity;
    };
    // Two keys at once give a direction of length √2, which is cut back to 1, so each axis gets
    // about 3.46 and the walker is no faster diagonally.
    const float diagonal = 4.9f / std::sqrt(2.0f);
    // Stick and keys are summed before the limit. W with a full stick would be 2 and is held to 1,
    // S against it cancels to 0, and half a stick stays at half speed, because shorter vectors are
    // not stretched.
    const Case cases[] = {
        {"W forward", {Key::W}, {0, 0}, {0, 0, -4.9f}},
        {"arrow right", {Key::Right}, {0, 0}, {4.9f, 0, 0}},
        {"W and D together", {Key::W, Key::D}, {0, 0}, {diagonal, 0, -diagonal}},
        {"half stick", {}, {0, 0.5f}, {0, 0, -2.45f}},
        {"W with the stick forward", {Key::W}, {0, 1}, {0, 0, -4.9f}},
        {"S against the stick", {Key::S}, {0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        for (Key k : c.keys) hold(k);
        h.game.hud->joy_vec = c.joy;
        h.frames(1);
        EXPECT_NEAR(h.game.motion.state.velocity.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(h.game.motion.state.velocity.z, c.velocity.z, 1e-4f);
        // Without the release, this key would add to the direction of the next case.
        for (Key k : c.keys) hold(k, false);
    }
}

TEST_F(PlayerArena, WalkingCoversItsSpeedEverySecond) {
    hold(Key::W);
    h.frames(60);
    EXPECT_NEAR(h.game.motion.state.feet.z, 50.5f - 4.9f, 1e-3f);
    EXPECT_NEAR(h.game.motion.state.feet.x, 50.5f, 1e-5f);
    EXPECT_TRUE(h.game.motion.state.on_ground);
}

TEST_F(PlayerArena, KeyboardIsIgnoredWhileAPanelIsOpenButTheStickAndButtonsWork) {
    struct Case {
        const char* name;
        bool panel_open;
        Key key;
        glm::vec2 joy;
        bool jump_button;
        bool moves, jumps;
    };
    // Key::Unknown stands in where a case presses no key of interest, so that the loop can treat
    // all the cases alike.
    const Case cases[] = {
        {"W in play", false, Key::W, {0, 0}, false, true, false},
        {"W under a panel", true, Key::W, {0, 0}, false, false, false},
        {"stick under a panel", true, Key::Unknown, {0, 1}, false, true, false},
        {"Space in play", false, Key::Space, {0, 0}, false, false, true},
        {"Space under a panel", true, Key::Space, {0, 0}, false, false, false},
        {"jump button under a panel", true, Key::Unknown, {0, 0}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.frames(1);
        if (c.panel_open)
            h.game.hud->open(HudPanel::Bag);
        else
            h.game.hud->close(HudPanel::Bag);
        hold(c.key);
        h.game.hud->joy_vec = c.joy;
        h.game.jump_held = c.jump_button;
        // Three frames of walking move about 0.245, to 50.26, clearly below the 50.4 limit, and a
        // jump at 8.4 is well over 0.1 up by then.
        h.frames(3);
        EXPECT_EQ(h.game.motion.state.feet.z < 50.4f, c.moves);
        EXPECT_EQ(h.game.motion.state.feet.y > FEET_Y + 0.1f, c.jumps);
        hold(c.key, false);
        h.game.hud->joy_vec = glm::vec2(0.0f);
        h.game.jump_held = false;
    }
}

TEST_F(PlayerArena, JumpIsTheSameWhileSneakingAndHigherAsHim) {
    struct Case {
        const char* name;
        bool sneaking, him;
        float speed;
    };
    const Case cases[] = {
        {"normal", false, false, 8.4f},
        {"sneaking", true, false, 8.4f},
        {"HIM", false, true, 11.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.game.motion.state.sneaking = c.sneaking;
        h.game.him_mode = c.him;
        // Settles the player on the ground first, so that the next frame can start a jump from it.
        h.frames(1);
        h.game.jump_held = true;
        h.frames(1);
        // Let go before the long wait, or the player could jump again on landing and be in the air
        // when the ground is checked.
        h.game.jump_held = false;
        // Read in the very frame of the take-off, before gravity has taken anything from the
        // launch speed.
        EXPECT_FLOAT_EQ(h.game.motion.state.velocity.y, c.speed);
        EXPECT_FALSE(h.game.motion.state.on_ground);
        h.frames(90);
        EXPECT_TRUE(h.game.motion.state.on_ground);
    }
}

TEST_F(PlayerArena, SwimmingRisesWithJumpAndSinksSlowlyWithout) {
    fill({45, 30, 45}, {55, 40, 55}, B::WATER);
    stand_at(50.5f, 35.0f, 50.5f, 0.0f);
    h.dump();
    // At no more than 2.4 a second the player sinks at most 2.4 from y = 35 in this second, so it
    // is still deep in the water, which is filled from 30 to 40.
    h.frames(60);
    json d = h.dump();
    EXPECT_TRUE(d["in_water"].get<bool>());
    EXPECT_FALSE(d["in_lava"].get<bool>());
    EXPECT_FLOAT_EQ(h.game.motion.state.velocity.y, -2.4f);  // sinking speed levels off
    // One splash for going in, and none for each further frame under water.
    EXPECT_EQ(std::count(d["sfx"].begin(), d["sfx"].end(), "splash"), 1);
    h.game.jump_held = true;
    h.frames(1);
    EXPECT_FLOAT_EQ(h.game.motion.state.velocity.y, 5.0f);
}

TEST_F(PlayerArena, FallingFromTheTopOfTheWorldDoesNoHarm) {
    h.action("mode_changed", {"true"});
    // From 46 to the floor is a drop of 16 cells.
    stand_at(50.5f, 46.0f, 50.5f, 0.0f);
    h.game.motion.state.on_ground = false;
    h.frames(90);
    EXPECT_TRUE(h.game.motion.state.on_ground);
    EXPECT_NEAR(h.game.motion.state.feet.y, FEET_Y, 1e-4f);
    EXPECT_EQ(h.game.health, 10);
}

TEST_F(PlayerArena, FallingOutOfTheWorldComesBackAtTheSpawn) {
    // Turned and tilted on purpose, so that the checks on yaw and pitch below show that the view
    // is reset as well.
    stand_at(60.5f, -3.9f, 60.5f, 1.0f, 0.7f);
    // At this speed the one frame takes the feet from −3.9 to about −4.2 or lower, far enough down
    // to be brought back.
    h.game.motion.state.velocity.y = -20.0f;
    h.frames(1);
    // The height is asked of the world rather than written as a number, because it depends on what
    // stands in the spawn column.
    float surface =
        static_cast<float>(h.game.world->get_surface_y(WorldData::SPAWN_X, WorldData::SPAWN_Z));
    EXPECT_NEAR(h.game.motion.state.feet.x, 48.5f, 1e-5f);
    EXPECT_NEAR(h.game.motion.state.feet.z, 48.5f, 1e-5f);
    EXPECT_NEAR(h.game.motion.state.feet.y, surface + 0.1f, 1e-5f);
    EXPECT_EQ(h.game.respawn_pos, h.game.motion.state.feet);
    EXPECT_EQ(h.game.motion.state.velocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(h.game.motion.state.yaw, 3.14159265f);
    EXPECT_FLOAT_EQ(h.game.ppitch, -0.05f);
}

TEST_F(PlayerArena, TheWorldsEdgeHoldsTheFlyer) {
    struct Case {
        const char* name;
        glm::vec3 from;
        float yaw;
        glm::vec2 expected_xz;
    };
    const Case cases[] = {
        {"west edge", {3.0f, 45.0f, 60.5f}, 3.14159265f / 2.0f, {2.0f, 60.5f}},
        {"south edge", {60.5f, 45.0f, 125.0f}, 3.14159265f, {60.5f, 126.0f}},
    };
    h.game.motion.state.flying = true;
    hold(Key::W);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::ivec3 end(c.expected_xz.x, 45, c.expected_xz.y);
        // Empties a box around the whole way with a margin for the body. The min and max put the
        // corners in order, as one case runs towards lower x and the other towards higher z.
        fill(glm::min(end, glm::ivec3(c.from)) - 1, glm::max(end, glm::ivec3(c.from)) + 2, B::AIR);
        stand_at(c.from.x, c.from.y, c.from.z, c.yaw);
        // One second of flight would cover 8.8 cells and only 1 is free, so the player is pressed
        // against the limit for most of it.
        h.frames(60);
        EXPECT_NEAR(h.game.motion.state.feet.x, c.expected_xz.x, 1e-4f);
        EXPECT_NEAR(h.game.motion.state.feet.z, c.expected_xz.y, 1e-4f);
    }
}

TEST_F(PlayerArena, GlideFollowsTheViewSinksGentlyAndEndsOnLanding) {
    for (float pitch : {0.0f, -0.6f}) {
        SCOPED_TRACE(pitch);
        stand_at(50.5f, 33.0f, 60.5f, 0.0f, pitch);
        h.game.motion.state.on_ground = false;
        // Longer than the descent: about 3 cells at 2.6 a second take little over 1 s. The zero
        // found after landing therefore comes from the landing, not from the time running out.
        h.game.elytra_glide_t = 5.0f;
        h.frames(1);
        // Looking down shortens the forward part: at −0.6 it is 11.5 × 0.825, about 9.5 instead of
        // 11.5.
        EXPECT_NEAR(h.game.motion.state.velocity.z, -11.5f * std::cos(pitch), 1e-4f);
        h.frames(45);
        EXPECT_FLOAT_EQ(h.game.motion.state.velocity.y, -2.6f);
        // Capped at 10 s, so a glide that never lands fails at the assertion instead of looping
        // for ever.
        for (int i = 0; i < 600 && !h.game.motion.state.on_ground; ++i) h.step();
        ASSERT_TRUE(h.game.motion.state.on_ground);
        h.frames(1);
        EXPECT_EQ(h.game.elytra_glide_t, 0.0f);
        EXPECT_EQ(horizontal_speed(h.game.motion.state.velocity), 0.0f);
    }
}

TEST_F(PlayerArena, SneakingLowersTheEye) {
    for (bool sneaking : {false, true}) {
        SCOPED_TRACE(sneaking);
        h.game.motion.state.sneaking = sneaking;
        // The walking bob shifts the eye as well, so it is set to zero to leave only the sneaking
        // height.
        h.game.walk_bob = 0.0f;
        h.frames(1);
        EXPECT_NEAR(h.game.camera.pos.y - h.game.motion.state.feet.y, sneaking ? 1.36f : 1.62f,
                    1e-5f);
    }
}

TEST_F(PlayerArena, CameraModesFromTheEyeBehindAndInFront) {
    glm::vec3 eye(50.5f, FEET_Y + 1.62f, 50.5f);
    // The front camera stands 3.2 along this slightly rising direction and looks back at a point
    // 1.18 above the feet. At yaw 0 ahead is −z, so the rear camera's 3.8 goes to +z.
    glm::vec3 front = glm::normalize(glm::vec3(0.0f, 0.06f, -1.0f));
    struct Case {
        int mode;
        glm::vec3 pos, target;
    };
    const Case cases[] = {
        {0, eye, eye + glm::vec3(0, 0, -1)},
        {1, eye + glm::vec3(0, 0.22f, 3.8f), eye + glm::vec3(0, 0.22f, 3.8f) + glm::vec3(0, 0, -1)},
        {2, eye + glm::vec3(0, 0.05f, 0) + front * 3.2f, {50.5f, FEET_Y + 1.18f, 50.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        h.game.cam_mode = static_cast<CamMode>(c.mode);
        h.frames(1);
        EXPECT_NEAR(glm::distance(h.game.camera.pos, c.pos), 0.0f, 1e-4f);
        // Only the directions are compared, since how far away the camera's target lies makes no
        // difference to the view.
        glm::vec3 seen = glm::normalize(h.game.camera.target - h.game.camera.pos);
        glm::vec3 wanted = glm::normalize(c.target - c.pos);
        EXPECT_NEAR(glm::distance(seen, wanted), 0.0f, 1e-4f);
        EXPECT_EQ(h.dump()["cam_mode"], c.mode);
    }
}

TEST_F(PlayerArena, ThirdPersonCameraStopsShortOfWallsButNotInsideTheHead) {
    struct Case {
        const char* name;
        int mode;
        float feet_z;
        int wall_z;
        float gap;  // from the eye to what is drawn of the wall along the camera's way
        int block = B::STONE;
        bool body = true;      // the child's body is drawn
        bool ceiling = false;  // a ceiling just over the head
    };
    // The gap runs from the eye to the near side of the wall. The front camera looks from z = 50.5
    // at cell 48, whose face is at 49, hence 1.5. The rear one meets cell 53 at 53, hence 2.5, but
    // a portal sheet there begins at 53.5 − 0.15 = 53.35, hence 2.85.
    const Case cases[] = {
        {"front camera, wall 1.5 ahead", 2, 50.5f, 48, 1.5f},
        // Right against the face the camera would see nothing but it: the body goes.
        {"front camera, wall touching the face", 2, 49.3f, 48, 0.3f, B::STONE, false},
        {"rear camera, wall 2.5 behind", 1, 50.5f, 53, 2.5f, B::STONE},
        // Sheets and plants are as much in the way: the camera never sinks into a portal. A
        // portal's sheet runs through the middle of its cell, 0.15 either side.
        {"rear camera, nether portal 2.5 behind", 1, 50.5f, 53, 2.85f, B::NETHER_PORTAL},
        {"rear camera, ancient portal 1.5 behind", 1, 50.5f, 52, 1.85f, B::ANCIENT_PORTAL},
        {"rear camera, tall grass 2.5 behind", 1, 50.5f, 53, 2.5f, B::TALLGRASS},
        // Pulled in to the head, the camera rises over it, so the head sinks below the view.
        {"rear camera, glass touching the head", 1, 50.5f, 51, 0.5f, B::GLASS},
        // With no room to rise, the back of the head would fill the view: the body goes.
        {"rear camera, wall and ceiling touching the head", 1, 50.5f, 51, 0.5f, B::STONE, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill({40, 30, 46}, {60, 36, 54}, B::AIR);
        fill({40, 30, c.wall_z}, {60, 36, c.wall_z}, c.block);
        if (c.ceiling) fill({40, 32, 46}, {60, 32, 54}, B::STONE);
        stand_at(50.5f, FEET_Y, c.feet_z, 0.0f);
        h.game.cam_mode = static_cast<CamMode>(c.mode);
        h.frames(1);
        glm::vec3 eye = h.game.motion.state.feet + glm::vec3(0, 1.62f, 0);
        glm::vec3 cam = h.game.camera.pos;
        // Along the camera's way (level: the child looks straight ahead). The first sample
        // inside the wall is up to one 0.1 step past its face, and the camera stops 0.3 before
        // that sample, but never nearer the eye than the head's outside (0.5).
        float back_off = c.mode == 1 ? std::abs(cam.z - eye.z) : glm::distance(cam, eye);
        // With a gap of 2.5 the camera must stand between 2.2 and 2.3 from the eye, give or take
        // 0.02. With 0.5 or less the subtraction falls under the head's outside, and both bounds
        // become 0.5.
        EXPECT_GE(back_off, std::max(0.5f, c.gap - 0.3f) - 0.02f);
        EXPECT_LE(back_off, std::max(0.5f, c.gap - 0.3f + 0.1f) + 0.02f);
        // Under the low ceiling the camera has no room to climb, so the height rule is not asked
        // of that case.
        if (c.mode == 1 && !c.ceiling) {
            // The rear camera stands 0.22 over the eye 3.8 behind it, and rises as it is pulled
            // in, to a cell over the eye at the head.
            float room = back_off / 3.8f;
            // At full distance room is 1 and the height 0.22. Pulled in to 2.2, room is about 0.58
            // and the height 0.22 × 0.58 + 0.42, about 0.55.
            EXPECT_NEAR(cam.y - eye.y, 0.22f * room + 1.0f * (1.0f - room), 0.03f);
        }
        EXPECT_EQ(h.game.entities->player_body.visible(), c.body);
    }
}

TEST_F(PlayerArena, HeldItemHangsFromTheCameraAndSwingsInward) {
    ASSERT_NE(h.game.held_root, nullptr);
    // A child of the camera's node, so the positions below are relative to the view: +x is right,
    // +y up and −z away from the eye.
    EXPECT_EQ(h.game.held_root->parent(), &h.game.scene.camera_attached);
    h.game.walk_bob = 0.0f;
    h.frames(1);
    // At rest it sits where the held model rests on this screen, low and to the right.
    const glm::vec3 rest = HeldItemModel::rest_position(h.game.hud->screen_size());
    EXPECT_GT(rest.x, 0.0f);
    EXPECT_LT(rest.y, 0.0f);
    EXPECT_NEAR(glm::distance(h.game.held_root->position, rest), 0.0f, 1e-5f);
    EXPECT_NEAR(h.game.held_root->rotation.y, -0.38f, 1e-5f);
    h.game.swing_anim = 0.6f;
    h.frames(1);
    glm::vec3 swung = h.game.held_root->position;
    // Compared by direction alone: the swing carries the item left, down and forward from its
    // resting place, however large the movement is.
    EXPECT_LT(swung.x, rest.x);
    EXPECT_LT(swung.y, rest.y);
    EXPECT_LT(swung.z, rest.z);
    EXPECT_LT(h.game.held_root->rotation.x, 0.0f);
}

TEST(PlayerBox, BlockOverlapsOnlyCellsTheBodyReallyTouches) {
    GameHarness h;
    struct Case {
        const char* name;
        glm::vec3 feet;
        glm::ivec3 cell;
        bool overlaps;
    };
    // This box is narrower than the 0.3 used against walls. At x = 50.705 the body is 0.295 from
    // cell 51 and does not count as touching it, while at 50.8, only 0.2 away, it does. Feet sunk
    // 0.01 into the floor are not counted as inside it either.
    const Case cases[] = {
        {"cell under the feet", {50.5f, 30.0f, 50.5f}, {50, 29, 50}, false},
        {"cell at the feet", {50.5f, 30.0f, 50.5f}, {50, 30, 50}, true},
        {"cell at the head", {50.5f, 30.0f, 50.5f}, {50, 31, 50}, true},
        {"cell above the head", {50.5f, 30.0f, 50.5f}, {50, 32, 50}, false},
        {"cell beside", {50.5f, 30.0f, 50.5f}, {51, 30, 50}, false},
        {"cell beside a player near the edge", {50.8f, 30.0f, 50.5f}, {51, 30, 50}, true},
        {"cell just clear of the narrower box", {50.705f, 30.0f, 50.5f}, {51, 30, 50}, false},
        {"feet slightly sunk into the cell below", {50.5f, 29.99f, 50.5f}, {50, 29, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerMotion::overlaps(c.cell, c.feet), c.overlaps);
    }
}

TEST_F(PlayerArena, FarAndBrokenPositionsComeBackToAFiniteRange) {
    const glm::vec3 spawn(WorldData::SPAWN_X + 0.5f, 0.0f, WorldData::SPAWN_Z + 0.5f);
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* name;
        glm::vec3 pos, vel;
        // Too far up or sideways is pulled back to the nearest allowed place. Too far down, not a
        // number or an infinite speed leaves no place worth keeping, so the player returns to the
        // spawn.
        bool back_at_spawn;
    } cases[] = {
        {"far above", {30.5f, 1e30f, 30.5f}, {0, 0, 0}, false},
        {"far out sideways", {1e30f, 35.0f, -1e30f}, {0, 0, 0}, false},
        {"launched far up", {50.5f, FEET_Y, 50.5f}, {0, 1e30f, 0}, false},
        {"far below", {30.5f, -1e30f, 30.5f}, {0, 0, 0}, true},
        {"not a number", {nan, 35.0f, 30.5f}, {0, 0, 0}, true},
        {"an endless speed", {50.5f, FEET_Y, 50.5f}, {inf, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        // Overwrites the sound position just set by stand_at, so each case starts from a normal
        // state with a single broken value in it.
        h.game.motion.state.feet = c.pos;
        h.game.motion.state.velocity = c.vel;
        h.frames(2);
        glm::vec3 p = h.game.motion.state.feet;
        // Checked first and fatally, because comparisons with a value that is not a number are
        // false and would make the limits below fail without saying why.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GE(std::min(p.x, p.z), 2.0f);
        EXPECT_LE(std::max(p.x, p.z), 126.0f);
        EXPECT_LE(p.y, 256.0f);
        if (c.back_at_spawn) {
            EXPECT_EQ(glm::vec2(p.x, p.z), glm::vec2(spawn.x, spawn.z));
            EXPECT_LT(p.y, static_cast<float>(WorldData::H));
        }
    }
    // The script runner's way in, as a child's parent might type it.
    h.script("set ppos 30 1e30 30\nframes 2\n");
    json d = h.dump();
    // x and z were within the range, so they must come through untouched: only the coordinate that
    // is out of bounds is changed.
    EXPECT_FLOAT_EQ(d["ppos"][0].get<float>(), 30.0f);
    EXPECT_LE(d["ppos"][1].get<float>(), 256.0f);
    EXPECT_FLOAT_EQ(d["ppos"][2].get<float>(), 30.0f);
}
