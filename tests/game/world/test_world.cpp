/*
 * Exercises WorldData on small hand-made grids, without generating a world. The fixture tests
 * write blocks and then compare the three things a write may touch: the edit log, the dirty chunk
 * flags and the surface maps. The later tests cover the zone predicates, doors and column filling,
 * then feed apply_saved_data and replay_edits good and malformed records to see what survives. The
 * grid is 128 by 48 by 128 cells, and coordinates beyond it must be harmless throughout.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/rng.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

// Gives the dirty chunks in ascending order, so a hand-written expectation has to be sorted before
// it is compared. The 64 flags are 8 by 8 chunks of 16 columns a side.
std::vector<int> dirty_list(const WorldData& w) {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i)
        if (w.dirty_chunks[i]) out.push_back(i);
    return out;
}

struct CleanWorld : ::testing::Test {
    // All flags are lowered first, so a flag seen later was raised by the test's own writes.
    CleanWorld() { w.dirty_chunks.fill(false); }
    WorldData w;
};

}  // namespace

TEST_F(CleanWorld, OutOfBoundsReadsAirAndWritesNothing) {
    EXPECT_EQ(w.get_block(-1, 5, 5), B::AIR);
    EXPECT_EQ(w.get_block(5, 48, 5), B::AIR);
    EXPECT_EQ(w.get_block(5, -1, 5), B::AIR);
    w.set_block(128, 5, 5, B::STONE);
    w.set_block(5, -1, 5, B::STONE);
    EXPECT_TRUE(w.edits.empty());
    EXPECT_TRUE(dirty_list(w).empty());
    // Outside the grid the surface maps answer as water with its surface at 11, rather than
    // failing or reading another column.
    EXPECT_EQ(w.get_surface_y(-3, 0), 11);
    EXPECT_EQ(w.get_surface_type(0, 200), B::WATER);
}

TEST_F(CleanWorld, EditLogOnlyGrows) {
    // A raw write neither logs an edit nor marks a chunk, so it can stand in for generated
    // terrain.
    w.set_raw(3, 4, 5, B::STONE);
    w.set_block(3, 4, 5, B::STONE);  // same id: nothing happens
    EXPECT_TRUE(w.edits.empty());
    EXPECT_TRUE(dirty_list(w).empty());
    w.set_block(3, 4, 5, B::AIR);
    int i = WorldData::idx(3, 4, 5);
    ASSERT_EQ(w.edits.count(i), 1u);
    EXPECT_EQ(w.edits[i], B::AIR);
    w.set_block(3, 4, 5, B::STONE);  // restoring keeps the entry
    EXPECT_EQ(w.edits[i], B::STONE);
    w.set_block(3, 5, 5, B::DIRT, false);  // recording off
    EXPECT_EQ(w.edits.count(WorldData::idx(3, 5, 5)), 0u);
}

TEST_F(CleanWorld, TempleZoneIsNeverLogged) {
    // The write still reaches the grid and the surface map, which becomes 21, one above the block.
    // Just the log entry is left out.
    w.set_block(100, 20, 80, B::GOLD);
    EXPECT_EQ(w.get_block(100, 20, 80), B::GOLD);
    EXPECT_EQ(w.get_surface_y(100, 80), 21);
    EXPECT_TRUE(w.edits.empty());
}

TEST_F(CleanWorld, EditsMarkFaceNeighbourChunks) {
    // Chunks are numbered cz * 8 + cx. Cell (16, 40) is in cx 1, cz 2, so chunk 17; as it lies on
    // the west edge of that chunk, 16 is marked too. Cell (16, 16) marks its own chunk 9, then 8
    // to the west and 1 to the north.
    struct Case {
        int x, z;
        std::vector<int> chunks;
    } cases[] = {
        {16, 40, {16, 17}},  // cx 1 and its west neighbour 0, row cz 2
        {15, 40, {16, 17}},  {17, 40, {17}}, {0, 40, {16}},  // the world edge has no neighbour
        {16, 16, {9, 8, 1}},  // a corner marks three columns, no diagonal
        {127, 127, {63}},
    };
    for (const Case& c : cases) {
        w.dirty_chunks.fill(false);
        w.set_block(c.x, 30, c.z, B::GLASS);
        std::vector<int> expected = c.chunks;
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(dirty_list(w), expected) << c.x << "," << c.z;
    }
}

TEST_F(CleanWorld, SurfaceRules) {
    for (int y = 0; y <= 5; ++y) w.set_raw(2, y, 2, B::STONE);
    for (int y = 6; y <= 9; ++y) w.set_raw(2, y, 2, B::WATER);
    for (int y = 0; y <= 5; ++y) w.set_raw(3, y, 3, B::STONE);
    w.set_raw(3, 6, 3, B::LAVA);
    w.set_raw(3, 7, 3, B::FLOWER_R);
    w.set_raw(4, 8, 4, B::GLASS);
    w.rebuild_surface();
    EXPECT_EQ(w.get_surface_type(2, 2), B::WATER);
    // The surface height is one above the block found: the water ends at y 9, so 10.
    EXPECT_EQ(w.get_surface_y(2, 2), 10);
    EXPECT_EQ(w.get_surface_type(3, 3), B::STONE);  // lava and plants are passed through
    EXPECT_EQ(w.get_surface_y(3, 3), 6);
    EXPECT_EQ(w.get_surface_type(4, 4), B::GLASS);
    // A column with nothing in it ends its search at y 0, which gives height 1 and type air.
    EXPECT_EQ(w.get_surface_y(9, 9), 1);
    EXPECT_EQ(w.get_surface_type(9, 9), B::AIR);
}

// The whole-grid rebuild, which passes over words of air and of columns already found, agrees
// with the one-column scan everywhere: sparse towers, plants over gaps, columns next to a word
// boundary, an empty grid.
TEST_F(CleanWorld, SurfaceRebuildAgreesWithTheColumnScan) {
    auto expect_agreement = [&](const char* what) {
        // The rebuilt maps are copied first, because update_surface_col overwrites the maps in
        // place. Comparing afterwards sets the rebuild against the column scan.
        std::vector<int> ys(w.surface_y), types(w.surface_type);
        for (int z = 0; z < WorldData::W; ++z)
            for (int x = 0; x < WorldData::W; ++x) w.update_surface_col(x, z);
        EXPECT_EQ(ys, w.surface_y) << what;
        EXPECT_EQ(types, w.surface_type) << what;
    };
    w.rebuild_surface();
    expect_agreement("empty");
    Rng rng(5);
    const int ids[] = {B::STONE, B::WATER, B::LAVA, B::FLOWER_R, B::GLASS, B::LEAVES, 80};
    // At most 4000 of the 16384 columns receive a block here, so the rebuild meets both filled
    // columns and long runs of empty ones.
    for (int i = 0; i < 4000; ++i)
        w.set_raw(rng.randi_range(0, 127), rng.randi_range(0, 47), rng.randi_range(0, 127),
                  ids[rng.randi_range(0, 6)]);
    for (int x = 6; x <= 9; ++x) w.set_raw(x, 30, 0, B::STONE);  // across the first word's end
    w.rebuild_surface();
    expect_agreement("scattered");
}

TEST(WorldZones, Predicates) {
    EXPECT_TRUE(WorldData::is_desert(86, 64));
    EXPECT_FALSE(WorldData::is_desert(85, 64));
    EXPECT_TRUE(WorldData::is_temple_zone(93, 97));
    EXPECT_FALSE(WorldData::is_temple_zone(116, 80));
    // The border nine cells east of (48, 48) is exclusive: 8.9 is inside, 9.0 is not. The garden's
    // border below is inclusive.
    EXPECT_TRUE(WorldData::is_safe_zone(48 + 8.9f, 48));
    EXPECT_FALSE(WorldData::is_safe_zone(48 + 9.0f, 48));
    EXPECT_TRUE(WorldData::is_safe_zone(32, 62));   // the school grown by 2
    EXPECT_TRUE(WorldData::is_safe_zone(26, 110));  // home garden, inclusive
    EXPECT_FALSE(WorldData::is_safe_zone(27, 100));
    EXPECT_TRUE(WorldData::is_safe_zone(80, 100));  // kindergarten
}

TEST(WorldDoors, ClosedDoorsBlockTwoCells) {
    WorldData w;
    w.doors.push_back({10, 14, 10, false, 0});
    EXPECT_TRUE(w.door_blocks_at(10, 14, 10));
    EXPECT_TRUE(w.door_blocks_at(10, 15, 10));
    EXPECT_FALSE(w.door_blocks_at(10, 16, 10));
    w.doors[0].open = true;
    EXPECT_FALSE(w.door_blocks_at(10, 14, 10));
}

TEST(WorldFillCol, StoneBaseThreeSubLayersTopAndAirAbove) {
    WorldData w;
    w.set_raw(5, 30, 5, B::GOLD);
    // With the top at 14, the sub layer takes y 11 to 13 and stone takes 0 to 10. Everything above
    // is cleared, which is why a gold block was put at y 30 beforehand.
    w.fill_col(5, 5, 14, B::GRASS, B::DIRT);
    EXPECT_EQ(w.get_block(5, 0, 5), B::STONE);
    EXPECT_EQ(w.get_block(5, 10, 5), B::STONE);
    for (int y = 11; y <= 13; ++y) EXPECT_EQ(w.get_block(5, y, 5), B::DIRT);
    EXPECT_EQ(w.get_block(5, 14, 5), B::GRASS);
    EXPECT_EQ(w.get_block(5, 30, 5), B::AIR);
    w.fill_col(-1, 5, 14, B::GRASS, B::DIRT);  // outside: ignored
}

TEST(WorldSavedData, ReplayDropsEverythingThatIsNotACellAndABlock) {
    WorldData w;
    // The library reads a braced list of pairs that each begin with a string as an object, so the
    // lists meant as arrays are spelled json::array.
    json data = {
        {"edits",
         {{"100", 3},
          {"786431", 5},
          {"786432", 3},
          {"99", 72},
          {"98", 99},
          {"97", -1},
          {"96", 2.5},
          {"95", "3"},
          {"-5", 3},
          {"0x10", 3},
          {"1e3", 3},
          {" 12", 3},
          {"", 3},
          {"94", 1e300},
          {std::to_string(WorldData::idx(100, 20, 80)), 3},
          {"93", 100}}},
        {"torches", json::array({{{"x", 1}, {"y", 2}, {"z", 3}},
                                 {{"x", 1}, {"y", 2}, {"z", 3}},
                                 {{"x", 500}, {"y", 2}, {"z", 3}},
                                 7,
                                 {{"y", 2}}})},
        {"doors", json::array({{{"x", 4}, {"open", true}}, "nope"})},
        {"beds", json::array({json::object()})},
    };
    w.apply_saved_data(data);
    // Just keys 100 and 786431 survive. The grid has 128 * 128 * 48 = 786432 cells, so 786431 is
    // the last index and 786432 is one too many. Keys must be plain decimal digits and values
    // whole numbers that are accepted block ids.
    EXPECT_EQ(w.edits.size(), 2u);
    EXPECT_EQ(w.get_block(100, 0, 0), B::STONE);
    EXPECT_EQ(w.blocks[786431], B::LOG);
    EXPECT_EQ(w.get_block(100, 20, 80), B::AIR);  // the temple zone is rebuilt, never replayed
    ASSERT_EQ(w.torches.size(), 1u);              // duplicates and bad cells dropped
    EXPECT_FALSE(w.torches[0].builtin);
    ASSERT_EQ(w.doors.size(), 1u);
    EXPECT_EQ(w.doors[0].x, 4);
    // A door or bed without a height gets y 14, while a torch entry without x is dropped.
    EXPECT_EQ(w.doors[0].y, 14);
    EXPECT_TRUE(w.doors[0].open);
    ASSERT_EQ(w.beds.size(), 1u);
    EXPECT_EQ(w.beds[0].y, 14);
    EXPECT_EQ(w.get_surface_y(100, 0), 1);
    EXPECT_EQ(w.get_surface_type(127, 127), B::LOG);
}

TEST(WorldSavedData, RecordsBeyondWhatACellOrTheRealmHoldsAreDropped) {
    WorldData w;
    w.torches = {{1, 15, 1, true}};  // generated: its cell is taken
    json doors = json::array(), torches = json::array(), beds = json::array();
    for (int i = 0; i < 3; ++i) {
        // Three doors share one cell and alternate in direction, so the third repeats the first.
        doors.push_back({{"x", 2}, {"y", 15}, {"z", 2}, {"dir", i % 2}});
        beds.push_back({{"x", 3}, {"y", 15}, {"z", 3}});
    }
    doors.push_back({{"x", 2}, {"y", 15}, {"z", -1}});  // outside the grid
    torches.push_back({{"x", 1}, {"y", 15}, {"z", 1}});
    w.apply_saved_data({{"doors", doors}, {"torches", torches}, {"beds", beds}});
    EXPECT_EQ(w.doors.size(), static_cast<std::size_t>(WorldData::MAX_DOORS_PER_CELL));
    EXPECT_EQ(w.beds.size(), 1u);
    EXPECT_EQ(w.torches.size(), 1u);
    // One torch in each of far more cells than a realm keeps: the first MAX_RECORDS stay.
    WorldData many;
    json lots = json::array();
    // Each i gets a cell of its own: x runs fastest, then z, and after 16384 torches the next
    // layer up begins. No torch is therefore dropped as a duplicate, and the record limit alone
    // decides.
    for (int i = 0; i < WorldData::MAX_RECORDS + 500; ++i)
        lots.push_back({{"x", i % 128}, {"y", 20 + i / 16384}, {"z", (i / 128) % 128}});
    many.apply_saved_data({{"torches", lots}});
    ASSERT_EQ(many.torches.size(), static_cast<std::size_t>(WorldData::MAX_RECORDS));
    // The last 500 torches are the ones dropped. Had the first 500 gone instead, the final x would
    // differ, since 500 is no multiple of 128.
    EXPECT_EQ(many.torches.back().x, (WorldData::MAX_RECORDS - 1) % 128);
}

TEST(WorldSavedData, TheLastOfManyEntriesForACellWins) {
    WorldData w;
    SavedEdits saved;
    for (int round = 0; round < 3; ++round)
        for (int i : {7, 786431, 5}) saved.push_back({i, round == 2 ? B::GOLD : B::STONE});
    // The return value counts the entries applied, 3 rounds of 3 cells, although the log ends up
    // with one entry per cell.
    EXPECT_EQ(w.replay_edits(saved, false), 9);
    EXPECT_EQ(w.edits, (EditLog{{5, B::GOLD}, {7, B::GOLD}, {786431, B::GOLD}}));
    EXPECT_EQ(w.blocks[786431], B::GOLD);
}

TEST(WorldSavedData, WrongShapesAreIgnored) {
    WorldData w;
    w.apply_saved_data(json::array({1, 2}));
    w.apply_saved_data({{"edits", json::array({1})}, {"torches", json::object()}});
    EXPECT_TRUE(w.edits.empty());
    EXPECT_TRUE(w.torches.empty());
}

TEST(WorldCells, ACoordinateFindsItsCellHoweverFarOrBrokenItIs) {
    // Converting a float that does not fit an int is undefined in C++, so huge, infinite and NaN
    // coordinates need a fixed answer. Ordinary ones round down and not towards zero: -0.5 is in
    // cell -1.
    const float nan = std::nanf("");
    struct Case {
        float coordinate;
        int cell;
    } cases[] = {
        {3.7f, 3},
        {-0.5f, -1},
        {127.999f, 127},
        {1e30f, WorldData::FAR_CELL},
        {-1e30f, -WorldData::FAR_CELL},
        {INFINITY, WorldData::FAR_CELL},
        {nan, -WorldData::FAR_CELL},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldData::cell_of(c.coordinate), c.cell) << c.coordinate;
    // FAR_CELL must lie outside the grid, so that such a coordinate reads as air.
    EXPECT_EQ(WorldData().get_block(WorldData::FAR_CELL, 0, 0), Blocks::AIR);
}
