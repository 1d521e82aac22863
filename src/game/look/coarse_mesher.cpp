#include "game/look/coarse_mesher.h"

#include <algorithm>
#include <cstring>

#include "game/world/blocks.h"
#include "game/world/world.h"

namespace {

constexpr int C = WorldData::CHUNK, G = CoarseMesher::GROUP;
constexpr int GROUP_CELLS = G * G * G;
static_assert(C % G == 0 && WorldData::H % G == 0, "groups tile a column exactly");

// Which cell values are whole cubes, the only blocks a coarse cube is filled with.
const std::array<bool, 256> CUBES = [] {
    std::array<bool, 256> cubes{};
    for (int id = 1; id < Blocks::GRID_BLOCK_COUNT; ++id)
        cubes[id] = Blocks::get_def(id).shape == BlockShape::CUBE;
    return cubes;
}();

// The block that fills a group of cells, given upper layer first: the cube block most of them
// hold when enough hold a cube, else air (the group is kept as it is). A tie goes to the block
// met first, so a group with grass over dirt shows its grass.
int filling(const std::array<std::uint8_t, GROUP_CELLS>& cells) {
    int best = Blocks::AIR, best_count = 0, cubes = 0;
    for (int i = 0; i < GROUP_CELLS; ++i) {
        if (!CUBES[cells[i]]) continue;
        ++cubes;
        const auto count = static_cast<int>(std::count(cells.begin(), cells.end(), cells[i]));
        if (count > best_count) {
            best = cells[i];
            best_count = count;
        }
    }
    return cubes >= CoarseMesher::FILLED_FROM ? best : Blocks::AIR;
}

// Writes the coarse copy of one column of `fine` into the same cells of `grid`: a group that
// enough cubes fill becomes one cube, any other keeps its cells, so a rail, a lone block or a
// flower far off still shows. A group whose cells all hold one block, as most of the ground and
// the sky do, is copied as it is without counting.
void copy_coarse(const WorldData& fine, WorldData& grid, int cx, int cz) {
    const int x0 = cx * C, z0 = cz * C;
    std::array<std::uint8_t, GROUP_CELLS> cells{};
    std::array<int, GROUP_CELLS> at{};
    for (int y = 0; y < WorldData::H; y += G) {
        for (int z = z0; z < z0 + C; z += G) {
            for (int x = x0; x < x0 + C; x += G) {
                int n = 0;
                for (int dy = G - 1; dy >= 0; --dy)
                    for (int dz = 0; dz < G; ++dz)
                        for (int dx = 0; dx < G; ++dx, ++n) {
                            at[n] = WorldData::idx(x + dx, y + dy, z + dz);
                            cells[n] = fine.blocks[at[n]];
                        }
                if (std::all_of(cells.begin(), cells.end(),
                                [&](auto c) { return c == cells[0]; })) {
                    for (int i = 0; i < GROUP_CELLS; ++i) grid.blocks[at[i]] = cells[i];
                    continue;
                }
                const int fill = filling(cells);
                for (int i = 0; i < GROUP_CELLS; ++i)
                    grid.blocks[at[i]] =
                        fill != Blocks::AIR ? static_cast<std::uint8_t>(fill) : cells[i];
            }
        }
    }
}

// Empties one column of `grid` again.
void clear_column(WorldData& grid, int cx, int cz) {
    for (int y = 0; y < WorldData::H; ++y)
        for (int z = cz * C; z < cz * C + C; ++z)
            std::memset(&grid.blocks[WorldData::idx(cx * C, y, z)], Blocks::AIR, C);
}

}  // namespace

CoarseMesher::CoarseMesher(ChunkMesher& fine) : _fine(fine) {}

CoarseMesher::~CoarseMesher() {
    for (int i = 0; i < ChunkMesher::COLUMNS; ++i) _link(i, false);
}

void CoarseMesher::set_wanted(bool wanted) {
    _wanted = wanted;
    if (!wanted)
        for (int i = 0; i < ChunkMesher::COLUMNS; ++i) _link(i, false);
}

int CoarseMesher::update(int max_per_frame) {
    int built = 0;
    if (_wanted && _fine.world) {
        for (int i = 0; i < ChunkMesher::COLUMNS && built < max_per_frame; ++i) {
            // A column waiting for its fine meshes waits for its stand-in too, so the two show
            // the same cells.
            if (_in_step(i) || _fine.world->dirty_chunks[i]) continue;
            _build(i);
            ++built;
        }
    }
    for (int i = 0; i < ChunkMesher::COLUMNS; ++i) _link(i, _wanted && _in_step(i));
    return built;
}

CoarseMesher::Revisions CoarseMesher::_fine_revisions(int column) const {
    const auto i = static_cast<std::size_t>(column);
    return {_fine.opaque_nodes[i].revision, _fine.plant_nodes[i].revision,
            _fine.trans_nodes[i].revision};
}

// Every fine rebuild of a column that holds anything replaces one of its meshes, which changes
// that holder's revision.
bool CoarseMesher::_in_step(int column) const {
    const auto i = static_cast<std::size_t>(column);
    return _built[i] && _built_from[i] == _fine_revisions(column);
}

void CoarseMesher::_build(int column) {
    if (!_grid) {
        _grid = std::make_unique<WorldData>();
        _mesher = std::make_unique<ChunkMesher>();
        _mesher->setup(_grid.get(), _fine.atlas);
        _grid->dirty_chunks.fill(false);
    }
    const int cx = column % WorldData::CHUNKS, cz = column / WorldData::CHUNKS;
    copy_coarse(*_fine.world, *_grid, cx, cz);
    _grid->dirty_chunks[static_cast<std::size_t>(column)] = true;
    _mesher->rebuild_dirty(1);
    clear_column(*_grid, cx, cz);
    const auto i = static_cast<std::size_t>(column);
    _built[i] = true;
    _built_from[i] = _fine_revisions(column);
}

void CoarseMesher::_link(int column, bool in_step) {
    const auto i = static_cast<std::size_t>(column);
    _fine.opaque_nodes[i].coarse = in_step ? &_mesher->opaque_nodes[i] : nullptr;
    _fine.plant_nodes[i].coarse = in_step ? &_mesher->plant_nodes[i] : nullptr;
    _fine.trans_nodes[i].coarse = in_step ? &_mesher->trans_nodes[i] : nullptr;
}
