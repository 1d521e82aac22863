/*
 * Checks what loading a profile does to the per-realm grids and to the player's place. Each test
 * drives a GameHarness; the restart test saves, then opens a second harness on the same folder.
 * Block edits must survive that trip, while a chest's opened flag must not.
 */
#include <gtest/gtest.h>

#include "game/world/aether.h"
#include "game/world/blocks.h"
#include "game/world/nether.h"
#include "harness/game_harness.h"
#include "harness/grid_hash.h"

using B = Blocks;

TEST(RealmLoad, EveryRealmIsGeneratedWhenAProfileLoads) {
    GameHarness h;
    WorldData nether, aether;
    nether::generate(nether);
    aether::generate(aether);
    // The expected grids are generated separately here, so this holds only while generation gives
    // the same blocks on every run.
    EXPECT_TRUE(h.game.grid(Realm::NETHER).blocks == nether.blocks);
    EXPECT_TRUE(h.game.grid(Realm::AETHER).blocks == aether.blocks);
    EXPECT_EQ(h.game.grid(Realm::NETHER).chests.size(), 2u);
    EXPECT_TRUE(h.game.grid(Realm::NETHER).edits.empty());
    EXPECT_EQ(h.game.realm, Realm::OVERWORLD);
    EXPECT_EQ(h.game.world, &h.game.overworld);
}

TEST(RealmLoad, EditsInEveryRealmComeBackExactlyAfterARestart) {
    std::string dir;
    std::array<std::uint64_t, REALM_COUNT> hashes{};
    std::array<std::size_t, REALM_COUNT> logged{};
    {
        GameHarness h;
        dir = h.dir();
        for (int i = 0; i < REALM_COUNT; ++i) {
            WorldData& g = h.game.grids[i];
            // Cells shift with the realm's index, gold at x = 10, 11, 12 and glass at y = 5, 6, 7
            // for the first three, so edits restored into the wrong realm change its hash.
            g.set_block(10 + i, 20, 30, B::GOLD);
            g.set_block(64, 16, 60, B::AIR);  // the nether's return sheet, air elsewhere
            g.set_block(20, 5 + i, 90, B::GLASS);
            hashes[i] = grid_hash(g);
            logged[i] = g.edits.size();
        }
        h.game.grid(Realm::NETHER).chests[0].opened = true;
        h.game.save_now();
    }
    // The first harness is already destroyed, so the edits can only come from the folder.
    GameHarness h(dir);
    for (int i = 0; i < REALM_COUNT; ++i) {
        EXPECT_EQ(grid_hash(h.game.grids[i]), hashes[i]) << realm_id(REALM_NAMES[i].realm);
        EXPECT_EQ(h.game.grids[i].edits.size(), logged[i]) << realm_id(REALM_NAMES[i].realm);
    }
    EXPECT_EQ(h.game.grid(Realm::NETHER).get_block(64, 16, 60), B::AIR);
    EXPECT_EQ(h.game.grid(Realm::NETHER).get_block(65, 16, 60), B::NETHER_PORTAL);
    EXPECT_FALSE(h.game.grid(Realm::NETHER).chests[0].opened);  // chests start closed
}

TEST(RealmLoad, LoadingPutsThePlayerAtTheSpawnAndForgetsTheLastChildsBed) {
    GameHarness h;
    h.start_playing();
    // Bed, feet and yaw start away from the values expected below, so a load that left one
    // untouched would fail.
    h.game.respawn_pos = glm::vec3(13.5f, 15.2f, 92.4f);  // a bed at home
    h.game.motion.state.feet = glm::vec3(90.5f, 30.0f, 20.5f);
    h.game.motion.state.yaw = 0.3f;
    h.action("profile_selected", {"朵朵"});
    float ground = static_cast<float>(h.game.overworld.get_surface_y(48, 48));
    EXPECT_EQ(h.game.motion.state.feet, glm::vec3(48.5f, ground + 0.1f, 48.5f));
    EXPECT_EQ(h.game.respawn_pos, h.game.motion.state.feet);
    EXPECT_FLOAT_EQ(h.game.motion.state.yaw, 3.14159265f);
    EXPECT_FLOAT_EQ(h.game.ppitch, -0.05f);
}
