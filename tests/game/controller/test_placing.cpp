#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"

using B = Blocks;

namespace {

struct PlacingTest : ::testing::Test {
    PlacingTest() {
        h.start_playing();
        h.game.entities->animals.clear();  // a grazing sheep would turn the verb to "摸"
        stand_at(48.5f, 48.5f);
    }
    WorldData& w() { return *h.game.world; }
    void stand_at(float x, float z, float pitch = -1.42f) {
        h.game.motion.state.feet = glm::vec3(x, 15.0f, z);
        h.game.motion.state.velocity = glm::vec3(0.0f);
        h.game.ppitch = pitch;
        h.frames(1);
    }
    void hold(int id) { h.action("item_selected", {std::to_string(id)}); }
    void place() {
        h.action("action_place_pressed");
        h.frames(1);
    }
    // Puts `count` doors on the ground a step ahead, all in one cell, and raises the eyes to it.
    void place_door_and_look_at_it(int count = 1) {
        stand_at(46.5f, 48.5f, -1.0f);
        hold(B::DOOR_ITEM);
        for (int i = 0; i < count; ++i) place();
        h.game.ppitch = -0.3f;
        h.frames(1);
    }
    // Puts a torch on the ground a step ahead and looks at it.
    void place_torch_and_look_at_it() {
        stand_at(46.5f, 48.5f, -1.0f);
        hold(B::TORCH_ITEM);
        place();
        h.game.ppitch = -0.6f;
        h.frames(1);
    }
    // Holds the HUD's break button down with a finger for `frames` frames, or lets it go.
    void touch_break(const char* what, int frames = 1) {
        glm::vec2 c = h.game.hud->find_widget("break")->global_rect().center();
        std::ostringstream s;
        s << "touch 0 " << what << " " << c.x << " " << c.y << "\nframes " << frames << "\n";
        h.script(s.str());
    }
    GameHarness h;
};

}  // namespace

TEST_F(PlacingTest, PlacingUnderYourselfLiftsYouOntoTheBlock) {
    hold(B::PLANKS);
    place();
    EXPECT_EQ(w().get_block(48, 15, 48), B::PLANKS);
    EXPECT_NEAR(h.game.motion.state.feet.y, 16.005f, 0.02f);
    EXPECT_EQ(w().edits.at(WorldData::idx(48, 15, 48)), B::PLANKS);
    EXPECT_EQ(h.game.stack_anchor, glm::ivec3(48, 15, 48));
    EXPECT_TRUE(h.game.save_dirty);
}

TEST_F(PlacingTest, NoRoomAboveTheHeadIsRefused) {
    w().set_block(48, 17, 48, B::STONE);
    hold(B::PLANKS);
    place();
    EXPECT_EQ(w().get_block(48, 15, 48), B::AIR);
    EXPECT_EQ(h.last_toast(), "🧱 离身体太近啦，往旁边退一步再放吧！");
    EXPECT_NEAR(h.game.motion.state.feet.y, 15.0f, 0.01f);
}

// The cell of the head is a block above the feet: a solid block there would lift the child a
// whole cell up through it, so it is refused like one with no room above.
TEST_F(PlacingTest, PlacingIntoYourOwnHeadCellIsRefused) {
    w().set_block(47, 16, 48, B::STONE);   // a wall at head height, aimed at from beside it
    h.game.motion.state.yaw = 1.5707963f;  // facing -x
    stand_at(48.5f, 48.5f, -0.3f);
    hold(B::PLANKS);
    place();
    EXPECT_EQ(w().get_block(48, 16, 48), B::AIR);
    EXPECT_EQ(h.last_toast(), "🧱 离身体太近啦，往旁边退一步再放吧！");
    EXPECT_NEAR(h.game.motion.state.feet.y, 15.0f, 0.01f);
    EXPECT_FALSE(h.game.save_dirty);
}

TEST_F(PlacingTest, NonSolidBlocksMayOverlapTheBody) {
    hold(B::FLOWER_R);
    place();
    EXPECT_EQ(w().get_block(48, 15, 48), B::FLOWER_R);
    EXPECT_NEAR(h.game.motion.state.feet.y, 15.0f, 0.01f);
}

