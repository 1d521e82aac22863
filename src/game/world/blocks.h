#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/color.h"

// How a block stands in a cell when drawn.
enum class BlockShape : std::uint8_t {
    NONE,        // nothing to draw: air, and every held item
    CUBE,        // a whole cube, its hidden faces left out
    PLANT,       // two crossed planes with alpha cut-out
    PLATE,       // a thin slab on the floor of the cell
    END_PORTAL,  // a surface a little below the top of the cell
    PANE,        // a thin upright sheet that runs along its frame
};

// One record of the block and item table. Rows name their fields; what a row leaves out is
// the default below.
struct BlockDef {
    std::string_view name;              // shown in the bag and the item pill, spoken when picked
    int top = 0, side = 0, bottom = 0;  // atlas tile indices
    bool solid = false;                 // collides; counts as ground for the surface maps
    bool opaque = false;                // hides neighbouring faces and darkens ambient occlusion
    bool liquid = false;                // WATER and LAVA only: the top sinks under open air
    BlockShape shape = BlockShape::CUBE;
    bool blended = false;  // a cube seen through, drawn blended after the rest: water, glass
    float glow = 1.0f;     // how much brighter its faces are drawn; above 1 it is emissive
    Color tint = {1.0f, 1.0f, 1.0f};  // multiplies the faces of plates, portals and panes
    int frame = 0;                    // panes: the block of the frame they run along
    Color color;                      // map pixel, particles, held cube

    // Drawn brighter; the held model glows.
    constexpr bool emissive() const { return glow > 1.0f; }
    // Liquids and see-through cubes show no face toward their own kind.
    constexpr bool joins_own_kind() const { return liquid || blended; }
};

// The game's vocabulary: every block that can stand in a cell (0–71) and every held item
// (100–115). Stateless; everything is static and pure.
class Blocks {
  public:
    static constexpr int AIR = 0;
    static constexpr int GRASS = 1;
    static constexpr int DIRT = 2;
    static constexpr int STONE = 3;
    static constexpr int SAND = 4;
    static constexpr int LOG = 5;
    static constexpr int PLANKS = 6;
    static constexpr int LEAVES = 7;
    static constexpr int BRICK = 8;
    static constexpr int GLASS = 9;
    static constexpr int WATER = 10;
    static constexpr int FLOWER_R = 11;
    static constexpr int FLOWER_Y = 12;
    static constexpr int TALLGRASS = 13;
    static constexpr int WOOL_RED = 14;
    static constexpr int WOOL_YELLOW = 15;
    static constexpr int WOOL_BLUE = 16;
    static constexpr int WOOL_WHITE = 17;
    static constexpr int GOLD = 18;
    static constexpr int SANDSTONE = 19;
    static constexpr int SANDSTONE_CARVED = 20;
    static constexpr int TERRACOTTA_ORANGE = 21;
    static constexpr int TERRACOTTA_BLUE = 22;
    static constexpr int TEMPLE_RUNE = 23;
    static constexpr int TNT = 24;
    static constexpr int GOLD_BRICK = 25;
    static constexpr int PRESSURE_PLATE = 26;
    static constexpr int COBWEB = 27;
    static constexpr int JUKEBOX = 28;
    static constexpr int DIRT_PATH = 29;
    static constexpr int COBBLESTONE = 30;
    static constexpr int SNOW_BLOCK = 31;
    static constexpr int BIRCH_LOG = 32;
    static constexpr int CHERRY_LEAVES = 33;
    static constexpr int BIRCH_LEAVES = 34;
    static constexpr int CACTUS = 35;
    static constexpr int FLOWER_B = 36;
    static constexpr int OBSIDIAN = 37;
    static constexpr int NETHER_PORTAL = 38;
    static constexpr int NETHERRACK = 39;
    static constexpr int GLOWSTONE = 40;
    static constexpr int SOUL_SAND = 41;
    static constexpr int NETHER_BRICK = 42;
    static constexpr int LAVA = 43;
    static constexpr int NETHER_GOLD_ORE = 44;
    static constexpr int AETHER_PORTAL = 45;
    static constexpr int AETHER_GRASS = 46;
    static constexpr int AETHER_DIRT = 47;
    static constexpr int HOLYSTONE = 48;
    static constexpr int AERCLOUD = 49;
    static constexpr int SKYROOT_LOG = 50;
    static constexpr int SKYROOT_LEAVES = 51;
    static constexpr int GOLDEN_OAK_LEAVES = 52;
    static constexpr int DEEPSLATE = 53;
    static constexpr int DEEPSLATE_BRICKS = 54;
    static constexpr int REINFORCED_DEEPSLATE = 55;
    static constexpr int SCULK = 56;
    static constexpr int SCULK_SENSOR = 57;
    static constexpr int SCULK_SHRIEKER = 58;
    static constexpr int SOUL_LANTERN = 59;
    static constexpr int ANCIENT_PORTAL = 60;
    static constexpr int END_STONE = 61;
    static constexpr int END_PORTAL_FRAME = 62;
    static constexpr int END_PORTAL = 63;
    static constexpr int END_BRICK = 64;
    static constexpr int PURPUR = 65;
    static constexpr int COPPER_BLOCK = 66;
    static constexpr int TRIAL_VAULT = 67;
    static constexpr int LUCKY_BLOCK = 68;
    static constexpr int RAIL_TRACK = 69;
    static constexpr int DRAGON_EGG = 70;
    static constexpr int REALM_PORTAL = 71;

