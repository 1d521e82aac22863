/*
 * Holds the fixed data of blocks and held items and answers questions about them by id. Two
 * definition tables and a table of break times are indexed by position, so a row's place is its
 * id: inserting or moving one shifts the meaning of the rows after it, and the definitions and
 * break times must stay in step. Ids 72 to 99 belong to neither range, and lookups there fall back
 * to defaults instead of failing. The group tests feed `get_break_time`, which scales a base time
 * by tool and mode, while the hardness tag reads the base time alone. Nothing here changes at run
 * time.
 */
#include "game/world/blocks.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Blocks that can stand in a cell, by id.
// A row per block, its fields named.
// clang-format off
constexpr BlockDef GRID_DEFS[Blocks::GRID_BLOCK_COUNT] = {
    {.name = "空气", .top = 0, .side = 0, .bottom = 0, .shape = BlockShape::NONE,
     .color = Color::hex(0x000000)},  // 0 AIR
    {.name = "草地", .top = 0, .side = 1, .bottom = 2, .solid = true, .opaque = true,
     .color = Color::hex(0x6fbf4a)},  // 1 GRASS
    {.name = "泥土", .top = 2, .side = 2, .bottom = 2, .solid = true, .opaque = true,
     .color = Color::hex(0x8a5a3b)},  // 2 DIRT
    {.name = "石头", .top = 3, .side = 3, .bottom = 3, .solid = true, .opaque = true,
     .color = Color::hex(0x8f949c)},  // 3 STONE
    {.name = "沙子", .top = 4, .side = 4, .bottom = 4, .solid = true, .opaque = true,
     .color = Color::hex(0xe8d79a)},  // 4 SAND
    {.name = "木头", .top = 6, .side = 5, .bottom = 6, .solid = true, .opaque = true,
     .color = Color::hex(0x7d5836)},  // 5 LOG
    {.name = "木板", .top = 7, .side = 7, .bottom = 7, .solid = true, .opaque = true,
     .color = Color::hex(0xc08a4e)},  // 6 PLANKS
    {.name = "树叶", .top = 8, .side = 8, .bottom = 8, .solid = true, .opaque = true,
     .color = Color::hex(0x3d8a37)},  // 7 LEAVES
    {.name = "砖块", .top = 9, .side = 9, .bottom = 9, .solid = true, .opaque = true,
     .color = Color::hex(0xb0523e)},  // 8 BRICK
    {.name = "玻璃", .top = 10, .side = 10, .bottom = 10, .solid = true, .blended = true,
     .color = Color::hex(0xbfe8ff)},  // 9 GLASS
    {.name = "水", .top = 11, .side = 11, .bottom = 11, .liquid = true, .blended = true,
     .color = Color::hex(0x3f9fdc)},  // 10 WATER
    {.name = "小红花", .top = 12, .side = 12, .bottom = 12, .shape = BlockShape::PLANT,
     .color = Color::hex(0xe8556d)},  // 11 FLOWER_R
    {.name = "小黄花", .top = 13, .side = 13, .bottom = 13, .shape = BlockShape::PLANT,
     .color = Color::hex(0xf3c33c)},  // 12 FLOWER_Y
    {.name = "小草", .top = 14, .side = 14, .bottom = 14, .shape = BlockShape::PLANT,
     .color = Color::hex(0x4c9a31)},  // 13 TALLGRASS
    {.name = "红羊毛", .top = 15, .side = 15, .bottom = 15, .solid = true, .opaque = true,
     .color = Color::hex(0xc94f4f)},  // 14 WOOL_RED
    {.name = "黄羊毛", .top = 16, .side = 16, .bottom = 16, .solid = true, .opaque = true,
     .color = Color::hex(0xf2c94c)},  // 15 WOOL_YELLOW
    {.name = "蓝羊毛", .top = 17, .side = 17, .bottom = 17, .solid = true, .opaque = true,
     .color = Color::hex(0x5b8fd9)},  // 16 WOOL_BLUE
    {.name = "白羊毛", .top = 18, .side = 18, .bottom = 18, .solid = true, .opaque = true,
     .color = Color::hex(0xf0eadf)},  // 17 WOOL_WHITE
    {.name = "金块", .top = 19, .side = 19, .bottom = 19, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xf7c948)},  // 18 GOLD
    {.name = "砂岩", .top = 20, .side = 21, .bottom = 20, .solid = true, .opaque = true,
     .color = Color::hex(0xdfc786)},  // 19 SANDSTONE
    {.name = "雕纹砂岩", .top = 20, .side = 22, .bottom = 20, .solid = true, .opaque = true,
     .color = Color::hex(0xd6b86e)},  // 20 SANDSTONE_CARVED
    {.name = "橙色陶瓦", .top = 23, .side = 23, .bottom = 23, .solid = true, .opaque = true,
     .color = Color::hex(0xd67238)},  // 21 TERRACOTTA_ORANGE
    {.name = "青色陶瓦", .top = 24, .side = 24, .bottom = 24, .solid = true, .opaque = true,
     .color = Color::hex(0x3e8ea8)},  // 22 TERRACOTTA_BLUE
    {.name = "24号符文砖", .top = 25, .side = 25, .bottom = 25, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xd96b27)},  // 23 TEMPLE_RUNE
    {.name = "TNT 炸药", .top = 27, .side = 26, .bottom = 27, .solid = true, .opaque = true,
     .color = Color::hex(0xd93b3b)},  // 24 TNT
    {.name = "神殿金砖", .top = 28, .side = 28, .bottom = 28, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xf5c242)},  // 25 GOLD_BRICK
    {.name = "陷阱压力板", .top = 29, .side = 29, .bottom = 29, .shape = BlockShape::PLATE,
     .glow = 1.35f, .tint = {1.3f, 0.9f, 0.9f},
     .color = Color::hex(0xe53935)},  // 26 PRESSURE_PLATE
    {.name = "蜘蛛网", .top = 30, .side = 30, .bottom = 30, .shape = BlockShape::PLANT,
     .color = Color::hex(0xeceff1)},  // 27 COBWEB
    {.name = "神秘唱片机", .top = 31, .side = 32, .bottom = 32, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x6d4c41)},  // 28 JUKEBOX
    {.name = "村庄草径", .top = 33, .side = 33, .bottom = 2, .solid = true, .opaque = true,
     .color = Color::hex(0xc89d54)},  // 29 DIRT_PATH
    {.name = "圆石", .top = 34, .side = 34, .bottom = 34, .solid = true, .opaque = true,
     .color = Color::hex(0x7d8288)},  // 30 COBBLESTONE
    {.name = "雪块", .top = 35, .side = 36, .bottom = 2, .solid = true, .opaque = true,
     .color = Color::hex(0xf5faff)},  // 31 SNOW_BLOCK
    {.name = "白桦木", .top = 6, .side = 37, .bottom = 6, .solid = true, .opaque = true,
     .color = Color::hex(0xebe7de)},  // 32 BIRCH_LOG
    {.name = "樱花树叶", .top = 38, .side = 38, .bottom = 38, .solid = true, .opaque = true,
     .color = Color::hex(0xf48fb1)},  // 33 CHERRY_LEAVES
    {.name = "金桦树叶", .top = 39, .side = 39, .bottom = 39, .solid = true, .opaque = true,
     .color = Color::hex(0xb4cc4e)},  // 34 BIRCH_LEAVES
    {.name = "仙人掌", .top = 40, .side = 40, .bottom = 40, .solid = true, .opaque = true,
     .color = Color::hex(0x2e7d32)},  // 35 CACTUS
    {.name = "蓝矢车菊", .top = 41, .side = 41, .bottom = 41, .shape = BlockShape::PLANT,
     .color = Color::hex(0x42a5f5)},  // 36 FLOWER_B
    {.name = "黑曜石", .top = 42, .side = 42, .bottom = 42, .solid = true, .opaque = true,
     .color = Color::hex(0x211638)},  // 37 OBSIDIAN
    {.name = "地狱传送门", .top = 43, .side = 43, .bottom = 43, .shape = BlockShape::PANE,
     .glow = 1.35f, .tint = {1.55f, 1.05f, 1.85f}, .frame = Blocks::OBSIDIAN,
     .color = Color::hex(0xab47bc)},  // 38 NETHER_PORTAL
    {.name = "下界岩", .top = 44, .side = 44, .bottom = 44, .solid = true, .opaque = true,
     .color = Color::hex(0x752929)},  // 39 NETHERRACK
    {.name = "荧石", .top = 45, .side = 45, .bottom = 45, .solid = true, .opaque = true,
     .glow = 1.65f, .color = Color::hex(0xffd54f)},  // 40 GLOWSTONE
    {.name = "灵魂沙", .top = 46, .side = 46, .bottom = 46, .solid = true, .opaque = true,
     .color = Color::hex(0x544035)},  // 41 SOUL_SAND
    {.name = "下界砖", .top = 47, .side = 47, .bottom = 47, .solid = true, .opaque = true,
     .color = Color::hex(0x3b1d26)},  // 42 NETHER_BRICK
    {.name = "炽热岩浆", .top = 48, .side = 48, .bottom = 48, .opaque = true, .liquid = true,
     .glow = 1.65f, .color = Color::hex(0xff5722)},  // 43 LAVA
    {.name = "下界金矿", .top = 49, .side = 49, .bottom = 49, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xb5652a)},  // 44 NETHER_GOLD_ORE
    {.name = "天堂传送门", .top = 50, .side = 50, .bottom = 50, .shape = BlockShape::PANE,
     .glow = 1.35f, .tint = {0.75f, 1.45f, 1.85f}, .frame = Blocks::GLOWSTONE,
     .color = Color::hex(0x4fc3f7)},  // 45 AETHER_PORTAL
    {.name = "天境草地", .top = 51, .side = 52, .bottom = 53, .solid = true, .opaque = true,
     .color = Color::hex(0x5cd6c8)},  // 46 AETHER_GRASS
    {.name = "天境泥土", .top = 53, .side = 53, .bottom = 53, .solid = true, .opaque = true,
     .color = Color::hex(0x9e9aa8)},  // 47 AETHER_DIRT
    {.name = "天境圣石", .top = 54, .side = 54, .bottom = 54, .solid = true, .opaque = true,
     .color = Color::hex(0xcfd8dc)},  // 48 HOLYSTONE
    {.name = "天境白云", .top = 55, .side = 55, .bottom = 55, .solid = true, .opaque = true,
     .color = Color::hex(0xd8eaf2)},  // 49 AERCLOUD
    {.name = "天境木", .top = 56, .side = 56, .bottom = 56, .solid = true, .opaque = true,
     .color = Color::hex(0x8d745c)},  // 50 SKYROOT_LOG
    {.name = "天境蓝叶", .top = 57, .side = 57, .bottom = 57, .solid = true, .opaque = true,
     .color = Color::hex(0x4dd0e1)},  // 51 SKYROOT_LEAVES
    {.name = "黄金橡树叶", .top = 58, .side = 58, .bottom = 58, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xffd54f)},  // 52 GOLDEN_OAK_LEAVES
    {.name = "深板岩", .top = 59, .side = 59, .bottom = 59, .solid = true, .opaque = true,
     .color = Color::hex(0x3b3f48)},  // 53 DEEPSLATE
    {.name = "深板岩砖", .top = 60, .side = 60, .bottom = 60, .solid = true, .opaque = true,
     .color = Color::hex(0x484d58)},  // 54 DEEPSLATE_BRICKS
    {.name = "强化深板岩", .top = 61, .side = 61, .bottom = 61, .solid = true, .opaque = true,
     .color = Color::hex(0x5c646d)},  // 55 REINFORCED_DEEPSLATE
    {.name = "幽匿块", .top = 62, .side = 62, .bottom = 62, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x0b2c38)},  // 56 SCULK
    {.name = "幽匿感测体", .top = 63, .side = 63, .bottom = 62, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x1498a8)},  // 57 SCULK_SENSOR
    {.name = "幽匿尖啸体", .top = 64, .side = 64, .bottom = 62, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x4dd0e1)},  // 58 SCULK_SHRIEKER
    {.name = "灵魂灯笼", .top = 65, .side = 65, .bottom = 65, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x40e8ff)},  // 59 SOUL_LANTERN
    {.name = "深暗入口", .top = 66, .side = 66, .bottom = 66, .shape = BlockShape::PANE,
     .glow = 1.35f, .tint = {0.32f, 1.55f, 1.72f}, .frame = Blocks::DEEPSLATE_BRICKS,
     .color = Color::hex(0x00e5ff)},  // 60 ANCIENT_PORTAL
    {.name = "末地石", .top = 67, .side = 67, .bottom = 67, .solid = true, .opaque = true,
     .color = Color::hex(0xdbd8a4)},  // 61 END_STONE
    {.name = "末地门框", .top = 68, .side = 68, .bottom = 67, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x388e7c)},  // 62 END_PORTAL_FRAME
    {.name = "末地传送门", .top = 69, .side = 69, .bottom = 69, .shape = BlockShape::END_PORTAL,
     .glow = 1.35f, .tint = {1.25f, 1.35f, 1.85f}, .color = Color::hex(0x1b1338)},  // 63 END_PORTAL
    {.name = "末地石砖", .top = 70, .side = 70, .bottom = 70, .solid = true, .opaque = true,
     .color = Color::hex(0xd4cf9b)},  // 64 END_BRICK
    {.name = "紫珀块", .top = 71, .side = 71, .bottom = 71, .solid = true, .opaque = true,
     .color = Color::hex(0xa77cb3)},  // 65 PURPUR
    {.name = "铜砖", .top = 72, .side = 72, .bottom = 72, .solid = true, .opaque = true,
     .color = Color::hex(0x569c8a)},  // 66 COPPER_BLOCK
    {.name = "试炼宝库", .top = 73, .side = 73, .bottom = 72, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xff9800)},  // 67 TRIAL_VAULT
    {.name = "幸运方块", .top = 74, .side = 74, .bottom = 74, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xffca28)},  // 68 LUCKY_BLOCK
    {.name = "过山车铁轨", .top = 75, .side = 75, .bottom = 75, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0xd84315)},  // 69 RAIL_TRACK
    {.name = "末影龙蛋", .top = 76, .side = 76, .bottom = 76, .solid = true, .opaque = true,
     .glow = 1.35f, .color = Color::hex(0x2a1040)},  // 70 DRAGON_EGG
    {.name = "山界传送门", .top = 77, .side = 77, .bottom = 77, .shape = BlockShape::PANE,
     .glow = 1.35f, .tint = {1.35f, 1.45f, 1.95f}, .frame = Blocks::REINFORCED_DEEPSLATE,
     .color = Color::hex(0x80faff)},  // 71 REALM_PORTAL
};

