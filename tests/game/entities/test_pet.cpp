#include <cmath>

#include <gtest/gtest.h>

#include "game/entities/model_kit.h"
#include "harness/creature_field.h"

using PetFollow = CreatureField;

TEST_F(PetFollow, TrotsAfterThePlayerAndStopsBesideThem) {
    e().rebuild_pet("dog", true, false, glm::vec3(50.5f, FEET_Y, 50.5f));
    stand_at(56.5f, FEET_Y, 50.5f, 0.0f);
    step_seconds(3.0f);
    auto pets = dumped("pet");
    ASSERT_EQ(pets.size(), 1u);
    glm::vec3 p = pos_of(pets[0]);
    float gap = ground_gap(p, h.game.motion.state.feet);
    EXPECT_GT(gap, Pet::STOP_DISTANCE - 0.01f);
    EXPECT_LT(gap, 2.2f);
    EXPECT_NEAR(p.y, FEET_Y - 0.001f, 0.01f);  // on the floor
    // Facing the player: its forward points at them.
    glm::vec3 ahead = model_kit::forward_of(pets[0]["yaw"].get<float>());
    EXPECT_GT(ahead.x, 0.99f);
}

TEST_F(PetFollow, WaitsAtAStepTooHighAndJumpsOverWhenFarBehind) {
    fill({53, 30, 40}, {53, 31, 60}, Blocks::STONE);  // a wall two blocks high across the way
    h.game.world->rebuild_surface();
    e().rebuild_pet("cat", true, false, glm::vec3(51.5f, FEET_Y, 50.5f));
    stand_at(58.5f, 32.001f, 50.5f, 0.0f);
    step_seconds(2.0f);
    glm::vec3 p = pos_of(dumped("pet")[0]);
    EXPECT_LT(p.x, 53.0f);                 // still on its side of the wall
    stand_at(64.5f, FEET_Y, 50.5f, 0.0f);  // more than 11 away
    h.frames(1);
    p = pos_of(dumped("pet")[0]);
    EXPECT_NEAR(p.x, 65.7f, 0.01f);
    EXPECT_NEAR(p.z, 51.7f, 0.01f);
}

TEST_F(PetFollow, TheDragonWaitsForItsEggAndAHiddenPetIsNotThere) {
    h.action("appearance_changed", {"boy", "dragon", "true"});
    EXPECT_EQ(h.game.pet_type, "dog");
    EXPECT_EQ(dumped("pet")[0]["state"], "dog");
    h.action("appearance_changed", {"boy", "rabbit", "false"});
    h.frames(1);
    EXPECT_TRUE(dumped("pet").empty());
    EXPECT_FALSE(e().pet.has_model());
}

TEST(StarEgg, ATapBesideItHatchesTheFlyingDragon) {
    GameHarness h;
    h.start_playing();
    h.game.entities->animals.clear();
    glm::vec3 egg = h.game.entities->pet.star_egg_pos;
    h.game.motion.state.feet = egg + glm::vec3(2.0f, 0.0f, 0.0f);
    h.frames(1);
    EXPECT_EQ(h.game.action_label, "孵");
    h.action("action_break_pressed");
    EXPECT_TRUE(h.game.progress.dragon_hatched);
    EXPECT_EQ(h.game.pet_type, "dragon");
    EXPECT_NE(h.last_toast().find("小星"), std::string::npos);
    h.frames(60);
    nlohmann::json d = h.dump();
    bool egg_shown = false, flying = false;
    for (const nlohmann::json& v : d["entities"]) {
        egg_shown |= v["kind"] == "star_egg";
        if (v["kind"] == "pet")
            flying = v["state"] == "dragon" &&
                     v["pos"][1].get<float>() > h.game.motion.state.feet.y + 1.0f;
    }
    EXPECT_FALSE(egg_shown);
    EXPECT_TRUE(flying);  // it hovers by the shoulder
    EXPECT_FALSE(h.game.entities->can_hatch_star_egg(h.game.motion.state.feet));  // once only
}

// Under the nether's and the ancient city's roofs the surface map reads the top of the roof:
// the pet must stand on the floor the child walks on, not up there out of sight.
TEST(PetUnderARoof, ThePetArrivesAndFollowsOnTheFloorNotOnTheRoof) {
    struct Case {
        const char* realm;
        glm::vec3 far_spot;  // more than 11 from the arrival, under the roof
        float floor_y;
    };
    const Case cases[] = {
        {"nether", {64.5f, 15.0f, 74.5f}, 15.0f},   // on the bridge
        {"ancient", {64.5f, 15.0f, 60.5f}, 15.0f},  // on the avenue
    };
    GameHarness h;
    h.start_playing();
    for (const Case& c : cases) {
        nlohmann::json d =
            h.run(std::string("event realm_selected ") + c.realm + "\nframes 1\ndump").last();
        nlohmann::json pet;
        for (const nlohmann::json& v : d["entities"])
            if (v["kind"] == "pet") pet = v;
        ASSERT_FALSE(pet.is_null()) << c.realm;
        EXPECT_NEAR(pet["pos"][1].get<float>(), c.floor_y, 0.2f) << c.realm;
        h.game.motion.state.feet = c.far_spot;
        h.game.motion.state.velocity = glm::vec3(0.0f);
        h.frames(2);
        glm::vec3 p = h.game.entities->pet.pos;
        EXPECT_NEAR(p.x, c.far_spot.x + 1.2f, 0.05f) << c.realm;
        EXPECT_NEAR(p.y, c.floor_y, 0.2f) << c.realm;
    }
}
