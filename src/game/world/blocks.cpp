#include "game/world/blocks.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Blocks that can stand in a cell, by id.
constexpr BlockDef GRID_DEFS[Blocks::GRID_BLOCK_COUNT] = {
    {"空气", 0, 0, 0, false, false, false, false, false, Color::hex(0x000000)},      // 0 AIR
    {"草地", 0, 1, 2, true, true, false, false, false, Color::hex(0x6fbf4a)},        // 1 GRASS
    {"泥土", 2, 2, 2, true, true, false, false, false, Color::hex(0x8a5a3b)},        // 2 DIRT
    {"石头", 3, 3, 3, true, true, false, false, false, Color::hex(0x8f949c)},        // 3 STONE
    {"沙子", 4, 4, 4, true, true, false, false, false, Color::hex(0xe8d79a)},        // 4 SAND
    {"木头", 6, 5, 6, true, true, false, false, false, Color::hex(0x7d5836)},        // 5 LOG
    {"木板", 7, 7, 7, true, true, false, false, false, Color::hex(0xc08a4e)},        // 6 PLANKS
    {"树叶", 8, 8, 8, true, true, false, false, false, Color::hex(0x3d8a37)},        // 7 LEAVES
    {"砖块", 9, 9, 9, true, true, false, false, false, Color::hex(0xb0523e)},        // 8 BRICK
    {"玻璃", 10, 10, 10, true, false, false, false, false, Color::hex(0xbfe8ff)},    // 9 GLASS
    {"水", 11, 11, 11, false, false, false, true, false, Color::hex(0x3f9fdc)},      // 10 WATER
    {"小红花", 12, 12, 12, false, false, true, false, false, Color::hex(0xe8556d)},  // 11 FLOWER_R
    {"小黄花", 13, 13, 13, false, false, true, false, false, Color::hex(0xf3c33c)},  // 12 FLOWER_Y
    {"小草", 14, 14, 14, false, false, true, false, false, Color::hex(0x4c9a31)},    // 13 TALLGRASS
    {"红羊毛", 15, 15, 15, true, true, false, false, false, Color::hex(0xc94f4f)},   // 14 WOOL_RED
    {"黄羊毛", 16, 16, 16, true, true, false, false, false,
     Color::hex(0xf2c94c)},  // 15 WOOL_YELLOW
    {"蓝羊毛", 17, 17, 17, true, true, false, false, false, Color::hex(0x5b8fd9)},  // 16 WOOL_BLUE
    {"白羊毛", 18, 18, 18, true, true, false, false, false, Color::hex(0xf0eadf)},  // 17 WOOL_WHITE
    {"金块", 19, 19, 19, true, true, false, false, true, Color::hex(0xf7c948)},     // 18 GOLD
    {"砂岩", 20, 21, 20, true, true, false, false, false, Color::hex(0xdfc786)},    // 19 SANDSTONE
    {"雕纹砂岩", 20, 22, 20, true, true, false, false, false,
     Color::hex(0xd6b86e)},  // 20 SANDSTONE_CARVED
    {"橙色陶瓦", 23, 23, 23, true, true, false, false, false,
     Color::hex(0xd67238)},  // 21 TERRACOTTA_ORANGE
    {"青色陶瓦", 24, 24, 24, true, true, false, false, false,
     Color::hex(0x3e8ea8)},  // 22 TERRACOTTA_BLUE
    {"24号符文砖", 25, 25, 25, true, true, false, false, true,
     Color::hex(0xd96b27)},  // 23 TEMPLE_RUNE
    {"TNT 炸药", 27, 26, 27, true, true, false, false, false, Color::hex(0xd93b3b)},  // 24 TNT
    {"神殿金砖", 28, 28, 28, true, true, false, false, true,
     Color::hex(0xf5c242)},  // 25 GOLD_BRICK
    {"陷阱压力板", 29, 29, 29, false, false, false, false, true,
     Color::hex(0xe53935)},  // 26 PRESSURE_PLATE
    {"蜘蛛网", 30, 30, 30, false, false, true, false, false, Color::hex(0xeceff1)},    // 27 COBWEB
    {"神秘唱片机", 31, 32, 32, true, true, false, false, true, Color::hex(0x6d4c41)},  // 28 JUKEBOX
    {"村庄草径", 33, 33, 2, true, true, false, false, false, Color::hex(0xc89d54)},  // 29 DIRT_PATH
    {"圆石", 34, 34, 34, true, true, false, false, false, Color::hex(0x7d8288)},  // 30 COBBLESTONE
    {"雪块", 35, 36, 2, true, true, false, false, false, Color::hex(0xf5faff)},   // 31 SNOW_BLOCK
    {"白桦木", 6, 37, 6, true, true, false, false, false, Color::hex(0xebe7de)},  // 32 BIRCH_LOG
    {"樱花树叶", 38, 38, 38, true, true, false, false, false,
     Color::hex(0xf48fb1)},  // 33 CHERRY_LEAVES
    {"金桦树叶", 39, 39, 39, true, true, false, false, false,
     Color::hex(0xb4cc4e)},  // 34 BIRCH_LEAVES
    {"仙人掌", 40, 40, 40, true, true, false, false, false, Color::hex(0x2e7d32)},  // 35 CACTUS
    {"蓝矢车菊", 41, 41, 41, false, false, true, false, false,
     Color::hex(0x42a5f5)},                                                         // 36 FLOWER_B
    {"黑曜石", 42, 42, 42, true, true, false, false, false, Color::hex(0x211638)},  // 37 OBSIDIAN
    {"地狱传送门", 43, 43, 43, false, false, false, false, true,
     Color::hex(0xab47bc)},  // 38 NETHER_PORTAL
    {"下界岩", 44, 44, 44, true, true, false, false, false, Color::hex(0x752929)},  // 39 NETHERRACK
    {"荧石", 45, 45, 45, true, true, false, false, true, Color::hex(0xffd54f)},     // 40 GLOWSTONE
    {"灵魂沙", 46, 46, 46, true, true, false, false, false, Color::hex(0x544035)},  // 41 SOUL_SAND
    {"下界砖", 47, 47, 47, true, true, false, false, false,
     Color::hex(0x3b1d26)},  // 42 NETHER_BRICK
    {"炽热岩浆", 48, 48, 48, false, true, false, true, true, Color::hex(0xff5722)},  // 43 LAVA
    {"下界金矿", 49, 49, 49, true, true, false, false, true,
     Color::hex(0xb5652a)},  // 44 NETHER_GOLD_ORE
    {"天堂传送门", 50, 50, 50, false, false, false, false, true,
     Color::hex(0x4fc3f7)},  // 45 AETHER_PORTAL
    {"天境草地", 51, 52, 53, true, true, false, false, false,
     Color::hex(0x5cd6c8)},  // 46 AETHER_GRASS
    {"天境泥土", 53, 53, 53, true, true, false, false, false,
     Color::hex(0x9e9aa8)},  // 47 AETHER_DIRT
    {"天境圣石", 54, 54, 54, true, true, false, false, false,
     Color::hex(0xcfd8dc)},  // 48 HOLYSTONE
    {"天境白云", 55, 55, 55, true, true, false, false, false, Color::hex(0xd8eaf2)},  // 49 AERCLOUD
    {"天境木", 56, 56, 56, true, true, false, false, false,
     Color::hex(0x8d745c)},  // 50 SKYROOT_LOG
    {"天境蓝叶", 57, 57, 57, true, true, false, false, false,
     Color::hex(0x4dd0e1)},  // 51 SKYROOT_LEAVES
    {"黄金橡树叶", 58, 58, 58, true, true, false, false, true,
     Color::hex(0xffd54f)},  // 52 GOLDEN_OAK_LEAVES
    {"深板岩", 59, 59, 59, true, true, false, false, false, Color::hex(0x3b3f48)},  // 53 DEEPSLATE
    {"深板岩砖", 60, 60, 60, true, true, false, false, false,
     Color::hex(0x484d58)},  // 54 DEEPSLATE_BRICKS
    {"强化深板岩", 61, 61, 61, true, true, false, false, false,
     Color::hex(0x5c646d)},  // 55 REINFORCED_DEEPSLATE
    {"幽匿块", 62, 62, 62, true, true, false, false, true, Color::hex(0x0b2c38)},  // 56 SCULK
    {"幽匿感测体", 63, 63, 62, true, true, false, false, true,
     Color::hex(0x1498a8)},  // 57 SCULK_SENSOR
    {"幽匿尖啸体", 64, 64, 62, true, true, false, false, true,
     Color::hex(0x4dd0e1)},  // 58 SCULK_SHRIEKER
    {"灵魂灯笼", 65, 65, 65, true, true, false, false, true,
     Color::hex(0x40e8ff)},  // 59 SOUL_LANTERN
    {"深暗入口", 66, 66, 66, false, false, false, false, true,
     Color::hex(0x00e5ff)},  // 60 ANCIENT_PORTAL
    {"末地石", 67, 67, 67, true, true, false, false, false, Color::hex(0xdbd8a4)},  // 61 END_STONE
    {"末地门框", 68, 68, 67, true, true, false, false, true,
     Color::hex(0x388e7c)},  // 62 END_PORTAL_FRAME
    {"末地传送门", 69, 69, 69, false, false, false, false, true,
     Color::hex(0x1b1338)},  // 63 END_PORTAL
    {"末地石砖", 70, 70, 70, true, true, false, false, false,
     Color::hex(0xd4cf9b)},                                                         // 64 END_BRICK
    {"紫珀块", 71, 71, 71, true, true, false, false, false, Color::hex(0xa77cb3)},  // 65 PURPUR
    {"铜砖", 72, 72, 72, true, true, false, false, false, Color::hex(0x569c8a)},  // 66 COPPER_BLOCK
    {"试炼宝库", 73, 73, 72, true, true, false, false, true,
     Color::hex(0xff9800)},  // 67 TRIAL_VAULT
    {"幸运方块", 74, 74, 74, true, true, false, false, true,
     Color::hex(0xffca28)},  // 68 LUCKY_BLOCK
    {"过山车铁轨", 75, 75, 75, true, true, false, false, true,
     Color::hex(0xd84315)},  // 69 RAIL_TRACK
    {"末影龙蛋", 76, 76, 76, true, true, false, false, true,
     Color::hex(0x2a1040)},  // 70 DRAGON_EGG
    {"山界传送门", 77, 77, 77, false, false, false, false, true,
     Color::hex(0x80faff)},  // 71 REALM_PORTAL
};

