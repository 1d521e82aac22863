#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/places/temple24.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using B = Blocks;
using T = Temple24;

namespace {

// A desert with a temple that records every event it sends.
class TempleTest : public ::testing::Test {
  protected:
    void SetUp() override { temple.clear_to_empty_desert(w); }

    Temple24::EventFn cb() {
        return [this](const std::string& name, const std::string& message) {
            events.emplace_back(name, message);
        };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
    int count_of(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }
    void summon() {
        temple.insert_disc(w, B::DISC_11_ITEM, true, cb());
        temple.insert_disc(w, B::DISC_13_ITEM, true, cb());
        ASSERT_TRUE(temple.summoned);
        events.clear();
    }
    glm::vec3 frame(glm::vec3 p, float dt = 1.0f / 60.0f, bool night = true) {
        return temple.update(w, dt, p, night, cb());
    }
    int at(int x, int y, int z) const { return w.get_block(x, y, z); }

    static constexpr glm::vec3 CHAMBER{102.5f, 8.0f, 84.5f};  // on the floor, off the plate
    static constexpr glm::vec3 PLATE{104.5f, 8.0f, 86.5f};
    static constexpr glm::vec3 FAR_OFF{40.5f, 15.0f, 40.5f};

    WorldData w;
    Temple24 temple;
    std::vector<std::pair<std::string, std::string>> events;
};

}  // namespace

TEST_F(TempleTest, OnlyBothDiscsAtNightSummonIt) {
    // A disc by day: the daytime hint and no disc counted.
    EXPECT_EQ(temple.insert_disc(w, B::DISC_11_ITEM, false, cb()), 0);
    EXPECT_FALSE(temple.disc11_played);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "toast");
    EXPECT_NE(events[0].second.find("只在晚上"), std::string::npos);
    // No disc at all: the hint to bring them.
    EXPECT_EQ(temple.insert_disc(w, B::GRASS, true, cb()), 0);
    EXPECT_NE(events.back().second.find("请拿 11 号和 13 号唱片"), std::string::npos);
    // Disc 11 twice at night hands over disc 13 and summons nothing.
    EXPECT_EQ(temple.insert_disc(w, B::DISC_11_ITEM, true, cb()), B::DISC_13_ITEM);
    EXPECT_EQ(temple.insert_disc(w, B::DISC_11_ITEM, true, cb()), B::DISC_13_ITEM);
    EXPECT_FALSE(temple.summoned);
    EXPECT_EQ(at(T::CX, 23, T::CZ), B::AIR);
    // Disc 13 completes the 24.
    EXPECT_EQ(temple.insert_disc(w, B::DISC_13_ITEM, true, cb()), 0);
    EXPECT_TRUE(temple.summoned);
    EXPECT_EQ(events.back().first, "summoned");
    EXPECT_EQ(events[events.size() - 2].second, "💿 13 号神秘唱片响起啦！");
}

TEST_F(TempleTest, TheBuiltTempleHasItsLandmarks) {
    summon();
    struct Cell {
        int x, y, z, id;
    } cells[] = {
        {104, 23, 86, B::GOLD_BRICK},        // the pyramid's tip
        {96, 15, 86, B::SANDSTONE},          // its lowest ring
        {104, 19, 82, B::SANDSTONE_CARVED},  // the carved fourth layer
        {104, 15, 78, B::AIR},               // the front door
        {104, 18, 78, B::GOLD_BRICK},        // its lintel
        {101, 23, 80, B::TEMPLE_RUNE},       // the "2" of 24
        {107, 19, 80, B::TEMPLE_RUNE},       // the "4"
        {104, 14, 86, B::AIR},               // the way down
        {104, 8, 86, B::PRESSURE_PLATE},     // the trap's plate
        {104, 6, 86, B::TNT},                // and its TNT
        {100, 9, 86, B::TEMPLE_RUNE},        // the rune switch
        {104, 8, 83, B::JUKEBOX},            // the chamber's jukebox
        {97, 23, 79, B::SANDSTONE},          // a tower's roof
        {100, 11, 82, B::COBWEB},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(at(c.x, c.y, c.z), c.id) << c.x << " " << c.y << " " << c.z;
    ASSERT_EQ(w.chests.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.chests[i].index, i);
        EXPECT_EQ(w.chests[i].x, T::CHEST_POS[i][0]);
    }
    EXPECT_EQ(w.torches.size(), 8u);  // two by the door, two on the towers, four in the chamber
    EXPECT_TRUE(w.edits.empty());     // nothing of it is an edit
}

TEST_F(TempleTest, TheDoorSealsOnceAndTheSwitchOpensIt) {
    summon();
    frame(FAR_OFF);
    frame(CHAMBER);
    EXPECT_TRUE(temple.player_in_chamber);
    EXPECT_TRUE(temple.door_sealed);
    EXPECT_EQ(at(104, 16, T::DOOR_Z), B::SAND);
    EXPECT_EQ(count_of("seal"), 1);
    temple.toggle_switch(w, cb());
    EXPECT_FALSE(temple.door_sealed);
    EXPECT_EQ(at(104, 16, T::DOOR_Z), B::AIR);
    EXPECT_EQ(names().back(), "unseal");
    // Out and back in: the switch opened it for the rest of this summoning.
    frame(FAR_OFF);
    frame(CHAMBER);
    EXPECT_FALSE(temple.door_sealed);
    EXPECT_EQ(count_of("seal"), 1);
}

