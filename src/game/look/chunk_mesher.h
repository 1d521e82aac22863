#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/material.h"
#include "engine/mesh.h"

class TextureAtlas;
class WorldData;

// Turns the grid of the current realm into one opaque, one plant and one transparent mesh per
// chunk column, of tiled quads: neighbouring cube faces that look the same are merged into one
// quad with their tile repeated. Shading, ambient occlusion and glow are baked into vertex
// colours; corners count from their column's corner, the mesh's origin. Only dirty columns are
// rebuilt.
class ChunkMesher {
  public:
    // The vertices of one mesh being written: room (every element of `vertices`) written
    // through a cursor up to `size`. The room is the mesher's own, which only grows, or the
    // storage of the mesh being replaced, borrowed while the mesher's own waits in `own`.
    struct VertexRun {
        std::vector<TiledVertex> vertices;
        std::size_t size = 0;
        std::vector<TiledVertex> own;
        bool borrowed = false;
        // Room for `count` more vertices at the end, which the caller writes.
        TiledVertex* extend(std::size_t count) {
            if (size + count > vertices.size()) grow(size + count);
            TiledVertex* at = vertices.data() + size;
            size += count;
            return at;
        }
        // Room for up to `count` more vertices at the end, which the caller writes before it
        // says with `end_at` how far it got.
        TiledVertex* room(std::size_t count) {
            if (size + count > vertices.size()) grow(size + count);
            return vertices.data() + size;
        }
        void end_at(const TiledVertex* end) {
            size = static_cast<std::size_t>(end - vertices.data());
        }
        TiledVertex* room_end() { return vertices.data() + vertices.size(); }
        // Starts a mesh in `storage`, all of it room.
        void borrow(std::vector<TiledVertex>&& storage);
        // Moves what is written into the mesher's own room, with room for `needed` vertices,
        // and lets the borrowed storage go.
        void give_back(std::size_t needed);
        void grow(std::size_t needed);
        void push_back(const TiledVertex& v) { *extend(1) = v; }
    };

    static constexpr int COLUMNS = 64;  // 8 × 8 chunk columns, index cz × 8 + cx
    // A column mesh's storage is a whole number of steps of corners (3 KB).
    static constexpr std::size_t MESH_STEP = 256;

    WorldData* world = nullptr;
    const TextureAtlas* atlas = nullptr;
    MaterialRef opaque_material;  // solid cubes, lava, glowing cubes
    MaterialRef plant_material;   // plants and the pressure plate, alpha cut-out
    MaterialRef water_material;   // water, glass and portal surfaces, alpha blended
    std::array<MeshHolder, COLUMNS> opaque_nodes;
    std::array<MeshHolder, COLUMNS> plant_nodes;
    std::array<MeshHolder, COLUMNS> trans_nodes;

    ChunkMesher();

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
    // hiding the faces beside it, holding anything to draw, a cube, a cube that shows no face
    // toward its own kind, and a liquid whose top sinks under open air. A row's bits lie
    // together, as a row is read with its neighbours. Sized once, reused.
    struct RowMasks {
        std::uint32_t opaque, side, drawn, cube, self_cull, low;
    };
    std::vector<std::uint8_t> _cells;
    std::vector<RowMasks> _rows;
    // One bit per layer of the copy whose every cell hides the faces beside it.
    std::uint64_t _solid_layers = 0;
    // Cube faces waiting to be merged, per direction: one bit per face in each row of its
    // slices, and per slice one bit per row in use. A top's key (block, shade, sinking) is kept
    // here; every other face's key is its block, read from the column copy. The rows are empty
    // again after every column.
    std::vector<std::uint16_t> _face_rows;
    std::vector<std::uint16_t> _top_keys;
    static constexpr int SLICES = 48;  // the most slices of a direction: one per layer
    std::array<std::uint64_t, 6 * SLICES> _rows_used{};
    // The three meshes of the column being built, each written into the storage its last mesh
    // leaves when no one else holds that, and otherwise into the mesher's own room. Only cubes
    // go to the opaque one, their faces written a facing at
    // a time in the order the renderer draws them by; the grass tops, found before any face is
    // merged, wait in a run of their own to begin the tops. Where each facing's quads begin is
    // kept for the renderer.
    std::array<VertexRun, PARTS> _parts;
    VertexRun _grass_tops;
    VertexRun _blended_faces;  // the blended faces while they are put in order
    std::array<std::uint32_t, MeshData::FACINGS> _opaque_facing_start{};

    void _build_column(int cx, int cz);
    int _load_column(int cx, int cz);
    void _mask_rows(int layers);
    void _gather_faces(const glm::ivec3& origin, int layers);
    void _gather_cube_faces(const glm::ivec3& origin, int row, int y, int z);
    std::uint32_t _key_tops(const glm::ivec3& origin, int row, int y, int z, std::uint32_t tops);
    void _mark_row(int face, int slice, int row, std::uint32_t faces);
    void _merge_faces();
    template <int FACE>
    void _merge_direction();
    void _take_room(int part, MeshHolder& holder);
    void _commit(int part, MeshHolder& holder, const MaterialRef& material,
                 const glm::ivec3& origin, const std::uint32_t* facing_start);
};
