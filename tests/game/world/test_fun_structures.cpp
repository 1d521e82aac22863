#include <gtest/gtest.h>

#include "game/world/blocks.h"
#include "game/world/fun_structures.h"
#include "game/world/world.h"
#include "harness/home_world.h"

using B = Blocks;

namespace {

struct Cell {
    int x, y, z, id;
};

}  // namespace

TEST(FunStructures, LandmarksStandWhereTheAttractionsLookForThem) {
    const Cell cells[] = {
        {97, 15, 20, B::TRIAL_VAULT},      {95, 15, 20, B::COPPER_BLOCK},
        {99, 15, 20, B::COPPER_BLOCK},     {97, 16, 20, B::GLOWSTONE},
        {93, 16, 19, B::GLOWSTONE},        {101, 15, 27, B::COPPER_BLOCK},
        {90, 15, 20, B::COPPER_BLOCK},     {90, 17, 20, B::DEEPSLATE_BRICKS},
        {90, 20, 20, B::COPPER_BLOCK},     {90, 21, 20, B::COPPER_BLOCK},
        {96, 14, 21, B::DEEPSLATE_BRICKS}, {97, 14, 20, B::DEEPSLATE_BRICKS},
        {98, 14, 20, B::COPPER_BLOCK},     {48, 15, 55, B::RAIL_TRACK},
        {47, 15, 55, B::GOLD_BRICK},       {49, 15, 55, B::GOLD_BRICK},
        {77, 29, 41, B::GOLD_BRICK},       {76, 29, 40, B::WOOL_WHITE},
        {73, 16, 44, B::WOOL_RED},         {75, 19, 41, B::AERCLOUD},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(home().get_block(c.x, c.y, c.z), c.id) << c.x << ", " << c.y << ", " << c.z;
    for (glm::ivec3 l : fun_structures::LUCKY_BLOCKS)
        EXPECT_EQ(home().get_block(l.x, l.y, l.z), B::LUCKY_BLOCK) << l.x << ", " << l.z;
}

TEST(FunStructures, TheChamberOpensSouthAndHasNoRoof) {
    for (int x = 95; x <= 99; ++x)
        for (int y = 15; y <= 20; ++y)
            EXPECT_EQ(home().get_block(x, y, 30), B::AIR) << x << ", " << y;
    EXPECT_EQ(home().get_block(97, 21, 30), B::COPPER_BLOCK);  // the rim runs over the doorway
    EXPECT_EQ(home().get_block(94, 17, 30), B::DEEPSLATE_BRICKS);
    for (int y = 16; y < WorldData::H; ++y) EXPECT_EQ(home().get_block(97, y, 24), B::AIR) << y;
}

TEST(FunStructures, TheTrackIsDottedOneRailEverySecondCell) {
    // The first leg runs north along x = 48 from (48, 20, 56) to (48, 23, 66).
    const WorldData& w = home();
    EXPECT_EQ(w.get_block(48, 20, 56), B::RAIL_TRACK);
    EXPECT_EQ(w.get_block(48, 21, 58), B::RAIL_TRACK);  // 20 + 3 × 2/10 = 20.6
    EXPECT_EQ(w.get_block(48, 21, 57), B::AIR);
    EXPECT_EQ(w.get_block(48, 20, 57), B::AIR);
    int rails = 0;
    for (std::uint8_t id : w.blocks) rails += id == B::RAIL_TRACK;
    EXPECT_GE(rails, 100);  // ten legs of about 10 to 30 cells each, halved
    // The leg along x = 76 passes over the parkour tower: its rail in the way of the jump from
    // the first aercloud is left out.
    EXPECT_EQ(w.get_block(76, 23, 40), B::AIR);
    EXPECT_EQ(w.get_block(76, 23, 42), B::RAIL_TRACK);
}
