/*
 * Plays the game through short text scripts and checks what the player can find in the overworld:
 * eggs, villains, plaza rings, a talking crate and fixed signs. A script places the player, steps
 * frames and ends in a dump, whose JSON the checks read. Target positions mostly come from the
 * running game's collectibles, so those checks follow the layout. Each dump's sound list starts
 * after the previous dump, so where a test dumps decides which sounds it counts.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/node.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"
#include "harness/scene_search.h"

using json = nlohmann::json;

namespace {

// Stands the player on a point, still, then lets two frames settle.
std::string stand_at(glm::vec3 at) {
    char line[160];
    // Velocity is zeroed so that earlier motion can't carry the player off the point. The closing
    // newline lets callers append further commands or another stand_at directly.
    std::snprintf(line, sizeof line, "set ppos %.3f %.3f %.3f\nset pvel 0 0 0\nframes 2\n", at.x,
                  at.y, at.z);
    return line;
}

struct CollectiblesRun : ::testing::Test {
    CollectiblesRun() { h.start_playing(); }
    const Collectibles& finds() { return h.game.entities->collectibles; }
    // One frame runs between the tap and the dump, and the dump also empties the sound log for the
    // next check.
    json shoo() { return h.run("event action_break_pressed\nframes 1\ndump\n").last(); }
    GameHarness h;
};

}  // namespace

TEST_F(CollectiblesRun, EachEggCountsOnceAndTheSixthGivesTheCrown) {
    const auto& eggs = finds().egg_positions();
    ASSERT_EQ(eggs.size(), 6u);
    json d = h.run(stand_at(eggs[0]) + "dump\n").last();
    EXPECT_EQ(d["eggs"], json({true, false, false, false, false, false}));
    EXPECT_EQ(d["hud"]["toast"], "🥚 找到一颗发光彩蛋啦！（1/6）");
    EXPECT_TRUE(d["save_dirty"]);
    // Walking over the same spot again finds nothing more.
    d = h.run("set ppos 0 20 0\nframes 2\n" + stand_at(eggs[0]) + "dump\n").last();
    // The toast still reads 1/6, so the second visit did not advance the count.
    EXPECT_EQ(d["hud"]["toast"], "🥚 找到一颗发光彩蛋啦！（1/6）");
    std::vector<std::string> sfx = d["sfx"];
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "egg"), 0);
    EXPECT_FALSE(d["player_model"]["crown"]);
    // Starts at 1 because egg 0 is already found; d is left holding the dump taken at the sixth
    // egg.
    for (std::size_t i = 1; i < eggs.size(); ++i) d = h.run(stand_at(eggs[i]) + "dump\n").last();
    EXPECT_EQ(d["eggs"], json(std::vector<bool>(6, true)));
    EXPECT_TRUE(d["player_model"]["crown"]);
    EXPECT_NE(d["hud"]["toast"].get<std::string>().find("6/6"), std::string::npos);
}

TEST_F(CollectiblesRun, ThreeShoosMakeAFriendAndThreeFriendsTheCape) {
    const auto& villains = finds().villain_positions();
    ASSERT_EQ(villains.size(), 3u);
    json d = h.run(stand_at(villains[0] + glm::vec3(1.5f, 0.0f, 0.0f)) + "dump\n").last();
    EXPECT_EQ(d["action_label"], "赶");
    d = shoo();
    // Shoos are counted per villain, in the order of villain_positions, and a count of 3 means a
    // friend.
    EXPECT_EQ(d["villains"], json({1, 0, 0}));
    EXPECT_EQ(d["hud"]["toast"], "🙌 赶跑一次捣蛋鬼！（再赶 2 次收服）");
    shoo();
    d = shoo();
    EXPECT_EQ(d["villains"][0], 3);
    EXPECT_EQ(d["hud"]["toast"], "💕 反派改邪归正变成好朋友啦！（1/3）");
    // A friend is not shooed again: the next tap goes to the villain beside it.
    d = shoo();
    EXPECT_EQ(d["villains"], json({3, 0, 1}));
    // Villain 2 already has one shoo from the tap made beside villain 0, so two more finish it.
    h.run(stand_at(villains[2]));
    shoo();
    d = shoo();
    EXPECT_EQ(d["hud"]["toast"], "💕 反派改邪归正变成好朋友啦！（2/3）");
    EXPECT_FALSE(d["player_model"]["cape"]);
    h.run(stand_at(villains[1]));
    for (int n = 0; n < 3; ++n) d = shoo();
    EXPECT_EQ(d["villains"], json({3, 3, 3}));
    EXPECT_TRUE(d["player_model"]["cape"]);
}

// A hand-edited save: counts past either end are held to 0..3, anything else counts as none.
TEST(CollectiblesSave, VillainCountsLoadClampedToTheirRange) {
    std::string dir;
    {
        // The inner scope ends this game before a second one opens the same save folder; only dir
        // outlives it.
        GameHarness h;
        h.start_playing();
        // Two eggs found, so there is progress to save.
        const auto& eggs = h.game.entities->collectibles.egg_positions();
        h.run(stand_at(eggs[0]) + stand_at(eggs[2]) + "save_now\n");
        dir = h.dir();
        std::string path = h.game.save_mgr.get_save_path(h.game.active_profile_name());
        auto text = h.device.read_file(path);
        ASSERT_TRUE(text.has_value());
        json saved = json::parse(*text);
        // On load 7 is held to 3, -2 is raised to 0 and the string counts as 0, giving the {3, 0,
        // 0} checked below.
        saved["villains"] = json::array({7, -2, "x"});
        saved["eggs"] = json({true, false, true, false, false, false});
        ASSERT_TRUE(h.device.write_file(path, saved.dump()));
    }
    GameHarness again(dir);
    again.start_playing();
    json d = again.dump();
    EXPECT_EQ(d["villains"], json({3, 0, 0}));
    // The eggs load intact, so bad villain entries don't cost the player the rest of the save.
    EXPECT_EQ(d["eggs"], json({true, false, true, false, false, false}));
    // The clamped friend stays a friend: a tap beside it shoos its neighbour instead.
    glm::vec3 first = again.game.entities->collectibles.villain_positions().at(0);
    d = again.run(stand_at(first) + "event action_break_pressed\nframes 1\ndump\n").last();
    EXPECT_EQ(d["villains"], json({3, 0, 1}));
}

TEST_F(CollectiblesRun, JumpingUnderThePlazaRingsRingsThem) {
    float y = static_cast<float>(h.game.overworld.plaza_base) + 1.0f;
    char jump[160];
    // An upward speed of 8 for a single frame stands in for the jump.
    std::snprintf(jump, sizeof jump, "set ppos 78 %.2f 49.5\nset pvel 0 8 0\nframes 1\ndump\n", y);
    json d = h.run(jump).last();
    EXPECT_EQ(d["hud"]["toast"], "🔔 叮铃铃！好高呀，碰到镜湖广场的彩色吊环啦！");
    EXPECT_GT(finds().ring_sway, 0.5f);
    // Walking under them rings nothing.
    h.run("frames 90\n");
    std::snprintf(jump, sizeof jump, "set ppos 76 %.2f 49.5\nset pvel 0 0 0\nframes 3\ndump\n", y);
    std::vector<std::string> sfx = h.run(jump).last()["sfx"];
    // Covers the 90 idle frames as well as the walk, since the last dump was the one after the
    // jump.
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "ring"), 0);
}

TEST_F(CollectiblesRun, TheMysteryCrateAnswersOnceAWhile) {
    glm::vec3 crate = finds().crate_position();
    json d = h.run(stand_at(crate + glm::vec3(1.6f, 0.0f, 0.0f)) + "dump\n").last();
    EXPECT_EQ(d["hud"]["toast"], "📦 老六：嘿嘿，这都被你发现了！");
    std::vector<std::string> sfx = d["sfx"];
    // Exactly one sound over the two settling frames: the crate doesn't answer again on every
    // frame in range.
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "shoo"), 1);
    // Still beside it a moment later: it keeps quiet.
    sfx = h.run("frames 30\ndump\n").last()["sfx"];
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "shoo"), 0);
}

// Every fixed sign's text faces open air, where a child stands to read it, never into the wall
// it hangs on.
TEST_F(CollectiblesRun, SignsReadFacingTheChild) {
    const Node* group = find_named(h.game.scene.root, "collectibles");
    ASSERT_NE(group, nullptr);
    int signs = 0;
    for (const auto& child : group->children()) {
        const Label3D* label = child->label();
        // A billboard label turns to the camera, so it has no fixed front to check.
        if (!label || label->billboard) continue;
        ++signs;
        float yaw = child->rotation.y;
        // Yaw 0 faces +z and a quarter turn faces +x; the point tested lies 1.2 units out from the
        // sign on that side.
        glm::vec3 front = child->position + 1.2f * glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw));
        // Floor rather than a bare cast keeps negative coordinates in the right cell: -0.3 belongs
        // to cell -1, but a cast gives 0.
        int id = h.game.overworld.get_block(static_cast<int>(std::floor(front.x)),
                                            static_cast<int>(std::floor(front.y)),
                                            static_cast<int>(std::floor(front.z)));
        EXPECT_FALSE(Blocks::is_solid(id)) << label->text;
    }
    // Without this minimum the test would pass even if the loop met no signs at all.
    EXPECT_GE(signs, 17);
}