// Held items 100–115, by id − 100.
constexpr BlockDef ITEM_DEFS[Blocks::LAST_ITEM - Blocks::FIRST_ITEM + 1] = {
    {.name = "木门", .top = 7, .side = 7, .bottom = 7, .shape = BlockShape::NONE,
     .color = Color::hex(0x9b6a3e)},  // 100 DOOR_ITEM
    {.name = "火把", .top = 19, .side = 19, .bottom = 19, .shape = BlockShape::NONE, .glow = 1.35f,
     .color = Color::hex(0xffb04a)},  // 101 TORCH_ITEM
    {.name = "小床", .top = 15, .side = 15, .bottom = 15, .shape = BlockShape::NONE,
     .color = Color::hex(0xd9565f)},  // 102 BED_ITEM
    {.name = "铁斧", .top = 3, .side = 3, .bottom = 3, .shape = BlockShape::NONE,
     .color = Color::hex(0x9aa0a8)},  // 103 AXE_ITEM
    {.name = "打火石", .top = 3, .side = 3, .bottom = 3, .shape = BlockShape::NONE,
     .color = Color::hex(0xb9bec7)},  // 104 FLINT_ITEM
    {.name = "黄金圣剑", .top = 19, .side = 19, .bottom = 19, .shape = BlockShape::NONE,
     .glow = 1.35f, .color = Color::hex(0xffd54f)},  // 105 SWORD_ITEM
    {.name = "11号唱片", .top = 3, .side = 3, .bottom = 3, .shape = BlockShape::NONE,
     .color = Color::hex(0x37474f)},  // 106 DISC_11_ITEM
    {.name = "13号唱片", .top = 19, .side = 19, .bottom = 19, .shape = BlockShape::NONE,
     .glow = 1.35f, .color = Color::hex(0xffd54f)},  // 107 DISC_13_ITEM
    {.name = "水桶", .top = 11, .side = 11, .bottom = 11, .shape = BlockShape::NONE,
     .color = Color::hex(0x29b6f6)},  // 108 WATER_BUCKET_ITEM
    {.name = "雪球", .top = 35, .side = 35, .bottom = 35, .shape = BlockShape::NONE,
     .color = Color::hex(0xe1f5fe)},  // 109 SNOWBALL_ITEM
    {.name = "末影之眼", .top = 68, .side = 68, .bottom = 68, .shape = BlockShape::NONE,
     .glow = 1.35f, .color = Color::hex(0x26a69a)},  // 110 EYE_OF_ENDER_ITEM
    {.name = "风弹", .top = 55, .side = 55, .bottom = 55, .shape = BlockShape::NONE, .glow = 1.35f,
     .color = Color::hex(0x80deea)},  // 111 WIND_CHARGE_ITEM
    {.name = "重锤", .top = 3, .side = 3, .bottom = 3, .shape = BlockShape::NONE, .glow = 1.35f,
     .color = Color::hex(0x78909c)},  // 112 MACE_ITEM
    {.name = "鞘翅烟花", .top = 15, .side = 15, .bottom = 15, .shape = BlockShape::NONE,
     .glow = 1.35f, .color = Color::hex(0xff5252)},  // 113 FIREWORK_ITEM
    {.name = "试炼钥匙", .top = 19, .side = 19, .bottom = 19, .shape = BlockShape::NONE,
     .glow = 1.35f, .color = Color::hex(0xffab40)},  // 114 TRIAL_KEY_ITEM
    {.name = "HIM雷电权杖", .top = 42, .side = 42, .bottom = 42, .shape = BlockShape::NONE,
     .glow = 1.35f, .color = Color::hex(0xffffff)},  // 115 HIM_STAFF_ITEM
};

