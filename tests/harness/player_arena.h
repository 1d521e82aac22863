#pragma once
// A flat stone floor high above the town with open sky over it and the grid's door, torch, bed
// and chest lists emptied, so moving and aiming see only what a test builds there.
#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "harness/game_harness.h"

class PlayerArena : public ::testing::Test {
  protected:
    static constexpr int FLOOR_Y = 29;
    static constexpr float FEET_Y = 30.001f;  // standing on the floor
    static constexpr int LO = 30, HI = 70;    // the floor covers x and z in [LO, HI]

    void SetUp() override {
        h.start_playing();
        carve_arena();
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);  // facing −z
    }

    // The floor and open air above it in the current realm's grid, its records emptied.
    void carve_arena() {
        WorldData& w = *h.game.world;
        for (int y = FLOOR_Y; y < WorldData::H; ++y)
            for (int z = LO; z <= HI; ++z)
                for (int x = LO; x <= HI; ++x)
                    w.set_raw(x, y, z, y == FLOOR_Y ? Blocks::STONE : Blocks::AIR);
        w.doors.clear();
        w.torches.clear();
        w.beds.clear();
        w.chests.clear();
    }

    void stand_at(float x, float y, float z, float yaw, float pitch = 0.0f) {
        h.game.motion.state.feet = glm::vec3(x, y, z);
        h.game.motion.state.velocity = glm::vec3(0.0f);
        h.game.motion.state.yaw = yaw;
        h.game.ppitch = pitch;
        h.game.motion.state.on_ground = true;
    }

    void put(int x, int y, int z, int id) { h.game.world->set_raw(x, y, z, id); }

    // Fills the box of cells [x1, x2] × [y1, y2] × [z1, z2].
    void fill(glm::ivec3 a, glm::ivec3 b, int id) {
        for (int y = a.y; y <= b.y; ++y)
            for (int z = a.z; z <= b.z; ++z)
                for (int x = a.x; x <= b.x; ++x) put(x, y, z, id);
    }

    void hold(platform::Key key, bool down = true) { h.device.inject_key(key, down); }

    GameHarness h;
};