// Held items 100–115, by id − 100.
constexpr BlockDef ITEM_DEFS[Blocks::LAST_ITEM - Blocks::FIRST_ITEM + 1] = {
    {"木门", 7, 7, 7, false, false, false, false, false, Color::hex(0x9b6a3e)},    // 100 DOOR_ITEM
    {"火把", 19, 19, 19, false, false, false, false, true, Color::hex(0xffb04a)},  // 101 TORCH_ITEM
    {"小床", 15, 15, 15, false, false, false, false, false, Color::hex(0xd9565f)},  // 102 BED_ITEM
    {"铁斧", 3, 3, 3, false, false, false, false, false, Color::hex(0x9aa0a8)},     // 103 AXE_ITEM
    {"打火石", 3, 3, 3, false, false, false, false, false, Color::hex(0xb9bec7)},  // 104 FLINT_ITEM
    {"黄金圣剑", 19, 19, 19, false, false, false, false, true,
     Color::hex(0xffd54f)},  // 105 SWORD_ITEM
    {"11号唱片", 3, 3, 3, false, false, false, false, false,
     Color::hex(0x37474f)},  // 106 DISC_11_ITEM
    {"13号唱片", 19, 19, 19, false, false, false, false, true,
     Color::hex(0xffd54f)},  // 107 DISC_13_ITEM
    {"水桶", 11, 11, 11, false, false, false, false, false,
     Color::hex(0x29b6f6)},  // 108 WATER_BUCKET_ITEM
    {"雪球", 35, 35, 35, false, false, false, false, false,
     Color::hex(0xe1f5fe)},  // 109 SNOWBALL_ITEM
    {"末影之眼", 68, 68, 68, false, false, false, false, true,
     Color::hex(0x26a69a)},  // 110 EYE_OF_ENDER_ITEM
    {"风弹", 55, 55, 55, false, false, false, false, true,
     Color::hex(0x80deea)},  // 111 WIND_CHARGE_ITEM
    {"重锤", 3, 3, 3, false, false, false, false, true, Color::hex(0x78909c)},  // 112 MACE_ITEM
    {"鞘翅烟花", 15, 15, 15, false, false, false, false, true,
     Color::hex(0xff5252)},  // 113 FIREWORK_ITEM
    {"试炼钥匙", 19, 19, 19, false, false, false, false, true,
     Color::hex(0xffab40)},  // 114 TRIAL_KEY_ITEM
    {"HIM雷电权杖", 42, 42, 42, false, false, false, false, true,
     Color::hex(0xffffff)},  // 115 HIM_STAFF_ITEM
};