// clang-format on

// Seconds to break each grid block before tools and modes.
constexpr float BASE_BREAK_TIME[Blocks::GRID_BLOCK_COUNT] = {
    0.55f, 0.35f, 0.35f, 1.25f, 0.35f, 0.75f, 0.75f, 0,     0.75f, 0,     0.55f, 0,
    0,     0,     0.35f, 0.35f, 0.35f, 0.35f, 1.25f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f,
    0,     1.25f, 0,     0,     0.75f, 0.35f, 1.25f, 0,     0.75f, 0,     0,     0.35f,
    0,     2.4f,  0,     0.35f, 0.35f, 0.35f, 1.25f, 0.55f, 1.25f, 0,     0.35f, 0.35f,
    1.25f, 0,     0.75f, 0,     0,     1.25f, 1.25f, 2.4f,  0.35f, 0.35f, 0.35f, 0,
    0,     1.25f, 2.4f,  0,     1.25f, 0.75f, 0.75f, 2.4f,  0,     0,     0.55f, 0};

// Given to ids outside the grid table, held items among them. It equals the table's own entries
// for air, water and lava, so a result of 0.55 doesn't show whether the id was known.
constexpr float DEFAULT_BREAK_TIME = 0.55f;

// Linear search through a short list written at the call. The group tests name their members
// instead of comparing id ranges, so they stay right when ids are renumbered, but a new block
// joins no group until it is added by hand. An id found nowhere, negative ones included, gives
// false.
bool one_of(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The order here is the slot order and has nothing to do with the ids, so reordering moves entries
// without touching any block. The length is part of the type and is repeated in the class
// declaration: adding an entry means raising both. Raising the length without adding an entry
// would leave a trailing 0, which is AIR. The entries are grid blocks; held items are found in
// PROP_SLOTS.
const std::array<int, 45> Blocks::BLOCK_SLOTS = {LUCKY_BLOCK,
                                                 END_PORTAL_FRAME,
                                                 COPPER_BLOCK,
                                                 TRIAL_VAULT,
                                                 PURPUR,
                                                 END_STONE,
                                                 END_BRICK,
                                                 GLOWSTONE,
                                                 OBSIDIAN,
                                                 SCULK,
                                                 DEEPSLATE_BRICKS,
                                                 REINFORCED_DEEPSLATE,
                                                 SOUL_LANTERN,
                                                 AETHER_GRASS,
                                                 HOLYSTONE,
                                                 AERCLOUD,
                                                 SKYROOT_LEAVES,
                                                 GOLDEN_OAK_LEAVES,
                                                 NETHERRACK,
                                                 SOUL_SAND,
                                                 NETHER_BRICK,
                                                 GRASS,
                                                 DIRT_PATH,
                                                 COBBLESTONE,
                                                 STONE,
                                                 BRICK,
                                                 PLANKS,
                                                 LOG,
                                                 BIRCH_LOG,
                                                 CHERRY_LEAVES,
                                                 LEAVES,
                                                 SAND,
                                                 SANDSTONE,
                                                 SANDSTONE_CARVED,
                                                 TERRACOTTA_ORANGE,
                                                 TERRACOTTA_BLUE,
                                                 SNOW_BLOCK,
                                                 GLASS,
                                                 GOLD,
                                                 WOOL_RED,
                                                 WOOL_YELLOW,
                                                 WOOL_BLUE,
                                                 WOOL_WHITE,
                                                 TNT,
                                                 COBWEB};

// Mixes both id ranges: the sixteen held items and eight grid blocks, so code walking this list
// can't assume that an entry may be placed in the world or that it is an item. Lucky block, blue
// wool, glowstone, obsidian, TNT and soul lantern also stand in BLOCK_SLOTS, so an id alone
// doesn't tell which list a choice came from. The sculk sensor and the jukebox appear just here.
const std::array<int, 24> Blocks::PROP_SLOTS = {
    HIM_STAFF_ITEM,    LUCKY_BLOCK,    WIND_CHARGE_ITEM, MACE_ITEM,   FIREWORK_ITEM,
    EYE_OF_ENDER_ITEM, TRIAL_KEY_ITEM, SNOWBALL_ITEM,    WOOL_BLUE,   GLOWSTONE,
    WATER_BUCKET_ITEM, OBSIDIAN,       FLINT_ITEM,       TNT,         SOUL_LANTERN,
    SCULK_SENSOR,      DOOR_ITEM,      TORCH_ITEM,       BED_ITEM,    AXE_ITEM,
    SWORD_ITEM,        JUKEBOX,        DISC_11_ITEM,     DISC_13_ITEM};

// Tells a real definition from the air that `get_def` returns for unknown ids. Its two ranges must
// match the ones tested there: 71 and 100 give true, while -1, 72, 99 and 116 give false.
bool Blocks::has_def(int id) {
    return (id >= 0 && id < GRID_BLOCK_COUNT) || (id >= FIRST_ITEM && id <= LAST_ITEM);
}

// Doesn't fail on any int. The returned reference points into a constant table, so it stays valid
// for the whole run and callers may keep it without copying.
const BlockDef& Blocks::get_def(int id) {
    // The lower bound matters because ids are signed: a negative one would otherwise index before
    // the table.
    if (id >= 0 && id < GRID_BLOCK_COUNT) return GRID_DEFS[id];
    // Item rows start at 0, so the first item id is subtracted: 105 reads row 5, the sword.
    if (id >= FIRST_ITEM && id <= LAST_ITEM) return ITEM_DEFS[id - FIRST_ITEM];
    // Ids in the gap or past the last item look like air: no shape, neither solid nor opaque. A
    // caller that must treat an unknown id differently from real air has to ask `has_def` first.
    return GRID_DEFS[AIR];
}

// Membership is a plain list and can't be derived from the definitions' fields. It takes in worked
// blocks such as nether, deepslate and end bricks, the dirt path and the copper block, and also
// the aercloud, but leaves out carved sandstone, obsidian, wool, logs and leaves. In the ancient
// city, for example, the brick and sculk paving counts as ground while the blue wool streets do
// not.
bool Blocks::is_natural_ground(int id) {
    return one_of(id, {GRASS,
                       DIRT,
                       DIRT_PATH,
                       COBBLESTONE,
                       STONE,
                       SAND,
                       SANDSTONE,
                       SNOW_BLOCK,
                       NETHERRACK,
                       SOUL_SAND,
                       NETHER_BRICK,
                       AETHER_GRASS,
                       AETHER_DIRT,
                       HOLYSTONE,
                       AERCLOUD,
                       DEEPSLATE,
                       DEEPSLATE_BRICKS,
                       SCULK,
                       END_STONE,
                       END_BRICK,
                       COPPER_BLOCK});
}

// The sculk sites of the ancient city rely on this to leave wool paving alone, so a new wool
// colour used for streets has to be listed here too.
bool Blocks::is_wool(int id) {
    return one_of(id, {WOOL_RED, WOOL_YELLOW, WOOL_BLUE, WOOL_WHITE});
}

// Decides where the axe helps. The jukebox counts as wood; leaves and cactus do not, so the axe
// gives them no bonus. The five members share a base time of 0.75 seconds, which the axe cuts to
// 0.3375.
bool Blocks::is_wood_block(int id) {
    return one_of(id, {LOG, PLANKS, BIRCH_LOG, SKYROOT_LOG, JUKEBOX});
}

// Decides where the mace and the sword help. It overlaps the natural ground list but shares no
// block with the wood list, so the two tool bonuses can't meet on one block. Netherrack, glowstone
// and sculk are absent, so those break at the same speed with a mace as with an empty hand. The
// members have base times from 0.75 for brick and sandstone up to 2.4 for obsidian.
bool Blocks::is_stone_like(int id) {
    return one_of(id, {STONE,
                       COBBLESTONE,
                       HOLYSTONE,
                       NETHER_BRICK,
                       DEEPSLATE,
                       DEEPSLATE_BRICKS,
                       END_STONE,
                       END_BRICK,
                       GOLD,
                       GOLD_BRICK,
                       NETHER_GOLD_ORE,
                       BRICK,
                       SANDSTONE,
                       SANDSTONE_CARVED,
                       TERRACOTTA_ORANGE,
                       TERRACOTTA_BLUE,
                       COPPER_BLOCK,
                       PURPUR,
                       TEMPLE_RUNE,
                       OBSIDIAN,
                       REINFORCED_DEEPSLATE,
                       END_PORTAL_FRAME,
                       TRIAL_VAULT});
}

// Zero means the block breaks at once, not that it can't be broken; leaves, glass, flowers, TNT
// and the portal sheets have it. Callers must therefore test for zero before dividing by the
// result, for instance to work out progress.
float Blocks::get_base_break_time(int id) {
    // The table covers grid ids alone, so the test guards both ends before indexing; item ids from
    // 100 up would read far past its last entry.
    if (id >= 0 && id < GRID_BLOCK_COUNT) return BASE_BREAK_TIME[id];
    return DEFAULT_BREAK_TIME;
}

// Multiplies the base time by at most one tool factor, then by the mode factors, and finally
// applies a lower limit. Obsidian starts at 2.4; a mace makes it 2.4 × 0.55 = 1.32 and survival
// 1.32 × 1.25 = 1.65. With `is_him` also set it becomes 1.65 × 0.45 = 0.7425. The mode flags are
// independent, so both together scale by 0.5625. An unknown id is timed from the default of 0.55.
float Blocks::get_break_time(int id, int held_item, bool is_survival, bool is_him) {
    float t = get_base_break_time(id);
    // Must come before the lower limit at the end, which would otherwise turn an instant break
    // into one of 0.15 seconds.
    if (t <= 0.0f) return 0.0f;
    // The tool helps just on its own material: an axe on stone or a mace on planks falls through
    // both branches and leaves the time unchanged.
    if (held_item == AXE_ITEM && is_wood_block(id)) {
        t *= 0.45f;
    } else if ((held_item == MACE_ITEM || held_item == SWORD_ITEM) && is_stone_like(id)) {
        // The mace and the sword are equal here. On plain stone, 1.25 becomes 0.6875.
        t *= 0.55f;
    }
    // Applied after the tool factor, so survival slows tool and bare-hand breaking by the same
    // ratio: planks with an axe go from 0.3375 to about 0.422.
    if (is_survival) t *= 1.25f;
    if (is_him) t *= 0.45f;
    // Keeps a block with a non-zero base time from becoming instant. With the present numbers the
    // fastest case is wood with an axe and `is_him`, 0.75 × 0.45 × 0.45 = 0.151875, just above the
    // limit. Lowering a factor or a base time would bring the limit into effect and flatten
    // differences between blocks.
    return std::max(0.15f, t);
}

// Sorts the base time into five labels, whatever tool or mode is in use, so the label stays the
// same when `get_break_time` changes with the held item. The views point at string literals and
// remain valid for the whole run. An id outside the grid has the default 0.55 and lands in the
// third label.
std::string_view Blocks::get_hardness_tag(int id) {
    float b = get_base_break_time(id);
    // Catches the blocks that `get_break_time` also reports as 0, so the label and the timing
    // agree on what is instant.
    if (b <= 0.0f) return "秒碎";
    // The bounds are tested in rising order and lie between the table's values, not on them, so
    // float rounding can't move a block to another label: 0.35 stops here, 0.55 and 0.75 at the
    // next test, 1.25 at the one after.
    if (b <= 0.4f) return "松软";
    if (b <= 0.8f) return "木石";
    if (b <= 1.4f) return "坚硬";
    // Reached by base times above 1.4, which in the table are the 2.4 entries: obsidian,
    // reinforced deepslate, the end portal frame and the trial vault. A new time between two
    // bounds takes the label of the upper one.
    return "超硬";
}
