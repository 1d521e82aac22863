/*
 * Checks the generated overworld from two sides: fixed cells and records that the building steps
 * must leave, and rules that terrain, desert and plants must follow in every column they own. Most
 * tests read one shared world made from the default seed, while those that need another seed or a
 * used world generate their own. The terrain checks work out the expected height from the noise
 * again and compare it with ground_y, which looks through plants and rails. Several tests count
 * the columns they met, so that a loop that finds nothing cannot pass. The last test pins the
 * whole grid to one hash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/image.h"
#include "engine/noise.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/grid_hash.h"
#include "harness/landmarks.h"

using B = Blocks;

namespace {

constexpr int SEED = WorldData::DEFAULT_SEED;

const WorldData& default_world() {
    // Generated on the first call and kept for the rest of the run, as generation is too much work
    // to repeat in each test. It is const because the tests share it: one that needs to write must
    // build its own world.
    static const WorldData world = [] {
        WorldData w;
        w.generate(SEED);
        return w;
    }();
    return world;
}

bool is_tree_part(int id) {
    return id == B::LOG || id == B::BIRCH_LOG || id == B::LEAVES || id == B::CHERRY_LEAVES ||
           id == B::BIRCH_LEAVES;
}

bool is_flora(int id) {
    return is_tree_part(id) || B::is_plant(id) || id == B::CACTUS;
}

// Height of the ground itself: the highest solid or water cell that no plant, tree or cactus
// put there, under the coaster's rails that pass high over it.
int ground_y(const WorldData& w, int x, int z) {
    // Searching from the top makes water count as ground, so a flooded column answers with its
    // water level and not with its bed. A column with nothing in it gives -1.
    for (int y = WorldData::H - 1; y >= 0; --y) {
        int id = w.get_block(x, y, z);
        if ((B::is_solid(id) || id == B::WATER) && !is_flora(id) && id != B::RAIL_TRACK) return y;
    }
    return -1;
}

// The untouched hills as the noise makes them (the desert aside).
int natural_height(int seed, int x, int z) {
    // This repeats the generator's formula, so a change to its constants must be made here as
    // well. A noise value of 0 gives lround(13.6) = 14, and 0.5 gives lround(16.0) = 16.
    Noise height(seed, 0.026f);
    float n = height.get(static_cast<float>(x), static_cast<float>(z));
    int h = static_cast<int>(std::lround(13.6 + 4.8 * n));
    if (z < 18 && (x < 68 || x > 88)) {
        // The ridge grows towards the north edge, and noise of either sign adds to it. At z 0 with
        // noise 0 it is lround(9.9) = 10, so the ground reaches 25. With noise 0.5 it is 12, and
        // the sum of 27 is cut to 26 by the clamp. Columns with x from 68 to 88 get no ridge.
        int ridge = static_cast<int>(std::lround((18 - z) * 0.55 + std::fabs(n) * 5.0));
        h = std::max(h, 15 + ridge);
    }
    return std::clamp(h, 8, 26);
}

bool natural_top_allowed(int h, int top) {
    if (h <= 11) return top == B::SAND;
    // The bands are tested from the outside in, so 21 and up must come before 18 and up. What is
    // left is 12 to 17, where the bare patches are cobblestone from 16 and dirt below that.
    if (h >= 21) return top == B::SNOW_BLOCK;
    if (h >= 18) return top == B::STONE || top == B::COBBLESTONE;
    int bare = h >= 16 ? B::COBBLESTONE : B::DIRT;  // where the patch noise runs low
    return top == B::GRASS || top == B::DIRT_PATH || top == bare;
}

// Snow has no under layer of its own: from 18 up it is stone, so a snowy column is snow directly
// on stone.
int natural_under(int h) {
    return h >= 18 ? B::STONE : h <= 11 ? B::SAND : B::DIRT;
}

// A column left as the terrain step made it: the noise height, its top and under layers, stone
// below and the sea over low ground.
void expect_natural_column(const WorldData& w, int seed, int x, int z) {
    SCOPED_TRACE("column (" + std::to_string(x) + ", " + std::to_string(z) + ")");
    int h = natural_height(seed, x, z);
    // Low ground is covered by water, which ground_y counts, so the expected value is the higher
    // of the terrain and the sea. The assertion leaves this helper on a mismatch, since the checks
    // below would then look at the wrong heights; the calling loop goes on to the next column.
    ASSERT_EQ(ground_y(w, x, z), std::max(h, WorldData::SEA));
    EXPECT_TRUE(natural_top_allowed(h, w.get_block(x, h, z))) << "top " << w.get_block(x, h, z);
    EXPECT_EQ(w.get_block(x, h - 1, z), natural_under(h));
    EXPECT_EQ(w.get_block(x, h - 2, z), natural_under(h));
    // Two under layers lie at h - 1 and h - 2, so stone starts at h - 3. For h = 14 that means
    // dirt at 13 and 12 and stone from 11 down.
    for (int y = 0; y <= h - 3; ++y) EXPECT_EQ(w.get_block(x, y, z), B::STONE) << "y " << y;
    // Runs just for ground below the sea; at sea level or above the loop has no turns.
    for (int y = h + 1; y <= WorldData::SEA; ++y) EXPECT_EQ(w.get_block(x, y, z), B::WATER);
}

// A block of columns with all four borders inclusive, so {40, 56, 40, 56} is 17 columns wide. The
// fields go x1, x2, z1, z2, with both x values first.
struct Rect {
    int x1, x2, z1, z2;
    bool contains(int x, int z) const { return x >= x1 && x <= x2 && z >= z1 && z <= z2; }
};

// Columns that nothing but the terrain step writes: the north strip, the west edge, the south
// edge beyond the desert's rim.
// The trial chamber reaches into the northern hills; nothing else is built there.
bool untouched_by_buildings(int x, int z) {
    // The northern strip is z 0 to 17, and the chamber takes x 90 to 104 of its last two rows. A
    // new building that reaches into these strips has to be left out here, or the natural terrain
    // tests will fail on its columns.
    bool trial_chamber = x >= 90 && x <= 104 && z >= 16;
    return (z < 18 && !trial_chamber) || x <= 6 || z >= 114;
}

std::vector<int> count_ids(const WorldData& w) {
    // One slot for each id a grid cell may hold. The stored byte is used directly as the index, so
    // the ids in the grid must stay below GRID_BLOCK_COUNT.
    std::vector<int> counts(B::GRID_BLOCK_COUNT, 0);
    for (std::uint8_t id : w.blocks) ++counts[id];
    return counts;
}

// A top-down view: each column in the colour of its surface block, darker where it is low.
Image top_down_map(const WorldData& w, int scale) {
    Image img(WorldData::W * scale, WorldData::W * scale);
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            // Ground at 14 has surface height 15 and gets 0.45 + 7 * 0.035 = 0.695 of its colour.
            // The limits keep deep columns visible and stop tall roofs, from surface height 30 up,
            // from getting brighter still.
            float shade = std::clamp(0.45f + (w.get_surface_y(x, z) - 8) * 0.035f, 0.3f, 1.2f);
            Color c = B::get_def(w.get_surface_type(x, z)).color.scaled_rgb(shade);
            img.fill_rect(x * scale, z * scale, scale, scale, c);
        }
    return img;
}

}  // namespace

TEST(OverworldGenerate, SameSeedGivesIdenticalWorldWhateverStoodBefore) {
    WorldData fresh;
    fresh.generate(SEED);
    WorldData reused;
    // This world is first filled with another seed's terrain, a stray block, extra records and
    // lowered flags. If generate forgot to reset any of these, it would differ from the fresh one.
    reused.generate(99);
    reused.set_block(48, 20, 48, B::TNT);
    reused.doors.push_back({1, 2, 3, false, 0});
    reused.chests.push_back({});
    reused.torches.push_back({5, 5, 5, false});
    reused.dirty_chunks.fill(false);
    reused.generate(SEED);

    // The records are turned into tuples so that they can be compared field by field, including
    // whether they are built in.
    auto torch_key = [](const TorchRecord& t) { return std::tuple(t.x, t.y, t.z, t.builtin); };
    auto bed_key = [](const BedRecord& b) { return std::tuple(b.x, b.y, b.z, b.builtin); };
    for (const WorldData* w : {&fresh, &reused}) {
        EXPECT_EQ(w->seed_val, SEED);
        EXPECT_TRUE(w->blocks == default_world().blocks);
        EXPECT_EQ(w->surface_y, default_world().surface_y);
        EXPECT_EQ(w->surface_type, default_world().surface_type);
        // The sizes must match before the loop below uses the same index in both lists. The order
        // of the torches is part of the comparison.
        ASSERT_EQ(w->torches.size(), default_world().torches.size());
        for (std::size_t i = 0; i < w->torches.size(); ++i)
            EXPECT_EQ(torch_key(w->torches[i]), torch_key(default_world().torches[i]));
        ASSERT_EQ(w->beds.size(), 1u);
        EXPECT_EQ(bed_key(w->beds[0]), bed_key(default_world().beds[0]));
        EXPECT_TRUE(w->edits.empty());
        EXPECT_TRUE(w->doors.empty());
        EXPECT_TRUE(w->chests.empty());
        // After generation all chunks must be dirty, even those whose flags were lowered before.
        EXPECT_TRUE(
            std::all_of(w->dirty_chunks.begin(), w->dirty_chunks.end(), [](bool d) { return d; }));
    }
}

TEST(OverworldGenerate, DifferentSeedMovesTheHillsButNotTheDistrict) {
    WorldData other;
    other.generate(7);
    EXPECT_EQ(other.seed_val, 7);
    int differing = 0;
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x)
            if (ground_y(other, x, z) != ground_y(default_world(), x, z)) ++differing;
    // There are 16384 columns, and the built district keeps the same ground under any seed, so
    // just part of them can differ.
    EXPECT_GT(differing, 2000);
    // Cells from four separate builds: the altar, the school gate, the plaza pool and the home.
    const std::tuple<int, int, int> LANDMARKS[] = {
        {104, 15, 72}, {48, 20, 64}, {75, 14, 40}, {13, 17, 94}};
    for (auto [x, y, z] : LANDMARKS)
        EXPECT_EQ(other.get_block(x, y, z), default_world().get_block(x, y, z));
}

TEST(OverworldGenerate, LandmarksStandAtTheirCells) {
    // Each row is a label, a cell and the block expected there. The district's floor is at y 14,
    // so buildings start at 15. Neighbouring rows often catch a pattern or an opening: the market
    // roof is red at x 22 and yellow at x 23, and the school doorway is air at y 17 with its band
    // at 18.
    const Landmark landmarks[] = {
        {"spawn centre", 48, 14, 48, B::SANDSTONE_CARVED},
        {"spawn planks", 50, 14, 48, B::PLANKS},
        {"spawn cobbles", 49, 14, 50, B::COBBLESTONE},
        {"spawn path ring", 53, 14, 48, B::DIRT_PATH},
        {"spawn grass ring", 55, 14, 53, B::GRASS},
        {"flower post", 44, 15, 44, B::BRICK},
        {"flower on post", 52, 16, 52, B::FLOWER_R},
        {"lamp base", 45, 15, 51, B::COBBLESTONE},
        {"lamp log", 51, 16, 51, B::LOG},
        {"lamp torch cell", 51, 17, 51, B::AIR},
        {"pond water", 34, 13, 42, B::WATER},
        {"pond water lower", 36, 12, 43, B::WATER},
        {"pond bed", 34, 11, 42, B::SAND},
        {"pond beach", 38, 14, 42, B::SAND},
        {"school fence", 40, 15, 64, B::BRICK},
        {"school fence top", 40, 16, 64, B::WOOL_WHITE},
        {"school gate opening", 48, 15, 64, B::AIR},
        {"school gate pillar", 51, 17, 64, B::BRICK},
        {"school gate lintel", 45, 19, 64, B::WOOL_RED},
        {"school gate gold brick", 48, 20, 64, B::GOLD_BRICK},
        {"school gate brick course", 46, 20, 64, B::BRICK},
        {"running track", 36, 14, 70, B::WOOL_RED},
        {"field centre line", 48, 14, 70, B::WOOL_WHITE},
        {"field sand", 44, 14, 70, B::SAND},
        {"school lawn", 35, 14, 80, B::GRASS},
        {"flagpole top", 48, 21, 69, B::WOOL_WHITE},
        {"flag", 50, 20, 69, B::WOOL_RED},
        {"school doorway", 48, 17, 74, B::AIR},
        {"school terracotta band", 48, 18, 74, B::TERRACOTTA_ORANGE},
        {"school window", 40, 16, 74, B::GLASS},
        {"school upper window", 38, 19, 76, B::GLASS},
        {"school wall base", 41, 15, 74, B::BRICK},
        {"school white wall", 41, 16, 74, B::WOOL_WHITE},
        {"school floor rim", 38, 14, 80, B::STONE},
        {"school floor", 48, 14, 80, B::PLANKS},
        {"school hall", 48, 20, 80, B::AIR},
        {"school roof", 48, 21, 80, B::BRICK},
        {"school eave", 37, 21, 80, B::TERRACOTTA_ORANGE},
        {"clock face", 48, 24, 74, B::GOLD},
        {"clock tower", 48, 24, 75, B::WOOL_WHITE},
        {"clock tower cap", 46, 26, 73, B::WOOL_RED},
        {"plaza paving", 70, 14, 50, B::SANDSTONE},
        {"plaza cobbles", 71, 14, 50, B::COBBLESTONE},
        {"plaza gate log", 68, 17, 46, B::LOG},
        {"plaza gate gold brick", 68, 20, 48, B::GOLD_BRICK},
        {"plaza pool water", 75, 14, 40, B::WATER},
        {"plaza pool bed", 75, 13, 40, B::SAND},
        {"plaza pool kerb", 83, 14, 45, B::SAND},
        {"pavilion post", 86, 17, 41, B::LOG},
        {"pavilion roof", 84, 18, 40, B::WOOL_RED},
        {"arch beam over post", 74, 18, 49, B::PLANKS},
        {"stall", 73, 15, 53, B::WOOL_BLUE},
        {"stall top", 73, 16, 53, B::WOOL_WHITE},
        {"camp ground", 73, 14, 29, B::DIRT_PATH},
        {"camp tent wall", 74, 16, 23, B::WOOL_WHITE},
        {"camp tent roof", 75, 17, 23, B::WOOL_RED},
        {"camp tent open side", 75, 15, 25, B::AIR},
        {"street centre", 31, 14, 70, B::COBBLESTONE},
        {"south street centre", 60, 14, 90, B::COBBLESTONE},
        {"home walk", 13, 14, 93, B::DIRT_PATH},
        {"home door gap", 13, 15, 94, B::AIR},
        {"home door gap top", 13, 16, 94, B::AIR},
        {"home lintel", 13, 17, 94, B::WOOL_WHITE},
        {"home window", 12, 16, 94, B::GLASS},
        {"home roof", 13, 19, 96, B::WOOL_RED},
        {"home ridge", 13, 20, 96, B::BRICK},
        {"apartment corner", 10, 16, 102, B::WOOL_WHITE},
        {"apartment window", 12, 16, 102, B::GLASS},
        {"apartment inside", 12, 16, 104, B::AIR},
        {"apartment roof", 12, 21, 104, B::TERRACOTTA_ORANGE},
        {"sandstone block top window", 13, 22, 68, B::GLASS},
        {"sandstone block roof", 13, 24, 70, B::TERRACOTTA_BLUE},
        {"square paving", 15, 14, 40, B::TERRACOTTA_ORANGE},
        {"monument flag", 15, 18, 35, B::WOOL_RED},
        {"shop counter", 25, 15, 55, B::WOOL_RED},
        {"red cross", 28, 18, 74, B::WOOL_RED},
        {"red cross arm", 28, 18, 73, B::WOOL_RED},
        {"market roof even", 22, 18, 83, B::WOOL_RED},
        {"market roof odd", 23, 18, 83, B::WOOL_YELLOW},
        {"east block roof", 92, 24, 40, B::STONE},
        {"kindergarten sandpit", 72, 14, 93, B::SAND},
        {"kindergarten doorway", 73, 15, 96, B::AIR},
        {"kindergarten doorway top", 73, 16, 96, B::AIR},
        {"kindergarten stripe", 73, 17, 96, B::WOOL_RED},
        {"kindergarten roof", 73, 19, 100, B::WOOL_YELLOW},
        {"south path", 48, 14, 60, B::DIRT_PATH},
        {"south path kerb", 46, 14, 60, B::COBBLESTONE},
        {"east path", 60, 14, 48, B::DIRT_PATH},
        {"west path kerb", 40, 14, 47, B::COBBLESTONE},
        {"altar jukebox", 104, 15, 72, B::JUKEBOX},
        {"altar carved", 103, 14, 71, B::SANDSTONE_CARVED},
        {"altar pad", 102, 14, 73, B::SANDSTONE},
    };
    const WorldData& w = default_world();
    expect_landmarks(w, landmarks);
}

TEST(OverworldGenerate, BuiltInTorchesAndBedStandAtTheirCells) {
    const WorldData& w = default_world();
    // Listed in the order in which generation adds them, because the loop below compares by index.
    // The first two stand on the spawn lamps, whose cobblestone is at y 15 and log at 16.
    const std::tuple<int, int, int> TORCHES[] = {{45, 17, 51}, {51, 17, 51},  {79, 15, 27},
                                                 {15, 16, 95}, {102, 15, 72}, {106, 15, 72}};
    ASSERT_EQ(w.torches.size(), std::size(TORCHES));
    for (std::size_t i = 0; i < w.torches.size(); ++i) {
        EXPECT_EQ(std::tuple(w.torches[i].x, w.torches[i].y, w.torches[i].z), TORCHES[i]);
        EXPECT_TRUE(w.torches[i].builtin);
        // A torch stands in an empty cell, on a post or the ground or against a wall.
        auto [x, y, z] = TORCHES[i];
        // A torch is kept as a record and not as a block, so its cell reads as air. The support
        // test looks at the cell below and the four beside it, but not above.
        EXPECT_EQ(w.get_block(x, y, z), B::AIR);
        bool held = B::is_solid(w.get_block(x, y - 1, z)) ||
                    B::is_solid(w.get_block(x + 1, y, z)) ||
                    B::is_solid(w.get_block(x - 1, y, z)) ||
                    B::is_solid(w.get_block(x, y, z + 1)) || B::is_solid(w.get_block(x, y, z - 1));
        EXPECT_TRUE(held) << x << ", " << y << ", " << z;
    }
    ASSERT_EQ(w.beds.size(), 1u);
    EXPECT_EQ(std::tuple(w.beds[0].x, w.beds[0].y, w.beds[0].z), std::tuple(11, 15, 97));
    EXPECT_TRUE(w.beds[0].builtin);
    EXPECT_EQ(w.get_block(11, 14, 97), B::PLANKS);
}

TEST(OverworldGenerate, DesertRoadLeadsFromThePlazaToTheAltar) {
    const WorldData& w = default_world();
    // The road covers 20 cells in x and 18 in z. Taking 44 steps moves less than half a cell at a
    // time, so rounding cannot skip a column. Halfway, at k = 22, the cell is (94, 63).
    for (int k = 0; k <= 44; ++k) {
        double t = k / 44.0;
        int rx = static_cast<int>(std::lround(84 + 20 * t));
        int rz = static_cast<int>(std::lround(54 + 18 * t));
        // The carved centre line runs unbroken between sandstone shoulders.
        EXPECT_EQ(w.get_block(rx, 14, rz), B::SANDSTONE_CARVED) << "step " << k;
        // Both step 43 and step 44 round to (104, 72), so the jukebox is recognised by its cell
        // and not by the last step.
        bool altar = rx == 104 && rz == 72;
        EXPECT_EQ(w.get_block(rx, 15, rz), altar ? B::JUKEBOX : B::AIR) << "step " << k;
        const std::pair<int, int> SIDES[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (auto [dx, dz] : SIDES) {
            int id = w.get_block(rx + dx, 14, rz + dz);
            // A side cell may be carved too, since the centre line itself continues into one of
            // the neighbours.
            EXPECT_TRUE(id == B::SANDSTONE || id == B::SANDSTONE_CARVED) << "step " << k;
        }
        EXPECT_EQ(w.get_block(rx, 11, rz), B::SANDSTONE);
    }
}

TEST(OverworldGenerate, FloraStaysOutOfReservedAreas) {
    // Columns where the generator must not plant anything, each row as x1, x2, z1, z2. Some
    // overlap, which merely checks those columns twice.
    const Rect RESERVED[] = {
        {32, 64, 62, 92},  {66, 97, 18, 56},  {40, 56, 40, 56}, {8, 34, 32, 110},
        {64, 82, 88, 110}, {28, 40, 36, 48},  {31, 37, 32, 38}, {54, 63, 30, 38},
        {93, 115, 74, 97}, {99, 109, 66, 76},  // temple zone, altar square
    };
    const Rect FLOWER_POSTS = {44, 52, 44, 52};
    const WorldData& w = default_world();
    for (const Rect& r : RESERVED)
        for (int z = r.z1; z <= r.z2; ++z)
            for (int x = r.x1; x <= r.x2; ++x)
                for (int y = 1; y < WorldData::H; ++y) {
                    int id = w.get_block(x, y, z);
                    int below = w.get_block(x, y - 1, z);
                    bool on_post = FLOWER_POSTS.contains(x, z) && below == B::BRICK;
                    // Cactus and birch logs count as planted wherever they stand. Ordinary logs
                    // are building material as well, in lamps and gates, so they count just when
                    // they rest on grass or dirt. Leaves are not checked, as the crown of a tree
                    // outside may hang over the border.
                    bool planted = id == B::CACTUS || id == B::BIRCH_LOG ||
                                   (B::is_plant(id) && !on_post) ||
                                   (id == B::LOG && (below == B::GRASS || below == B::DIRT));
                    EXPECT_FALSE(planted)
                        << "id " << id << " at (" << x << ", " << y << ", " << z << ")";
                }
}

TEST(OverworldGenerate, TreesFlowersAndCactiGrowWhereTheyBelong) {
    const WorldData& w = default_world();
    int trees = 0, plants = 0, cacti = 0;
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            // Because ground_y ignores trees, plants and cacti, g is the ground they grow from and
            // g + 1 is their lowest block.
            int g = ground_y(w, x, z);
            int ground = w.get_block(x, g, z), above = w.get_block(x, g + 1, z);
            // Plants are set on even coordinates from 6 to 120 in both directions.
            bool on_grid = x % 2 == 0 && z % 2 == 0 && x >= 6 && x <= 120 && z >= 6 && z <= 120;
            // Trunks stand four logs tall; the spawn lamps' single logs are no trees.
            bool trunk =
                above == B::BIRCH_LOG || (above == B::LOG && w.get_block(x, g + 2, z) == B::LOG);
            if (trunk) {
                SCOPED_TRACE("tree at (" + std::to_string(x) + ", " + std::to_string(z) + ")");
                ++trees;
                EXPECT_TRUE(on_grid);
                EXPECT_FALSE(WorldData::is_desert(x, z));
                EXPECT_TRUE(ground == B::GRASS || ground == B::DIRT);
                for (int y = g + 1; y <= g + 4; ++y) EXPECT_EQ(w.get_block(x, y, z), above);
                // The four logs end at g + 4, so g + 5 must belong to the tree but differ from the
                // trunk, which makes it a leaf. The crown has to end by g + 6, leaving air at g +
                // 7.
                EXPECT_TRUE(is_tree_part(w.get_block(x, g + 5, z)));
                EXPECT_NE(w.get_block(x, g + 5, z), above);
                EXPECT_EQ(w.get_block(x, g + 7, z), B::AIR);
            } else if (above == B::CACTUS) {
                ++cacti;
                EXPECT_TRUE(on_grid && WorldData::is_desert(x, z) && ground == B::SAND);
                int tall = 0;
                while (w.get_block(x, g + 1 + tall, z) == B::CACTUS) ++tall;
                EXPECT_TRUE(tall == 2 || tall == 3) << tall;
            } else if (B::is_plant(above) && ground == B::GRASS) {
                ++plants;
                EXPECT_TRUE(on_grid && !WorldData::is_desert(x, z)) << x << ", " << z;
            }
        }
    // Without these lower limits the checks in the loop would also pass on a world where nothing
    // grew.
    EXPECT_GT(trees, 20);
    EXPECT_GT(plants, 50);
    EXPECT_GT(cacti, 5);
    // Every kind of tree and flower turns up somewhere.
    std::vector<int> counts = count_ids(w);
    for (int id : {B::LEAVES, B::CHERRY_LEAVES, B::BIRCH_LEAVES, B::FLOWER_Y, B::TALLGRASS})
        EXPECT_GT(counts[id], 0) << "id " << id;
}

TEST(OverworldGenerate, NorthernRidgeRisesAndWearsSnow) {
    const WorldData& w = default_world();
    int snowy = 0;
    for (int z = 0; z < 18; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            if (x >= 68 && x <= 88) continue;
            if (!untouched_by_buildings(x, z)) continue;  // the trial chamber's floor
            // The least the ridge can add, with the noise part taken as 0. At z 17 it is
            // lround(0.55) = 1, so the ground must reach 16; at z 0 it is 10, so 25.
            int ridge_floor = static_cast<int>(std::lround((18 - z) * 0.55));
            int h = ground_y(w, x, z);
            EXPECT_GE(h, std::min(26, 15 + ridge_floor)) << x << ", " << z;
            if (h >= 21) {
                EXPECT_EQ(w.get_block(x, h, z), B::SNOW_BLOCK);
                ++snowy;
            }
        }
    EXPECT_GT(snowy, 100);
}

TEST(OverworldGenerate, LowGroundHasSandyTopsAndWaterUpToSeaLevel) {
    // Seeds whose hills sink to 11 or lower somewhere in the untouched strips. The noise's
    // lowest values keep the ground at 10 or above, so these columns show sandy shores and the
    // water layer check covers what would flood below the sea.
    int low_columns = 0;
    for (int seed : {3, 42, 1234}) {
        WorldData w;
        w.generate(seed);
        for (int z = 0; z < WorldData::W; ++z)
            for (int x = 0; x < WorldData::W; ++x) {
                // The height comes from the noise and not from the grid, so a column the generator
                // made too high is still picked and then fails.
                if (!untouched_by_buildings(x, z) || natural_height(seed, x, z) > 11) continue;
                ++low_columns;
                expect_natural_column(w, seed, x, z);
            }
    }
    EXPECT_GT(low_columns, 50);
}

TEST(OverworldGenerate, UntouchedColumnsKeepTheirNaturalTerrain) {
    const WorldData& w = default_world();
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x)
            if (untouched_by_buildings(x, z)) expect_natural_column(w, SEED, x, z);
}

TEST(OverworldGenerate, SpawnSquareCornersKeepNaturalTerrain) {
    const Rect OTHER_BUILDS[] = {
        {31, 44, 47, 49},  // west path
        {46, 51, 52, 63},  // south path
        {52, 67, 46, 50},  // east path
        {28, 40, 36, 48},  // pond
    };
    const WorldData& w = default_world();
    int corners = 0, off_level = 0;
    for (int z = 38; z <= 58; ++z)
        for (int x = 38; x <= 58; ++x) {
            // The square spans 21 by 21 columns, but only a disc of radius 10 is built over. (55,
            // 55) is 9.9 from the centre and skipped, while (56, 56) is 11.3 away and must still
            // be natural.
            if (std::hypot(x - 48, z - 48) <= 10.0) continue;
            auto builds_here = [&](const Rect& r) { return r.contains(x, z); };
            if (std::any_of(std::begin(OTHER_BUILDS), std::end(OTHER_BUILDS), builds_here))
                continue;
            ++corners;
            expect_natural_column(w, SEED, x, z);
            if (ground_y(w, x, z) != 14) ++off_level;
        }
    EXPECT_GT(corners, 80);
    // At least one corner column must lie off level 14, the height of the paved square. Otherwise
    // corners that had been wrongly levelled might look just like natural ones.
    EXPECT_GT(off_level, 0);
}

TEST(OverworldGenerate, DesertIsSandOverSandstone) {
    const WorldData& w = default_world();
    const Rect ROAD_AND_ALTAR = {82, 107, 52, 74};
    for (int z = 64; z <= 110; ++z)
        for (int x = 86; x <= 124; ++x) {
            if (ROAD_AND_ALTAR.contains(x, z)) continue;
            int h = ground_y(w, x, z);
            // The limits are asserted because the layers below are read relative to h. For h = 14,
            // sand is at 14 and 13, sandstone at 12 to 10 and stone at 9.
            ASSERT_GE(h, 14) << x << ", " << z;
            ASSERT_LE(h, 18) << x << ", " << z;
            EXPECT_EQ(w.get_block(x, h, z), B::SAND);
            EXPECT_EQ(w.get_block(x, h - 1, z), B::SAND);
            for (int y = h - 4; y <= h - 2; ++y) EXPECT_EQ(w.get_block(x, y, z), B::SANDSTONE);
            EXPECT_EQ(w.get_block(x, h - 5, z), B::STONE);
        }
    // The rim around it blends sand, paths and grass.
    for (int z = 60; z <= 113; ++z)
        for (int x = 82; x < WorldData::W; ++x) {
            // The loops cover the desert together with its surroundings, so skipping the desert
            // and the road leaves just the rim.
            if (WorldData::is_desert(x, z) || ROAD_AND_ALTAR.contains(x, z)) continue;
            int top = w.get_block(x, ground_y(w, x, z), z);
            EXPECT_TRUE(top == B::SAND || top == B::DIRT_PATH || top == B::GRASS) << x << ", " << z;
        }
}

TEST(OverworldGenerate, SurfaceMapsMatchTheGrid) {
    const WorldData& w = default_world();
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) {
            // A plain search that does not use the maps under test. It stops at y 0 whatever is
            // there, in the same way as the maps, which give an empty column the height 1.
            int y = WorldData::H - 1;
            while (y > 0 && !B::is_solid(w.get_block(x, y, z)) && w.get_block(x, y, z) != B::WATER)
                --y;
            ASSERT_EQ(w.get_surface_y(x, z), y + 1) << x << ", " << z;
            ASSERT_EQ(w.get_surface_type(x, z), w.get_block(x, y, z)) << x << ", " << z;
        }
    EXPECT_EQ(w.get_surface_y(48, 48), 15);
    EXPECT_EQ(w.get_surface_type(71, 38), B::WATER);
    // The school's roof is the surface here, not its plank floor, as the search starts from the
    // sky.
    EXPECT_EQ(w.get_surface_type(48, 80), B::BRICK);
}

TEST(OverworldGenerate, TopDownMapForInspection) {
    // Written where a developer can open it and check the district by eye.
    std::string path = ::testing::TempDir() + "overworld_map.png";
    // The picture is 512 pixels a side, four for each column. Only the writing is checked; what
    // the map shows is left to the eye.
    EXPECT_TRUE(top_down_map(default_world(), 4).write_png(path)) << path;
}

// Saves hold only edits over the generated district, so the home world is frozen: the noise, the
// random generator and every building step must give these exact cells for the fixed seed.
TEST(OverworldGenerate, TheHomeWorldIsFrozen) {
    WorldData w;
    w.generate(WorldData::DEFAULT_SEED);
    // One number stands for the whole grid, so a mismatch says that something changed but not
    // where. The landmark and terrain tests above help to find the place.
    EXPECT_EQ(grid_hash(w), 12781794824935745199ull);
}