// Seconds to break each grid block before tools and modes.
constexpr float BASE_BREAK_TIME[Blocks::GRID_BLOCK_COUNT] = {
    0.55f, 0.35f, 0.35f, 1.25f, 0.35f, 0.75f, 0.75f, 0,     0.75f, 0,     0.55f, 0,
    0,     0,     0.35f, 0.35f, 0.35f, 0.35f, 1.25f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f,
    0,     1.25f, 0,     0,     0.75f, 0.35f, 1.25f, 0,     0.75f, 0,     0,     0.35f,
    0,     2.4f,  0,     0.35f, 0.35f, 0.35f, 1.25f, 0.55f, 1.25f, 0,     0.35f, 0.35f,
    1.25f, 0,     0.75f, 0,     0,     1.25f, 1.25f, 2.4f,  0.35f, 0.35f, 0.35f, 0,
    0,     1.25f, 2.4f,  0,     1.25f, 0.75f, 0.75f, 2.4f,  0,     0,     0.55f, 0};

constexpr float DEFAULT_BREAK_TIME = 0.55f;

bool one_of(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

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

const std::array<int, 24> Blocks::PROP_SLOTS = {
    HIM_STAFF_ITEM,    LUCKY_BLOCK,    WIND_CHARGE_ITEM, MACE_ITEM,   FIREWORK_ITEM,
    EYE_OF_ENDER_ITEM, TRIAL_KEY_ITEM, SNOWBALL_ITEM,    WOOL_BLUE,   GLOWSTONE,
    WATER_BUCKET_ITEM, OBSIDIAN,       FLINT_ITEM,       TNT,         SOUL_LANTERN,
    SCULK_SENSOR,      DOOR_ITEM,      TORCH_ITEM,       BED_ITEM,    AXE_ITEM,
    SWORD_ITEM,        JUKEBOX,        DISC_11_ITEM,     DISC_13_ITEM};

bool Blocks::has_def(int id) {
    return (id >= 0 && id < GRID_BLOCK_COUNT) || (id >= FIRST_ITEM && id <= LAST_ITEM);
}

const BlockDef& Blocks::get_def(int id) {
    if (id >= 0 && id < GRID_BLOCK_COUNT) return GRID_DEFS[id];
    if (id >= FIRST_ITEM && id <= LAST_ITEM) return ITEM_DEFS[id - FIRST_ITEM];
    return GRID_DEFS[AIR];
}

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

bool Blocks::is_wool(int id) {
    return one_of(id, {WOOL_RED, WOOL_YELLOW, WOOL_BLUE, WOOL_WHITE});
}

bool Blocks::is_wood_block(int id) {
    return one_of(id, {LOG, PLANKS, BIRCH_LOG, SKYROOT_LOG, JUKEBOX});
}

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

float Blocks::get_base_break_time(int id) {
    if (id >= 0 && id < GRID_BLOCK_COUNT) return BASE_BREAK_TIME[id];
    return DEFAULT_BREAK_TIME;
}

float Blocks::get_break_time(int id, int held_item, bool is_survival, bool is_him) {
    float t = get_base_break_time(id);
    if (t <= 0.0f) return 0.0f;
    if (held_item == AXE_ITEM && is_wood_block(id)) {
        t *= 0.45f;
    } else if ((held_item == MACE_ITEM || held_item == SWORD_ITEM) && is_stone_like(id)) {
        t *= 0.55f;
    }
    if (is_survival) t *= 1.25f;
    if (is_him) t *= 0.45f;
    return std::max(0.15f, t);
}

std::string_view Blocks::get_hardness_tag(int id) {
    float b = get_base_break_time(id);
    if (b <= 0.0f) return "秒碎";
    if (b <= 0.4f) return "松软";
    if (b <= 0.8f) return "木石";
    if (b <= 1.4f) return "坚硬";
    return "超硬";
}
