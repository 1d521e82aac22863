#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "game/world/blocks.h"

using json = nlohmann::json;

WorldData::WorldData()
    : blocks(CELL_COUNT, Blocks::AIR), surface_y(W * W, 1), surface_type(W * W, Blocks::AIR) {
    dirty_chunks.fill(true);
}

void WorldData::set_block(int x, int y, int z, int id, bool record) {
    if (!in_bounds(x, y, z)) return;
    int i = idx(x, y, z);
    if (blocks[i] == id) return;
    blocks[i] = static_cast<std::uint8_t>(id);
    // The temple is rebuilt from its own state, so its cells never enter the log.
    if (record && !is_temple_zone(x, z)) edits.set(i, id);
    update_surface_col(x, z);
    mark_chunk_at(x, z);
}

void WorldData::mark_chunk(int cx, int cz) {
    if (cx < 0 || cx >= CHUNKS || cz < 0 || cz >= CHUNKS) return;
    dirty_chunks[cz * CHUNKS + cx] = true;
}

void WorldData::mark_chunk_at(int x, int z) {
    int cx = x / CHUNK, cz = z / CHUNK;
    mark_chunk(cx, cz);
    // A chunk's faces depend on the cells just outside it, so face-sharing neighbours rebuild.
    if (x % CHUNK == 0) mark_chunk(cx - 1, cz);
    if (x % CHUNK == CHUNK - 1) mark_chunk(cx + 1, cz);
    if (z % CHUNK == 0) mark_chunk(cx, cz - 1);
    if (z % CHUNK == CHUNK - 1) mark_chunk(cx, cz + 1);
}

void WorldData::mark_all_dirty() {
    dirty_chunks.fill(true);
}

namespace {

// Which ids count as ground for the surface maps: solid blocks and water. A table, because the
// whole map is rebuilt after every generation and every replay.
const std::array<bool, 256>& surface_ids() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int id = 0; id < 256; ++id) t[id] = Blocks::is_solid(id) || id == Blocks::WATER;
        return t;
    }();
    return table;
}

}  // namespace

void WorldData::update_surface_col(int x, int z) {
    if (x < 0 || x >= W || z < 0 || z >= W) return;
    int col = z * W + x;
    const std::array<bool, 256>& ground = surface_ids();
    for (int y = H - 1; y >= 0; --y) {
        int id = blocks[idx(x, y, z)];
        if (ground[id]) {
            surface_y[col] = y + 1;
            surface_type[col] = id;
            return;
        }
    }
    surface_y[col] = 1;
    surface_type[col] = Blocks::AIR;
}

void WorldData::rebuild_surface() {
    // Layer by layer from the top, so the grid is read in memory order rather than one column
    // (48 cells 16 KB apart) at a time, and eight cells at a time: a word of open air (most of
    // every layer above the ground, and all of an empty realm) or of columns already found is
    // passed over whole.
    const std::array<bool, 256>& ground = surface_ids();
    constexpr std::uint64_t ALL_FOUND = 0x0101010101010101ull;
    static_assert(Blocks::AIR == 0, "a word of air reads as zero");
    std::vector<std::uint8_t> found(W * W, 0);
    int left = W * W;
    for (int y = H - 1; y >= 0 && left > 0; --y) {
        const std::uint8_t* layer = &blocks[static_cast<std::size_t>(y) * W * W];
        for (int word = 0; word < W * W; word += 8) {
            std::uint64_t cells, done;
            std::memcpy(&cells, layer + word, sizeof cells);
            std::memcpy(&done, &found[word], sizeof done);
            if (cells == 0 || done == ALL_FOUND) continue;
            for (int col = word; col < word + 8; ++col) {
                if (found[col] || !ground[layer[col]]) continue;
                found[col] = 1;
                --left;
                surface_y[col] = y + 1;
                surface_type[col] = layer[col];
            }
        }
    }
    for (int col = 0; col < W * W; ++col) {
        if (found[col]) continue;
        surface_y[col] = 1;
        surface_type[col] = Blocks::AIR;
    }
}

int WorldData::get_surface_y(int x, int z) const {
    if (x < 0 || x >= W || z < 0 || z >= W) return SEA + 1;
    return surface_y[z * W + x];
}

int WorldData::get_surface_type(int x, int z) const {
    if (x < 0 || x >= W || z < 0 || z >= W) return Blocks::WATER;
    return surface_type[z * W + x];
}

bool WorldData::door_blocks_at(int x, int y, int z) const {
    return std::any_of(doors.begin(), doors.end(), [&](const DoorRecord& d) {
        return !d.open && d.x == x && d.z == z && (y == d.y || y == d.y + 1);
    });
}

bool WorldData::has_torch_at(int x, int y, int z) const {
    return std::any_of(torches.begin(), torches.end(),
                       [&](const TorchRecord& t) { return t.x == x && t.y == y && t.z == z; });
}

bool WorldData::is_desert(int x, int z) {
    return x >= DESERT_X1 - 2 && x <= DESERT_X2 + 2 && z >= DESERT_Z1 - 2 && z <= DESERT_Z2 + 2;
}

bool WorldData::is_temple_zone(int x, int z) {
    return x >= 93 && x <= 115 && z >= 74 && z <= 97;
}