TEST_F(PlacingTest, StackingBuildsIntoTheSky) {
    h.action("action_stack_toggled");
    hold(B::BRICK);
    stand_at(46.5f, 48.5f, -1.0f);  // aim at the ground a little ahead
    place();
    glm::ivec3 first = h.game.stack_anchor;
    ASSERT_GE(first.y, 15);
    h.game.ppitch = 1.4f;  // now at the sky: every press goes on top of the last
    h.frames(1);
    for (int i = 1; i <= 4; ++i) {
        place();
        EXPECT_EQ(w().get_block(first.x, first.y + i, first.z), B::BRICK);
        EXPECT_EQ(h.game.stack_anchor, first + glm::ivec3(0, i, 0));
    }
    w().set_block(first.x, first.y + 5, first.z, B::GOLD);
    place();  // the cell on top is overwritten
    EXPECT_EQ(w().get_block(first.x, first.y + 5, first.z), B::BRICK);
}

TEST_F(PlacingTest, StackingWithoutAnAnchorAtTheSkyDoesNothing) {
    h.action("action_stack_toggled");
    hold(B::BRICK);
    h.game.ppitch = 1.4f;
    h.frames(1);
    auto edits = w().edits.size();
    place();
    EXPECT_EQ(w().edits.size(), edits);
}

TEST_F(PlacingTest, TorchOncePerCellDoorsTwiceAtMost) {
    stand_at(46.5f, 48.5f, -1.0f);
    glm::ivec3 cell = h.game.current_hit.pos + h.game.current_hit.nor;
    hold(B::TORCH_ITEM);
    place();
    place();
    int torches = 0;
    for (const TorchRecord& t : w().torches) torches += glm::ivec3(t.x, t.y, t.z) == cell;
    EXPECT_EQ(torches, 1);
    hold(B::DOOR_ITEM);
    for (int i = 0; i < 5; ++i) place();
    int doors = 0;
    for (const DoorRecord& d : w().doors) doors += glm::ivec3(d.x, d.y, d.z) == cell;
    EXPECT_EQ(doors, 2);
    EXPECT_EQ(h.last_toast(), "🚪 木门放好啦！对准它点一下开/关，长按拆门");
}

TEST_F(PlacingTest, ARealmFullOfRecordsTakesNoMore) {
    // Placing stops where loading would drop, so nothing placed is lost on the next load.
    stand_at(46.5f, 48.5f, -1.0f);
    for (int i = 0; w().torches.size() < WorldData::MAX_RECORDS; ++i)
        w().torches.push_back({i % 128, 40, i / 128, false});
    w().doors.assign(WorldData::MAX_RECORDS, DoorRecord{0, 40, 0, false, 0});
    hold(B::TORCH_ITEM);
    place();
    hold(B::DOOR_ITEM);
    place();
    EXPECT_EQ(w().torches.size(), static_cast<std::size_t>(WorldData::MAX_RECORDS));
    EXPECT_EQ(w().doors.size(), static_cast<std::size_t>(WorldData::MAX_RECORDS));
}

TEST_F(PlacingTest, DoorFacesTheWayThePlayerLooks) {
    struct Case {
        float yaw;
        int dir;
    } cases[] = {{0.0f, 0}, {3.14159f, 0}, {1.5708f, 1}, {-1.5708f, 1}};
    for (const Case& c : cases) {
        w().doors.clear();
        h.game.motion.state.yaw = c.yaw;
        h.frames(1);
        hold(B::DOOR_ITEM);
        place();
        ASSERT_FALSE(w().doors.empty());
        EXPECT_EQ(w().doors.back().dir, c.dir) << c.yaw;
        EXPECT_FALSE(w().doors.back().open);
    }
}

TEST_F(PlacingTest, ABedAtNightIsSleptInAtOnce) {
    h.action("mode_changed", {"true"});
    h.game.health = 3;
    h.action("toggle_day_night_pressed");
    ASSERT_TRUE(h.game.is_night);
    stand_at(46.5f, 48.5f, -1.0f);
    hold(B::BED_ITEM);
    place();
    EXPECT_FALSE(h.game.is_night);
    EXPECT_FLOAT_EQ(h.game.world_time, 0.45f);
    EXPECT_EQ(h.game.health, 10);
    EXPECT_EQ(h.last_toast(), "🛏️ 睡了一觉，天亮啦！");
    place();                         // one bed per cell
    EXPECT_EQ(w().beds.size(), 2u);  // the home's built-in bed and this one
}

