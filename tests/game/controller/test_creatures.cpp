#include <gtest/gtest.h>

#include "harness/creature_field.h"

using B = Blocks;

namespace {

// The player stands on the arena looking down at the floor cell just ahead.
class BreakOrder : public CreatureField {
  protected:
    void SetUp() override {
        CreatureField::SetUp();
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f, -1.0f);
        h.frames(1);
    }
    void hold_item(int id) {
        h.action("item_selected", {std::to_string(id)});
        h.frames(1);
    }
    glm::ivec3 aimed() const { return h.game.current_hit.pos; }
    void add_sheep_beside() {
        e().animals.create("sheep", Color::hex(0xf5f5f5), Color::hex(0xd7ccc8),
                           {0.7f, 0.58f, 0.95f}, glm::vec3(52.5f, FEET_Y, 50.5f), 0.0f);
    }
};

}  // namespace

// What the button says is what a tap does, whatever else is around.
TEST_F(BreakOrder, EveryVerbDoesWhatItSays) {
    struct Case {
        const char* name;
        int held;
        int aimed_block;
        bool sheep;
        const char* verb;
        bool digs;
        const char* toast;  // part of it, "" for none
    };
    const Case cases[] = {
        {"plain floor", B::GRASS, B::STONE, false, "挖", true, ""},
        {"sheep by the floor", B::GRASS, B::STONE, true, "摸", false, "小动物"},
        {"HIM staff", B::HIM_STAFF_ITEM, B::STONE, false, "闪", false, ""},
        {"sheep before the staff", B::HIM_STAFF_ITEM, B::STONE, true, "摸", false, "小动物"},
        {"jukebox before the sheep", B::GRASS, B::JUKEBOX, true, "播", false, ""},
        {"dragon egg", B::GRASS, B::DRAGON_EGG, false, "摸", false, "瞬移"},
        {"trial vault", B::GRASS, B::TRIAL_VAULT, false, "开", false, ""},
    };
    const glm::vec3 stand = h.game.motion.state.feet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The staff's blink carries the player off and wakes HIM mode: back to the start.
        if (h.game.him_mode) h.action("toggle_him_pressed");
        h.game.motion.state.feet = stand;
        h.game.motion.state.velocity = glm::vec3(0.0f);
        e().animals.clear();
        if (c.sheep) add_sheep_beside();
        hold_item(c.held);
        glm::ivec3 cell = aimed();
        put(cell.x, cell.y, cell.z, c.aimed_block);
        h.game.world->rebuild_surface();
        h.frames(1);
        ASSERT_EQ(aimed(), cell);
        EXPECT_EQ(h.game.action_label, c.verb);
        h.game.hud->show_toast("");
        h.action("action_break_pressed");
        // Gone from the cell and from around it: the egg's hop is not a dig.
        bool still_near = false;
        for (int y = 0; y < WorldData::H; ++y)
            for (int z = cell.z - 4; z <= cell.z + 4; ++z)
                for (int x = cell.x - 4; x <= cell.x + 4; ++x)
                    still_near = still_near || h.game.world->get_block(x, y, z) == c.aimed_block;
        bool dug = !still_near || h.game.mining.pos == cell;
        EXPECT_EQ(dug, c.digs);
        EXPECT_NE(h.last_toast().find(c.toast), std::string::npos) << h.last_toast();
        h.frames(1);
        put(cell.x, cell.y, cell.z, B::STONE);
    }
}

// Blocks with a rule of their own and blocks never mined: the button names what a tap then does,
// and a protected block still lets the rules after it (a pat) answer.
TEST_F(BreakOrder, ALuckyBlockAndTheCityEntranceDoWhatTheButtonSays) {
    struct Case {
        const char* name;
        int aimed_block;
        bool sheep;
        const char* verb;
        const char* sound;  // the tap's sound, "" for none
        bool block_stays;
    };
    const Case cases[] = {
        {"lucky block", B::LUCKY_BLOCK, false, "开", "lucky", false},
        {"lucky block before the sheep", B::LUCKY_BLOCK, true, "开", "lucky", false},
        {"city entrance with a sheep near", B::ANCIENT_PORTAL, true, "摸", "animal", true},
        {"city entrance alone", B::ANCIENT_PORTAL, false, "挖", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e().animals.clear();
        if (c.sheep) add_sheep_beside();
        glm::ivec3 cell = aimed();
        put(cell.x, cell.y, cell.z, c.aimed_block);
        h.frames(1);
        ASSERT_EQ(aimed(), cell);
        EXPECT_EQ(h.game.action_label, c.verb);
        h.dump();  // from here on, only the tap's sounds
        h.action("action_break_pressed");
        nlohmann::json d = h.dump();
        for (const char* sound : {"lucky", "animal", "dig"})
            EXPECT_EQ(count_of(d["sfx"], sound), std::string(c.sound) == sound ? 1 : 0) << sound;
        EXPECT_EQ(h.game.world->get_block(cell.x, cell.y, cell.z) == c.aimed_block, c.block_stays);
        EXPECT_NE(h.game.mining.pos, cell);
        put(cell.x, cell.y, cell.z, B::STONE);
        h.frames(1);
    }
}

TEST_F(BreakOrder, AZombieInReachOutranksTheChestAndIsHitNotOpened) {
    ChestRecord chest;
    chest.x = 51;
    chest.y = 30;
    chest.z = 51;
    h.game.world->chests.push_back(chest);
    h.action("mode_changed", {"true"});
    e().zombies.add(glm::vec3(50.5f, FEET_Y, 48.0f));
    h.game.world_time = 0.02f;
    h.game.time_auto = false;
    h.frames(1);
    EXPECT_EQ(h.game.action_label, "打");
    h.action("action_break_pressed");
    EXPECT_EQ(e().zombies.records()[0].hp, Zombies::START_HP - 1);
    EXPECT_FALSE(h.game.world->chests[0].opened);
}

using Hurting = CreatureField;

TEST_F(Hurting, OnlySurvivalHurtsAndAnEmptyHeartBringsThePlayerHome) {
    h.game.respawn_pos = glm::vec3(40.5f, FEET_Y, 40.5f);
    h.game.hurt_player(1);
    EXPECT_EQ(h.game.health, 10);  // creative
    h.action("mode_changed", {"true"});
    h.game.health = 2;
    h.game.hurt_player(1);
    EXPECT_EQ(h.game.health, 1);
    nlohmann::json d = h.dump();
    EXPECT_NE(std::find(d["vibrations"].begin(), d["vibrations"].end(), 110),
              d["vibrations"].end());
    h.game.hurt_player(1);
    EXPECT_EQ(h.game.health, 10);
    EXPECT_EQ(h.game.motion.state.feet, glm::vec3(40.5f, FEET_Y, 40.5f));
    EXPECT_EQ(h.last_toast(), "🏠 红心用完啦，回到安全点满血复活！");
}

TEST_F(Hurting, LavaBurnsInSurvival) {
    h.action("mode_changed", {"true"});
    put(50, 30, 50, B::LAVA);
    step_seconds(0.5f);
    EXPECT_LT(h.game.health, 10);
}
