/*
 * Checks the block table and the lookups built on it: flags, drawing data, tiles, bag lists, break
 * times and group tests. Most tests walk a table of cases and compare it with get_def or a
 * function that takes an id, and no world is needed. The flags, break times and hardness tags are
 * tested together with one another because a change to one can leave another out of step.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/world/blocks.h"

using B = Blocks;

TEST(Blocks, UndefinedIdsReadAsAir) {
    // Unassigned ids get the definition of air, whose name this is, so a caller may look up an id
    // without checking it first. The -1 makes sure that a negative id is not used as an index.
    for (int id : {-1, 72, 99, 116, 200}) {
        EXPECT_EQ(B::get_def(id).name, "空气") << id;
        EXPECT_FALSE(B::is_solid(id)) << id;
        EXPECT_FALSE(B::has_def(id)) << id;
    }
    EXPECT_TRUE(B::has_def(B::REALM_PORTAL));
    EXPECT_TRUE(B::has_def(B::HIM_STAFF_ITEM));
}

TEST(Blocks, FlagCombinationsOtherSystemsRelyOn) {
    // Solid and opaque are independent: glass is solid but not opaque, and lava is opaque but not
    // solid. Neither flag may be worked out from the other, and being liquid does not settle
    // opacity either, as water and lava differ.
    struct Case {
        int id;
        bool solid, opaque, plant, liquid;
    } cases[] = {
        {B::GLASS, true, false, false, false},
        {B::LAVA, false, true, false, true},
        {B::WATER, false, false, false, true},
        {B::COBWEB, false, false, true, false},
        {B::PRESSURE_PLATE, false, false, false, false},
        {B::NETHER_PORTAL, false, false, false, false},
        {B::END_PORTAL, false, false, false, false},
        {B::LEAVES, true, true, false, false},
        {B::CACTUS, true, true, false, false},
        {B::RAIL_TRACK, true, true, false, false},
        {B::LUCKY_BLOCK, true, true, false, false},
        {B::TORCH_ITEM, false, false, false, false},
    };
    for (const Case& c : cases) {
        const BlockDef& d = B::get_def(c.id);
        EXPECT_EQ(d.solid, c.solid) << d.name;
        EXPECT_EQ(d.opaque, c.opaque) << d.name;
        EXPECT_EQ(d.shape == BlockShape::PLANT, c.plant) << d.name;
        EXPECT_EQ(d.liquid, c.liquid) << d.name;
    }
}

TEST(Blocks, HowEachKindIsDrawn) {
    // The last column is the block that surrounds a portal pane, with AIR meaning none. END_PORTAL
    // has a shape of its own and no frame. Lava joins its own kind without being blended, so
    // joins_own_kind cannot be read from blended alone.
    struct Case {
        int id;
        BlockShape shape;
        bool blended, joins_own_kind, bright;
        int frame;
    } cases[] = {
        {B::AIR, BlockShape::NONE, false, false, false, B::AIR},
        {B::STONE, BlockShape::CUBE, false, false, false, B::AIR},
        {B::GLASS, BlockShape::CUBE, true, true, false, B::AIR},
        {B::WATER, BlockShape::CUBE, true, true, false, B::AIR},
        {B::LAVA, BlockShape::CUBE, false, true, true, B::AIR},
        {B::GLOWSTONE, BlockShape::CUBE, false, false, true, B::AIR},
        {B::GOLD, BlockShape::CUBE, false, false, false, B::AIR},
        {B::TALLGRASS, BlockShape::PLANT, false, false, false, B::AIR},
        {B::COBWEB, BlockShape::PLANT, false, false, false, B::AIR},
        {B::PRESSURE_PLATE, BlockShape::PLATE, false, false, false, B::AIR},
        {B::END_PORTAL, BlockShape::END_PORTAL, false, false, false, B::AIR},
        {B::NETHER_PORTAL, BlockShape::PANE, false, false, false, B::OBSIDIAN},
        {B::AETHER_PORTAL, BlockShape::PANE, false, false, false, B::GLOWSTONE},
        {B::ANCIENT_PORTAL, BlockShape::PANE, false, false, false, B::DEEPSLATE_BRICKS},
        {B::REALM_PORTAL, BlockShape::PANE, false, false, false, B::REINFORCED_DEEPSLATE},
        {B::TORCH_ITEM, BlockShape::NONE, false, false, false, B::AIR},
    };
    for (const Case& c : cases) {
        const BlockDef& d = B::get_def(c.id);
        EXPECT_EQ(d.shape, c.shape) << d.name;
        EXPECT_EQ(d.blended, c.blended) << d.name;
        EXPECT_EQ(d.joins_own_kind(), c.joins_own_kind) << d.name;
        // Lava and glowstone glow brighter than the other glowing blocks.
        EXPECT_EQ(d.glow > B::get_def(B::GOLD).glow, c.bright) << d.name;
        EXPECT_EQ(d.frame, c.frame) << d.name;
    }
    // Gold is emissive although the table above lists it as not bright: the two are different
    // degrees of glow.
    EXPECT_TRUE(B::get_def(B::GOLD).emissive());
    EXPECT_FALSE(B::get_def(B::STONE).emissive());
}

TEST(Blocks, TilesAndItems) {
    // Grass has a different tile on top, side and bottom, so a mix-up between faces shows here.
    EXPECT_EQ(B::get_def(B::GRASS).top, 0);
    EXPECT_EQ(B::get_def(B::GRASS).side, 1);
    EXPECT_EQ(B::get_def(B::GRASS).bottom, 2);
    EXPECT_EQ(B::get_def(B::TRIAL_VAULT).bottom, 72);
    EXPECT_EQ(B::get_def(B::EYE_OF_ENDER_ITEM).top, 68);
    EXPECT_TRUE(B::get_def(B::SWORD_ITEM).emissive());
    EXPECT_TRUE(B::is_special(B::DOOR_ITEM));
    EXPECT_FALSE(B::is_special(B::REALM_PORTAL));
    EXPECT_EQ(B::get_def(B::TNT).color, Color::hex(0xd93b3b));
}

TEST(Blocks, BagListsHoldEachEntryOnceInOrder) {
    EXPECT_EQ(B::BLOCK_SLOTS.front(), B::LUCKY_BLOCK);
    EXPECT_EQ(B::BLOCK_SLOTS.back(), B::COBWEB);
    EXPECT_EQ(B::PROP_SLOTS.front(), B::HIM_STAFF_ITEM);
    EXPECT_EQ(B::PROP_SLOTS.back(), B::DISC_13_ITEM);
    // A set drops repeats, so a doubled entry in a list of 45 would leave 44. The order itself is
    // pinned only at the two ends, by the front and back checks above.
    EXPECT_EQ(std::set<int>(B::BLOCK_SLOTS.begin(), B::BLOCK_SLOTS.end()).size(), 45u);
    EXPECT_EQ(std::set<int>(B::PROP_SLOTS.begin(), B::PROP_SLOTS.end()).size(), 24u);
    // Entries of the block list must be placeable as blocks, so the special items belong in the
    // other list.
    for (int id : B::BLOCK_SLOTS) EXPECT_FALSE(B::is_special(id));
}

TEST(Blocks, BreakTimes) {
    // The rows fit a base time multiplied by 0.55 for a suitable tool and by 0.45 for him. Stone
    // with the mace is 1.25 × 0.55 = 0.6875, and dirt with him is 0.35 × 0.45 = 0.1575, where the
    // axe adds nothing. TNT stays at 0, so the 0.15 floor does not apply to blocks that break at
    // once. Water, the dragon egg and air share 0.55.
    struct Case {
        int id, held;
        bool survival, him;
        float seconds;
    } cases[] = {
        {B::TNT, B::AXE_ITEM, true, true, 0.0f},
        {B::TNT, 0, false, false, 0.0f},
        {B::GRASS, B::AXE_ITEM, false, false, 0.35f},  // grass is no wood block
        {B::LOG, B::AXE_ITEM, true, true, 0.19f},
        {B::LOG, B::SWORD_ITEM, false, false, 0.75f},  // no sword bonus on wood
        {B::STONE, B::AXE_ITEM, false, false, 1.25f},  // no axe bonus on stone
        {B::STONE, B::MACE_ITEM, false, false, 0.6875f},
        {B::OBSIDIAN, B::SWORD_ITEM, true, false, 1.65f},
        {B::OBSIDIAN, 0, true, false, 3.0f},
        {B::DIRT, B::AXE_ITEM, false, true, 0.1575f},
        {B::SAND, 0, false, true, 0.1575f},
        {B::GRASS, 0, false, true, 0.1575f},
        {B::PLANKS, B::AXE_ITEM, false, true, 0.15f},  // floor of 0.15 s
        {B::WATER, 0, false, false, 0.55f},
        {B::DRAGON_EGG, 0, false, false, 0.55f},
        {B::AIR, 0, false, false, 0.55f},
    };
    for (const Case& c : cases) {
        // The tolerance allows for rounded entries: log with axe and him is 0.75 × 0.55 × 0.45 =
        // 0.1856, written as 0.19.
        EXPECT_NEAR(B::get_break_time(c.id, c.held, c.survival, c.him), c.seconds, 0.005f)
            << B::get_def(c.id).name << " held " << c.held;
    }
}

TEST(Blocks, BaseTimesAgreeWithHardnessTags) {
    // Covers the whole range of grid ids, so a block whose time changes without its tag fails here
    // by name.
    for (int id = 0; id < B::GRID_BLOCK_COUNT; ++id) {
        float b = B::get_base_break_time(id);
        std::string_view tag = B::get_hardness_tag(id);
        // The upper limit belongs to each band: 0.35 falls in the second, 0.55 in the third, 1.25
        // in the fourth and 3.0 in the last.
        std::string_view expected = b <= 0      ? "秒碎"
                                    : b <= 0.4f ? "松软"
                                    : b <= 0.8f ? "木石"
                                    : b <= 1.4f ? "坚硬"
                                                : "超硬";
        EXPECT_EQ(tag, expected) << B::get_def(id).name;
    }
    // Fixed values, because the loop above would still pass if times and tags drifted together.
    EXPECT_EQ(B::get_hardness_tag(B::WATER), "木石");
    EXPECT_EQ(B::get_hardness_tag(B::REINFORCED_DEEPSLATE), "超硬");
    EXPECT_EQ(B::get_base_break_time(B::GLOWSTONE), 0.35f);
}

TEST(Blocks, GroupPredicates) {
    // Each predicate gets one member and one near miss. The wood group also decides the axe bonus
    // in the break times, so a block added to it becomes faster to break with an axe.
    EXPECT_TRUE(B::is_wood_block(B::JUKEBOX));
    EXPECT_FALSE(B::is_wood_block(B::GRASS));
    EXPECT_TRUE(B::is_stone_like(B::TRIAL_VAULT));
    EXPECT_FALSE(B::is_stone_like(B::DIRT));
    EXPECT_TRUE(B::is_wool(B::WOOL_WHITE));
    EXPECT_FALSE(B::is_wool(B::TERRACOTTA_ORANGE));
    // Copper counts as natural ground although it is a metal block, so the group is wider than
    // soil and rock.
    EXPECT_TRUE(B::is_natural_ground(B::COPPER_BLOCK));
    EXPECT_FALSE(B::is_natural_ground(B::PLANKS));
}