TEST_F(PlacingTest, LongPressTakesTheAimedDoorDown) {
    place_door_and_look_at_it();
    ASSERT_EQ(w().doors.size(), 1u);
    ASSERT_GE(h.game.near_door_idx, 0);
    h.action("action_break_long_pressed");
    EXPECT_TRUE(w().doors.empty());
    EXPECT_EQ(h.last_toast(), "🚪 木门拆下来收好啦！");
}

TEST_F(PlacingTest, ToolHints) {
    h.game.ppitch = 1.4f;  // at the sky
    h.frames(1);
    struct Case {
        int item;
        const char* toast;
    } cases[] = {
        {B::WATER_BUCKET_ITEM,
         "💧 水桶可以对准『萤石门框』开启天堂传送门，或对准地面倒出一格清水！"},
        {B::TRIAL_KEY_ITEM,
         "🔑 拿『试炼钥匙』去东北部试炼密室对准发光『试炼宝库』点一下即可喷宝藏！"},
    };
    for (const Case& c : cases) {
        hold(c.item);
        place();
        EXPECT_EQ(h.last_toast(), c.toast);
    }
}

TEST_F(PlacingTest, WaterBucketPoursOneCell) {
    stand_at(46.5f, 48.5f, -1.0f);
    glm::ivec3 cell = h.game.current_hit.pos + h.game.current_hit.nor;
    hold(B::WATER_BUCKET_ITEM);
    place();
    EXPECT_EQ(w().get_block(cell.x, cell.y, cell.z), B::WATER);
}

TEST_F(PlacingTest, WindChargeLooksDownToLaunch) {
    hold(B::WIND_CHARGE_ITEM);
    h.action("action_place_pressed");
    EXPECT_FLOAT_EQ(h.game.motion.state.velocity.y, 16.5f);
    EXPECT_EQ(h.last_toast(),
              "🌪️ 嘭！风弹起飞！快切『重锤』从高空往下砸！");
}

TEST(HeldItem, ModelFollowsTheSelectedItem) {
    GameHarness h;
    struct Case {
        int id;
        bool cube;  // a block held as a cube; else its picture given depth
        bool glows;
    } cases[] = {{B::SWORD_ITEM, false, false},
                 {B::AXE_ITEM, false, false},
                 {B::TORCH_ITEM, false, false},
                 {B::DISC_13_ITEM, false, false},
                 {B::HIM_STAFF_ITEM, false, false},
                 {B::GLOWSTONE, true, true},
                 {B::STONE, true, false}};
    std::shared_ptr<const MeshData> last;
    for (const Case& c : cases) {
        h.action("item_selected", {std::to_string(c.id)});
        const auto& parts = h.game.held_root->children();
        ASSERT_EQ(parts.size(), 1u) << B::get_def(c.id).name;
        const MeshShape* shape = parts[0]->mesh();
        ASSERT_NE(shape, nullptr) << B::get_def(c.id).name;
        EXPECT_NE(shape->mesh, last) << B::get_def(c.id).name;  // built afresh for each
        last = shape->mesh;
        EXPECT_EQ(shape->mesh->vertices.size() == 24u, c.cube) << B::get_def(c.id).name;
        EXPECT_EQ(shape->mesh->vertices[0].col[0] > 1.0f, c.glows) << B::get_def(c.id).name;
        EXPECT_FALSE(shape->material->casts_shadow);
    }
    EXPECT_EQ(h.game.held_root->children()[0]->mesh()->material->texture, h.game.atlas.texture);
}

TEST_F(PlacingTest, TappingADoorOpensAndShutsItInsteadOfBreakingBehindIt) {
    place_door_and_look_at_it();
    ASSERT_EQ(w().doors.size(), 1u);
    ASSERT_GE(h.game.near_door_idx, 0);
    auto edits = w().edits.size();
    h.action("action_break_pressed");
    EXPECT_TRUE(w().doors[0].open);
    h.action("action_break_pressed");
    EXPECT_FALSE(w().doors[0].open);
    EXPECT_EQ(w().edits.size(), edits);  // nothing behind the door was broken
    EXPECT_TRUE(h.game.save_dirty);
}

