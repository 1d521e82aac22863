/*
 * Checks that the models in the scene match the world's records of torches, doors, beds and
 * chests. The first test fills a bare WorldData by hand and calls the entity manager directly; the
 * second places and removes a door through the game's own actions. Both find models by walking the
 * node tree by name, so they depend on its depth and on the props' names.
 */
#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/game_harness.h"

namespace {

// Props sit three levels below the root, inside a child of a group. The pointers do not own their
// nodes, so search again after anything that rebuilds the props.
std::vector<const Node*> props_named(const Node& root, const std::string& name) {
    std::vector<const Node*> out;
    for (const auto& group : root.children()) {
        for (const auto& child : group->children()) {
            for (const auto& prop : child->children())
                if (prop->name == name) out.push_back(prop.get());
        }
    }
    return out;
}

// Lights that shine: a hidden model's light (a sleeping boss's) lights nothing.
int lights_under(const Node& n) {
    if (!n.visible) return 0;
    int count = n.light() ? 1 : 0;
    for (const auto& c : n.children()) count += lights_under(*c);
    return count;
}

}  // namespace

TEST(EntityProps, EveryRecordGetsItsModel) {
    Node root;
    Rng rng(7);
    EntityMgr entities(root, rng);
    WorldData w;
    // Two more torches than the light limit, so all ten need a model but not all get a light.
    for (int i = 0; i < 10; ++i) w.torches.push_back({i, 15, 3, false});
    w.doors = {{4, 15, 4, false, 0}, {5, 15, 5, true, 1}};
    w.beds = {{6, 15, 6, false}};
    auto chest = [](int x, bool opened) {
        ChestRecord c;
        c.x = x;
        c.y = 15;
        c.z = x;
        c.opened = opened;
        return c;
    };
    w.chests = {chest(7, false), chest(8, true)};
    entities.setup(&w, Realm::OVERWORLD, EntitySetup{});
    EXPECT_EQ(props_named(root, "torch").size(), 10u);
    EXPECT_EQ(lights_under(root), EntityMgr::MAX_TORCH_LIGHTS);  // only the first eight light up
    auto doors = props_named(root, "door");
    ASSERT_EQ(doors.size(), 2u);
    // The model stands in the middle of its cell and one above the record's y: 15 becomes 16.
    EXPECT_EQ(doors[0]->position, glm::vec3(4.5f, 16.0f, 4.5f));
    EXPECT_FLOAT_EQ(doors[0]->rotation.y, 0.0f);
    // A quarter turn for each facing; an open door swings most of the way round on top.
    float swing = doors[1]->rotation.y - glm::radians(90.0f);
    EXPECT_GT(swing, glm::radians(60.0f));
    EXPECT_LT(swing, glm::radians(90.0f));
    auto beds = props_named(root, "bed");
    ASSERT_EQ(beds.size(), 1u);
    EXPECT_EQ(beds[0]->position, glm::vec3(7.0f, 15.25f, 6.5f));  // it reaches into the next cell
    ASSERT_EQ(entities.chest_nodes.size(), 2u);
    // Takes the second child of a chest model to be its lid, so the order in which the model's
    // parts are added matters here.
    const Node& closed_lid = *entities.chest_nodes[0]->children()[1];
    const Node& open_lid = *entities.chest_nodes[1]->children()[1];
    // An unopened chest glows strongly at 1.8; an opened one drops to 0.2 and has its lid tilted.
    EXPECT_FLOAT_EQ(closed_lid.box()->material->emission_energy, 1.8f);
    EXPECT_FLOAT_EQ(open_lid.box()->material->emission_energy, 0.2f);
    EXPECT_FLOAT_EQ(open_lid.rotation.x, -0.55f);
    w.torches.clear();
    // Clearing the records does not touch the scene by itself; this call brings the models into
    // line.
    entities.sync_props();
    EXPECT_TRUE(props_named(root, "torch").empty());
    EXPECT_EQ(lights_under(root), 0);
}

TEST(EntityProps, PlacingAndRemovingRecordsUpdatesTheModels) {
    GameHarness h;
    const Node& root = h.game.scene.root;
    EXPECT_EQ(props_named(root, "torch").size(), 6u);  // the district's built-in torches
    EXPECT_EQ(props_named(root, "bed").size(), 1u);
    h.start_playing();
    h.game.motion.state.feet = glm::vec3(46.5f, 15.0f, 48.5f);
    h.game.ppitch = -1.0f;
    // One frame lets the game work out what the player now looks at, before the door is placed
    // there.
    h.frames(1);
    h.action("item_selected", {std::to_string(Blocks::DOOR_ITEM)});
    h.action("action_place_pressed");
    EXPECT_EQ(props_named(root, "door").size(), 1u);
    // Set by hand because no frame runs between placing the door and the long press.
    h.game.near_door_idx = 0;
    h.action("action_break_long_pressed");
    EXPECT_TRUE(props_named(root, "door").empty());
}