bool WorldData::is_safe_zone(float x, float z) {
    auto within = [&](float x1, float x2, float z1, float z2) {
        return x >= x1 && x <= x2 && z >= z1 && z <= z2;
    };
    float dx = x - SPAWN_X, dz = z - SPAWN_Z;
    return std::sqrt(dx * dx + dz * dz) < 9.0f ||
           within(SCHOOL_X1 - 2, SCHOOL_X2 + 2, SCHOOL_Z1 - 2, SCHOOL_Z2 + 2) ||
           within(PLAZA_X1 - 2, PLAZA_X2 + 2, PLAZA_Z1 - 2, PLAZA_Z2 + 2) ||
           within(6, 26, 90, 110) ||  // the home house and its garden
           within(64, 82, 90, 110);   // the kindergarten
}

void WorldData::clear() {
    std::fill(blocks.begin(), blocks.end(), Blocks::AIR);
    edits.clear();
    doors.clear();
    torches.clear();
    beds.clear();
    chests.clear();
}

void WorldData::fill_col(int x, int z, int top_y, int top_id, int sub_id) {
    if (x < 0 || x >= W || z < 0 || z >= W) return;
    std::uint8_t* cell = &blocks[idx(x, 0, z)];
    for (int y = 0; y < H; ++y, cell += W * W) {
        int id = Blocks::AIR;
        if (y == 0 || y < top_y - 3) {
            id = Blocks::STONE;
        } else if (y < top_y) {
            id = sub_id;
        } else if (y == top_y) {
            id = top_id;
        }
        *cell = static_cast<std::uint8_t>(id);
    }
}

namespace {

// A cell index written as decimal digits, or −1 when the text is anything else or too large.
int parse_cell_index(std::string_view key) {
    if (key.empty() || key.size() > 7) return -1;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value < WorldData::CELL_COUNT ? value : -1;
}

int coord(const json& rec, const char* key, int fallback) {
    return json_read::int_at(rec, key, -1000000, 1000000, fallback);
}

// Appends the records of a saved list that fit: inside the grid, no more per cell than placing
// allows (counting what the generator already put there) and no more than MAX_RECORDS in all.
// One pass with a count per cell, so a list of any length costs what it holds.
template <typename Record, typename Make>
void add_saved_records(const json& data, const char* key, std::vector<Record>& records,
                       int per_cell, Make make) {
    auto list = data.find(key);
    if (list == data.end() || !list->is_array()) return;
    std::unordered_map<int, int> in_cell;
    for (const Record& r : records) ++in_cell[WorldData::idx(r.x, r.y, r.z)];
    for (const json& element : *list) {
        if (records.size() >= static_cast<std::size_t>(WorldData::MAX_RECORDS)) return;
        if (!element.is_object()) continue;
        Record r = make(element);
        if (!WorldData::in_bounds(r.x, r.y, r.z)) continue;
        int& count = in_cell[WorldData::idx(r.x, r.y, r.z)];
        if (count >= per_cell) continue;
        ++count;
        records.push_back(r);
    }
}

}  // namespace

bool WorldData::read_saved_edit(std::string_view key, const json& value,
                                std::pair<int, int>& edit) {
    int i = parse_cell_index(key);
    int id = json_read::whole_in_range(value, 0, Blocks::GRID_BLOCK_COUNT - 1, -1);
    if (i < 0 || id < 0) return false;
    edit = {i, id};
    return true;
}

SavedEdits WorldData::read_saved_edits(const json& saved) {
    SavedEdits out;
    if (!saved.is_object()) return out;
    std::pair<int, int> edit;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (read_saved_edit(it.key(), it.value(), edit)) out.push_back(edit);
    }
    return out;
}

int WorldData::replay_edits(const SavedEdits& saved, bool skip_temple_zone) {
    // The last entry of a cell wins; the flat log takes each entry in one step, so a log of
    // millions of repeated entries stays one pass.
    int applied = 0;
    for (auto [i, id] : saved) {
        if (i < 0 || i >= CELL_COUNT) continue;
        int x = i % W, z = (i % (W * W)) / W;
        if (skip_temple_zone && is_temple_zone(x, z)) continue;
        blocks[i] = static_cast<std::uint8_t>(id);
        edits.set(i, id);
        ++applied;
    }
    return applied;
}

void WorldData::apply_saved_data(const json& data) {
    if (!data.is_object()) return;
    auto it = data.find("edits");
    apply_saved_data(data, it != data.end() ? read_saved_edits(*it) : SavedEdits{});
}

void WorldData::apply_saved_data(const json& data, const SavedEdits& saved_edits) {
    if (!data.is_object()) return;
    replay_edits(saved_edits, true);
    add_saved_records(data, "torches", torches, MAX_TORCHES_PER_CELL, [](const json& t) {
        return TorchRecord{coord(t, "x", -1), coord(t, "y", -1), coord(t, "z", -1), false};
    });
    add_saved_records(data, "doors", doors, MAX_DOORS_PER_CELL, [](const json& d) {
        return DoorRecord{coord(d, "x", 0), coord(d, "y", 14), coord(d, "z", 0),
                          json_read::flag_at(d, "open", false), coord(d, "dir", 0) == 1 ? 1 : 0};
    });
    add_saved_records(data, "beds", beds, MAX_BEDS_PER_CELL, [](const json& b) {
        return BedRecord{coord(b, "x", 0), coord(b, "y", 14), coord(b, "z", 0), false};
    });
    rebuild_surface();
    mark_all_dirty();
}