TEST_F(PlacingTest, ATapSwingsEveryDoorOfTheCellTogether) {
    place_door_and_look_at_it(2);
    ASSERT_EQ(w().doors.size(), 2u);
    const DoorRecord& first = w().doors[0];
    auto both_open = [&](bool open) {
        return w().doors[0].open == open && w().doors[1].open == open;
    };
    h.action("action_break_pressed");
    EXPECT_TRUE(both_open(true));
    EXPECT_FALSE(w().door_blocks_at(first.x, first.y, first.z));
    EXPECT_FALSE(w().door_blocks_at(first.x, first.y + 1, first.z));
    h.action("action_break_pressed");
    EXPECT_TRUE(both_open(false));
    // Out of step (an older save): the button reads the aimed door, and the tap follows it.
    w().doors[0].open = true;
    h.frames(1);
    ASSERT_EQ(h.game.action_label, "关");
    h.action("action_break_pressed");
    EXPECT_TRUE(both_open(false));
}

TEST_F(PlacingTest, AHoldThatTookSomethingDoesNothingMoreUntilReleased) {
    struct Case {
        const char* name;
        std::function<void()> set_up;
        const char* toast;
        std::size_t doors, torches;
    } cases[] = {
        {"a door, opened by the press and taken by the long press",
         [&] { place_door_and_look_at_it(); }, "🚪 木门拆下来收好啦！", 0, 6},
        {"a placed torch, taken by the press", [&] { place_torch_and_look_at_it(); },
         "🔥 火把收起来啦", 0, 6},
    };
    for (const Case& c : cases) {
        c.set_up();
        auto edits = w().edits.size();
        touch_break("press", 90);  // 1.5 s, well past the long press
        EXPECT_EQ(w().doors.size(), c.doors) << c.name;
        EXPECT_EQ(w().torches.size(), c.torches) << c.name;
        // What lies behind is a floor the button would dig, yet this hold leaves it be.
        ASSERT_EQ(h.game.action_label, "挖") << c.name;
        ASSERT_TRUE(h.game.current_hit.hit && h.game.current_hit.pos.y > 0) << c.name;
        EXPECT_EQ(h.game.mining.pos, glm::ivec3(-1, -1, -1)) << c.name;
        EXPECT_EQ(w().edits.size(), edits) << c.name;
        touch_break("release");
        EXPECT_EQ(h.last_toast(), c.toast) << c.name;  // not the mining hint
        // The next hold digs again.
        touch_break("press", 5);
        EXPECT_EQ(h.game.mining.pos, h.game.current_hit.pos) << c.name;
        touch_break("release");
    }
}

TEST_F(PlacingTest, PlacedTorchesCanBeTakenBackBuiltInOnesCannot) {
    place_torch_and_look_at_it();
    auto placed = std::count_if(w().torches.begin(), w().torches.end(),
                                [](const TorchRecord& t) { return !t.builtin; });
    ASSERT_EQ(placed, 1);
    ASSERT_GE(h.game.near_torch_idx, 0);
    h.action("action_break_pressed");
    EXPECT_EQ(h.last_toast(), "🔥 火把收起来啦");
    EXPECT_EQ(w().torches.size(), 6u);  // the district's own torches stay
}

TEST_F(PlacingTest, ATapNearABedAtNightSleepsTillMorning) {
    h.action("mode_changed", {"true"});
    h.game.health = 4;
    h.action("toggle_day_night_pressed");
    h.game.motion.state.feet = glm::vec3(12.5f, 15.0f, 97.5f);  // beside the home's bed
    h.game.ppitch = -0.5f;
    h.frames(1);
    ASSERT_GE(h.game.near_bed_idx, 0);
    h.action("action_break_pressed");
    EXPECT_FALSE(h.game.is_night);
    EXPECT_EQ(h.game.health, 10);
    EXPECT_EQ(h.last_toast(), "🛏️ 舒舒服服睡到天亮啦，红心满满！");
    EXPECT_EQ(h.game.respawn_pos, glm::vec3(11.5f, 15.2f, 98.4f));
}
