#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"

class TextureAtlas;
class WorldData;

// The chunk mesher as it was before faces were merged: one quad per visible cell face, in plain
// float vertices. The render checks draw its meshes beside the game's own, which must look the
// same.
class ReferenceMesher {
  public:
    static constexpr int COLUMNS = 64;  // 8 × 8 chunk columns, index cz × 8 + cx

    WorldData* world = nullptr;
    const TextureAtlas* atlas = nullptr;
    MaterialRef opaque_material;  // solid cubes, lava, glowing cubes
    MaterialRef plant_material;   // plants and the pressure plate, alpha cut-out
    MaterialRef water_material;   // water, glass and portal surfaces, alpha blended
    std::array<MeshHolder, COLUMNS> opaque_nodes;
    std::array<MeshHolder, COLUMNS> plant_nodes;
    std::array<MeshHolder, COLUMNS> trans_nodes;

    ReferenceMesher();

    // Takes the world and the atlas, makes the materials and marks every column dirty; the
    // columns are then built over the following frames.
    void setup(WorldData* w, const TextureAtlas* a);
    // Switches realm: every column of `w` is rebuilt at once.
    void set_world(WorldData* w);
    // Builds up to `max_per_frame` dirty columns, lowest index first; returns how many it built.
    int rebuild_dirty(int max_per_frame = 6);

  private:
    static constexpr int PARTS = 3;  // opaque, plant, transparent

    // The column being built with a one-cell rim, and per row of it one bit per cell: opaque,
    // hiding the faces beside it, and holding anything to draw. Sized once, reused.
    std::vector<std::uint8_t> _cells;
    std::vector<std::uint32_t> _opaque_rows;
    std::vector<std::uint32_t> _side_rows;
    std::vector<std::uint32_t> _drawn_rows;
    // The cells that show something: place in the copy, and a cube's visible faces above it.
    std::vector<std::uint32_t> _shown;
    std::array<int, PARTS> _quad_counts{};
    std::vector<std::uint32_t> _quad_indices;  // the triangles of quads 0, 1, 2, … in turn

    void _build_column(int cx, int cz);
    int _load_column(int cx, int cz);
    void _mask_rows(int layers);
    void _find_shown_cells(int layers);
    void _commit(MeshHolder& holder, MeshData&& mesh, const MaterialRef& material);
};
