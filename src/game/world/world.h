#pragma once
// game/world/: the ground truth of every realm. The block and item registry (blocks.h), the grid
// of one realm with its edit log and its door, torch, bed and chest records (this file), the
// overworld's generator (world_generate.cpp) and, as realms arrive, one generator per realm and
// the portal frames. Nothing here knows how the world is drawn, heard or saved.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/world/edit_log.h"

struct DoorRecord {
    int x = 0, y = 0, z = 0;  // y is the lower of the two cells the door fills
    bool open = false;
    int dir = 0;  // 0 when the placer faced more along z than along x, else 1
};

struct TorchRecord {
    int x = 0, y = 0, z = 0;
    bool builtin = false;  // placed by generation: recreated on load, never saved
};

struct BedRecord {
    int x = 0, y = 0, z = 0;
    bool builtin = false;
};

struct ChestRecord {
    int x = 0, y = 0, z = 0;
    bool opened = false;
    int index = -1;      // desert temple 0–3, nether fortress 100 and 101
    std::string reward;  // ancient city and end chests
    int ancient_idx = -1;
    bool end_chest = false;
};

// Saved edits that passed the replay rule: (cell index, block id), in file order.
using SavedEdits = std::vector<std::pair<int, int>>;

// The voxel grid of one realm, with its edit log, surface maps, dirty chunk flags and the
// door, torch, bed and chest records. Also carries the home district's fixed geography.
class WorldData {
  public:
    static constexpr int W = 128;
    static constexpr int H = 48;
    static constexpr int SEA = 10;
    static constexpr int CHUNK = 16;
    static constexpr int CHUNKS = 8;
    static constexpr int CELL_COUNT = W * H * W;  // 786 432
    static_assert(CELL_COUNT == EditLog::CELLS);
    static constexpr int SPAWN_X = 48, SPAWN_Z = 48;
    static constexpr int SCHOOL_X1 = 34, SCHOOL_X2 = 62, SCHOOL_Z1 = 64, SCHOOL_Z2 = 88;
    static constexpr int PLAZA_X1 = 68, PLAZA_X2 = 88, PLAZA_Z1 = 36, PLAZA_Z2 = 54;
    static constexpr int CAMP_X1 = 72, CAMP_X2 = 84, CAMP_Z1 = 20, CAMP_Z2 = 32;
    static constexpr int DESERT_X1 = 88, DESERT_X2 = 122, DESERT_Z1 = 66, DESERT_Z2 = 108;
    static constexpr int DEFAULT_SEED = 20261020;
    // What one realm holds of each kind of record (doors, torches, beds) and what one cell holds:
    // placing refuses more and a save file's extra records are dropped on load, so no file can
    // make a load or a frame slow.
    static constexpr int MAX_RECORDS = 4096;
    static constexpr int MAX_DOORS_PER_CELL = 2;  // two doors in one cell still work
    static constexpr int MAX_TORCHES_PER_CELL = 1;
    static constexpr int MAX_BEDS_PER_CELL = 1;

    WorldData();

    std::vector<std::uint8_t> blocks;  // W × H × W, index (y × 128 + z) × 128 + x
    std::vector<int> surface_y;        // W × W, index z × 128 + x
    std::vector<int> surface_type;
    std::array<bool, CHUNKS * CHUNKS> dirty_chunks{};  // index cz × 8 + cx
    int seed_val = DEFAULT_SEED;
    int school_base = 14, plaza_base = 14, town_base = 14;
    int pond_cx = 34, pond_cz = 42;
    // The edit log: cell index → id last written by a recording set_block. It only grows, so a
    // cell restored to its generated block keeps its entry.
    EditLog edits;
    std::vector<DoorRecord> doors;
    std::vector<TorchRecord> torches;
    std::vector<BedRecord> beds;
    std::vector<ChestRecord> chests;

    static bool in_bounds(int x, int y, int z) {
        return x >= 0 && x < W && y >= 0 && y < H && z >= 0 && z < W;
    }
    static int idx(int x, int y, int z) { return (y * W + z) * W + x; }
    // The cell along one axis that a coordinate lies in. Far and non-finite coordinates are
    // pulled in to ±FAR_CELL first, where only air lies, so the conversion to int is defined
    // whatever a position holds.
    static constexpr int FAR_CELL = 1 << 20;
    static int cell_of(float v) {
        constexpr auto far = static_cast<float>(FAR_CELL);
        if (!(v > -far)) return -FAR_CELL;  // also NaN
        if (v >= far) return FAR_CELL;
        return static_cast<int>(std::floor(v));
    }

    int get_block(int x, int y, int z) const {
        return in_bounds(x, y, z) ? blocks[idx(x, y, z)] : 0;
    }
    void set_raw(int x, int y, int z, int id) {
        if (in_bounds(x, y, z)) blocks[idx(x, y, z)] = static_cast<std::uint8_t>(id);
    }
    void set_block(int x, int y, int z, int id, bool record = true);

    void mark_chunk(int cx, int cz);
    void mark_chunk_at(int x, int z);
    void mark_all_dirty();
    void update_surface_col(int x, int z);
    void rebuild_surface();
    int get_surface_y(int x, int z) const;
    int get_surface_type(int x, int z) const;

    bool door_blocks_at(int x, int y, int z) const;
    bool has_torch_at(int x, int y, int z) const;

    static bool is_desert(int x, int z);
    static bool is_temple_zone(int x, int z);
    static bool is_safe_zone(float x, float z);

    // Clears the grid to air and empties the log and every record list.
    void clear();
    void fill_col(int x, int z, int top_y, int top_id, int sub_id);
    // Builds the overworld from the seed (world_generate.cpp).
    void generate(int s);
    // Replays a loaded overworld save record over freshly generated terrain: its "edits" record,
    // or `edits` when the loader has already read them, then torches, doors and beds (records
    // outside the grid or beyond what a cell or the realm holds are dropped).
    void apply_saved_data(const nlohmann::json& data);
    void apply_saved_data(const nlohmann::json& data, const SavedEdits& edits);
    // The one replay rule for every realm: the key is a decimal cell index inside the grid and
    // the value a whole block id 0–71; anything else is dropped.
    static bool read_saved_edit(std::string_view key, const nlohmann::json& value,
                                std::pair<int, int>& edit);
    static SavedEdits read_saved_edits(const nlohmann::json& edits);
    // Replays one realm's saved edits. Returns the entries applied.
    int replay_edits(const SavedEdits& edits, bool skip_temple_zone);
    int replay_edits(const nlohmann::json& edits, bool skip_temple_zone) {
        return replay_edits(read_saved_edits(edits), skip_temple_zone);
    }

  private:
    void _generate_terrain(int s);
    void _generate_spawn_square();
    void _generate_pond();
    void _generate_school();
    void _generate_plaza();
    void _generate_camp();
    void _build_apartment(int x1, int z1, int w, int d, int floors, int b, int wall, int roof);
    void _generate_town();
    void _generate_village_paths();
    void _generate_desert_road();
    void _build_other_structures();
    void _generate_flora(int s);
};