TEST_F(TempleTest, ThePlateArmsOnceTicksAndBlowsAfterThreeSeconds) {
    summon();
    frame(PLATE);
    EXPECT_TRUE(temple.tnt_armed);
    EXPECT_EQ(count_of("tnt_armed"), 1);
    float t = 1.0f / 60.0f;
    while (temple.tnt_armed && t < 5.0f) {
        frame(PLATE);
        t += 1.0f / 60.0f;
    }
    EXPECT_EQ(count_of("tnt_armed"), 1);  // standing on it does not arm it again
    EXPECT_NEAR(t, 3.0f, 0.05f);
    EXPECT_EQ(count_of("tick"), 8);  // one about every 0.35 s
    EXPECT_EQ(names().back(), "tnt_boom");
    EXPECT_TRUE(temple.exploded);
    EXPECT_EQ(at(104, 8, 86), B::AIR);
    EXPECT_EQ(at(104, 7, 86), B::AIR);
    EXPECT_EQ(at(104, 6, 86), B::AIR);
    EXPECT_EQ(at(105, 6, 87), B::AIR);
    EXPECT_EQ(w.chests.size(), 4u);  // the chests are fine
    // Walking in sealed the door: the first press opens it, the next sets the trap again.
    temple.toggle_switch(w, cb());
    EXPECT_EQ(names().back(), "unseal");
    EXPECT_TRUE(temple.exploded);
    temple.toggle_switch(w, cb());
    EXPECT_FALSE(temple.exploded);
    EXPECT_EQ(at(104, 8, 86), B::PRESSURE_PLATE);
    EXPECT_EQ(at(104, 6, 86), B::TNT);
    EXPECT_EQ(at(104, 7, 86), B::SANDSTONE);
    EXPECT_NE(events.back().second.find("机关已重置"), std::string::npos);
}

TEST_F(TempleTest, DefusingDuringTheCountdownStopsTheFuseAndKeepsTheTnt) {
    summon();
    frame(PLATE);
    ASSERT_TRUE(temple.tnt_armed);
    EXPECT_TRUE(temple.defuse_plate(w, cb()));
    EXPECT_FALSE(temple.tnt_armed);
    EXPECT_TRUE(temple.defused);
    for (int i = 0; i < 300; ++i) frame(PLATE);
    EXPECT_EQ(count_of("tnt_boom"), 0);
    EXPECT_EQ(at(104, 6, 86), B::TNT);
    EXPECT_FALSE(temple.defuse_plate(w, cb()));  // no plate left to lift
}

TEST_F(TempleTest, EachChestOpensOnceAndTheFourthWinsTheSword) {
    summon();
    EXPECT_FALSE(temple.open_chest(w, -1, cb()));
    EXPECT_FALSE(temple.open_chest(w, 4, cb()));
    // Any order: the toast counts the chests opened so far.
    const struct {
        int chest;
        const char* toast;
    } opened[] = {
        {2, "💰 打开 24 号神殿宝箱（1/4）！"},
        {0, "💰 打开 24 号神殿宝箱（2/4）！"},
        {3, "💰 打开 24 号神殿宝箱（3/4）！"},
    };
    for (const auto& o : opened) {
        EXPECT_TRUE(temple.open_chest(w, o.chest, cb()));
        EXPECT_EQ(events.back().second, o.toast);
    }
    EXPECT_FALSE(temple.open_chest(w, 2, cb()));  // already open
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(temple.golden_sword_unlocked);
    EXPECT_TRUE(temple.open_chest(w, 1, cb()));
    EXPECT_EQ(events.back().first, "victory");
    EXPECT_TRUE(temple.golden_sword_unlocked);
    EXPECT_TRUE(temple.badge_earned);
    for (const ChestRecord& c : w.chests) EXPECT_TRUE(c.opened);
}

TEST_F(TempleTest, DawnSinksItAndLiftsThePlayerOntoTheSand) {
    summon();
    frame(CHAMBER);
    glm::vec3 p = frame(CHAMBER, 1.0f / 60.0f, false);
    EXPECT_FALSE(temple.summoned);
    EXPECT_FLOAT_EQ(p.y, 15.2f);
    EXPECT_EQ(names().back(), "despawn");
    EXPECT_FALSE(temple.disc11_played || temple.disc13_played);  // each night needs both again
    for (int y = 15; y < WorldData::H; ++y) EXPECT_EQ(at(104, y, 86), B::AIR) << y;
    EXPECT_EQ(at(104, 14, 86), B::SAND);
    EXPECT_EQ(at(104, 13, 86), B::SANDSTONE);
    EXPECT_EQ(at(104, 8, 86), B::STONE);  // the chamber is filled in
    EXPECT_TRUE(w.chests.empty());
    EXPECT_TRUE(w.torches.empty());
    // A player far away stays where they are.
    summon();
    EXPECT_EQ(frame(FAR_OFF, 1.0f / 60.0f, false).y, FAR_OFF.y);
}

TEST_F(TempleTest, EnteringTheDesertGivesTheHintThatFits) {
    frame(FAR_OFF);
    frame({100.5f, 15.0f, 70.5f});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].second.find("神秘黄金沙漠"), std::string::npos);
    frame({100.5f, 15.0f, 70.5f});
    EXPECT_EQ(events.size(), 1u);  // once per entry
    summon();
    frame(FAR_OFF);
    frame({100.5f, 15.0f, 70.5f});
    EXPECT_NE(events.back().second.find("就在眼前"), std::string::npos);
}
