#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game/look/chunk_mesher.h"

class WorldData;

// Stand-ins for far chunk columns, for a weak device with a dense build in view: each column
// copied with every cube of 2 × 2 × 2 cells that at least half holds cubes taken as one, filled
// with its most common cube block; the cells of any other cube are kept as they are, so what is
// thin or strewn (a rail, a lone block, a flower) still shows far off. A far checkerboard becomes
// a block with a surface, and a solid block keeps its outline. The copy is meshed by a
// ChunkMesher of its own, one column at a time alone in an empty grid: a stand-in depends on its
// own column's cells only, and shows its sides wherever it meets another column, drawn exactly
// or not, so no gap opens between them.
//
// Nothing is made while no rung asks for it. While one does, a few columns are built a frame,
// each once its fine meshes are up to date; a fine holder points at its stand-in (through
// MeshHolder::coarse) only while the stand-in was made from the cells its own mesh shows.
class CoarseMesher {
  public:
    static constexpr int GROUP = 2;        // cells along each side of the cube taken as one
    static constexpr int FILLED_FROM = 4;  // cube cells of its eight that fill it

    explicit CoarseMesher(ChunkMesher& fine);
    ~CoarseMesher();
    CoarseMesher(const CoarseMesher&) = delete;
    CoarseMesher& operator=(const CoarseMesher&) = delete;

    // Whether a rung draws the stand-ins. While not, none is built and no holder points at one;
    // those built are kept, and serve again at once if their columns have not changed meanwhile.
    void set_wanted(bool wanted);
    bool wanted() const { return _wanted; }
    // Builds up to `max_per_frame` columns whose stand-ins are missing or out of step with their
    // fine meshes, then points every fine holder at its stand-in if that is in step, else at
    // none. Returns how many it built. Call it after the fine meshes change and before drawing.
    int update(int max_per_frame);

  private:
    static constexpr int PARTS = 3;  // opaque, plant, transparent, as the fine mesher's holders
    // The fine holders' revisions a column's stand-in was made from.
    using Revisions = std::array<std::uint32_t, PARTS>;

    Revisions _fine_revisions(int column) const;
    bool _in_step(int column) const;
    void _build(int column);
    void _link(int column, bool in_step);

    ChunkMesher& _fine;
    bool _wanted = false;
    // Made at the first build: the grid holding the column being meshed (empty otherwise) and
    // the mesher whose holders keep the stand-ins.
    std::unique_ptr<WorldData> _grid;
    std::unique_ptr<ChunkMesher> _mesher;
    std::array<bool, ChunkMesher::COLUMNS> _built{};
    std::array<Revisions, ChunkMesher::COLUMNS> _built_from{};
};