    static constexpr int DOOR_ITEM = 100;
    static constexpr int TORCH_ITEM = 101;
    static constexpr int BED_ITEM = 102;
    static constexpr int AXE_ITEM = 103;
    static constexpr int FLINT_ITEM = 104;
    static constexpr int SWORD_ITEM = 105;
    static constexpr int DISC_11_ITEM = 106;
    static constexpr int DISC_13_ITEM = 107;
    static constexpr int WATER_BUCKET_ITEM = 108;
    static constexpr int SNOWBALL_ITEM = 109;
    static constexpr int EYE_OF_ENDER_ITEM = 110;
    static constexpr int WIND_CHARGE_ITEM = 111;
    static constexpr int MACE_ITEM = 112;
    static constexpr int FIREWORK_ITEM = 113;
    static constexpr int TRIAL_KEY_ITEM = 114;
    static constexpr int HIM_STAFF_ITEM = 115;

    static constexpr int GRID_BLOCK_COUNT = 72;  // ids 0–71 fit in a cell
    static constexpr int FIRST_ITEM = 100;
    static constexpr int LAST_ITEM = 115;

    static const std::array<int, 45> BLOCK_SLOTS;
    static const std::array<int, 24> PROP_SLOTS;

    // The record of `id`; ids without one (72–99, above 115, negatives) read as AIR.
    static const BlockDef& get_def(int id);
    static bool has_def(int id);
    static bool is_solid(int id) { return get_def(id).solid; }
    static bool is_plant(int id) { return get_def(id).shape == BlockShape::PLANT; }
    static bool is_emissive(int id) { return get_def(id).emissive(); }
    static bool is_special(int id) { return id >= FIRST_ITEM; }
    static bool is_natural_ground(int id);
    static bool is_wool(int id);
    static bool is_wood_block(int id);
    static bool is_stone_like(int id);
    // Whether a block beside a pane in a row holds it: another of its kind, its frame, or the
    // reinforced deepslate a portal stands in. A pane runs along the row that holds it.
    static bool holds_pane(int pane, int beside) {
        return beside == pane || beside == get_def(pane).frame || beside == REINFORCED_DEEPSLATE;
    }

    static float get_base_break_time(int id);
    // Seconds the break button must be held; 0 means it breaks at once.
    static float get_break_time(int id, int held_item, bool is_survival, bool is_him);
    static std::string_view get_hardness_tag(int id);
};
