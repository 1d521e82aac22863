/*
 * Turns TNT blocks into falling, flashing boxes that burst when their fuse runs out. `ignite`
 * swaps the block for a record and a node; `update` moves, flashes and times each one, then calls
 * `_explode`. That clears a ball of blocks and passes any TNT in it back to `ignite`, so a chain
 * spreads over later frames through the shared `_lit` list.
 */
#include "game/entities/primed_tnt.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "game/entities/model_kit.h"
#include "game/entities/particles.h"
#include "game/world/blocks.h"
#include "game/world/world.h"

using model_kit::cell_of;

namespace {

using B = Blocks;

constexpr float HOP_SPEED = 3.4f;
constexpr float GRAVITY = 14.0f;
constexpr float SPARK_PERIOD = 0.14f;
constexpr int BLAST_RADIUS = 2;
constexpr int BLAST_REACH_SQUARED = 6;  // 81 cells: a rounded ball
constexpr Color RED = Color::hex(0xe53935);
constexpr float GLOW = 1.6f;

// What a child cannot build again survives a blast: the jukebox that calls the temple and the
// ancient city's entrance portal.
bool resists_blast(int id) {
    return id == B::AIR || id == B::WATER || id == B::JUKEBOX || id == B::ANCIENT_PORTAL ||
           id == B::REINFORCED_DEEPSLATE;
}

}  // namespace

// The world is held as a reference to the caller's pointer, so a change of world is seen here
// without being told.
PrimedTnt::PrimedTnt(Node& root, WorldData*& world, Particles& fx)
    : _group(root.add_group("primed_tnt")), _world(world), _fx(fx), _blasts(root) {}

bool PrimedTnt::ignite(int x, int y, int z, float fuse) {
    if (!_world || _world->get_block(x, y, z) != B::TNT) return false;
    // The block goes first: its cell becomes free for the box to move in, and a second `ignite`
    // there finds no TNT.
    _world->set_block(x, y, z, B::AIR);
    glm::vec3 at(x + 0.5f, y + 0.52f, z + 0.5f);
    Node* node = _group->add_child(Node::make_box(glm::vec3(1.0f), RED, GLOW));
    node->position = at;
    // Starts with a small hop: 3.4 up against a gravity of 14 rises about 0.41 of a block.
    _lit.push_back({node, at, HOP_SPEED, fuse, 0.0f});
    _fx.spawn(at + glm::vec3(0.0f, 0.65f, 0.0f), Color::hex(0xff9800), 18);
    return true;
}

void PrimedTnt::update(float dt, const std::function<void()>& on_boom) {
    // By index, and only over what was lit before this frame: an explosion lights more TNT,
    // which grows the list under the walk.
    _blasts.update(dt);
    const std::size_t lit_before = _lit.size();
    for (std::size_t i = 0; i < lit_before; ++i) {
        Record& r = _lit[i];
        r.fuse -= dt;
        r.tick += dt;
        r.vy -= GRAVITY * dt;
        float candidate = r.pos.y + r.vy * dt;
        // Tests the cell at the box's underside, half a block below its centre. A blocked move
        // leaves the height as it was and only stops the fall.
        if (B::is_solid(
                _world->get_block(cell_of(r.pos.x), cell_of(candidate - 0.5f), cell_of(r.pos.z))))
            r.vy = 0.0f;  // resting on the block below
        else
            r.pos.y = candidate;
        r.node->position = r.pos;
        if (r.tick >= SPARK_PERIOD) {
            r.tick = 0.0f;
            _fx.spawn(r.pos + glm::vec3(0.0f, 0.58f, 0.0f), Color::hex(0xffd54f), 2);
        }
        _flash(r);
        if (r.fuse > 0.0f) continue;
        glm::ivec3 cell(cell_of(r.pos.x), cell_of(r.pos.y), cell_of(r.pos.z));
        _group->remove_child(r.node);
        // The null marks the record for removal after the loop; erasing it here would shift the
        // indices still to be visited.
        r.node = nullptr;
        _explode(cell.x, cell.y, cell.z, on_boom);  // may reallocate `_lit`: `r` is not used again
    }
    std::erase_if(_lit, [](const Record& r) { return r.node == nullptr; });
}

void PrimedTnt::_flash(Record& r) {
    // Changes colour 12 times a second: a fuse of 0.35 gives 4, white, and 0.3 gives 3, red.
    bool white = static_cast<int>(std::floor(r.fuse * 12.0f)) % 2 == 0;
    Material& m = *r.node->box()->material;
    Color c = white ? Color::hex(0xffffff) : RED;
    m.albedo = c;
    m.emission = c;
    r.node->scale = glm::vec3(1.03f + 0.12f * std::sin(24.0f * r.fuse));
}

void PrimedTnt::_explode(int cx, int cy, int cz, const std::function<void()>& on_boom) {
    for (int dy = -BLAST_RADIUS; dy <= BLAST_RADIUS; ++dy)
        for (int dz = -BLAST_RADIUS; dz <= BLAST_RADIUS; ++dz)
            for (int dx = -BLAST_RADIUS; dx <= BLAST_RADIUS; ++dx) {
                // An offset of (2, 1, 1) gives 6 and is hit; (2, 2, 0) gives 8 and is spared.
                if (dx * dx + dy * dy + dz * dz > BLAST_REACH_SQUARED) continue;
                int x = cx + dx, y = cy + dy, z = cz + dz;
                if (y <= 0 || !WorldData::in_bounds(x, y, z)) continue;  // the floor stays
                int id = _world->get_block(x, y, z);
                if (id == B::TNT)
                    ignite(x, y, z, CHAIN_FUSE);
                else if (!resists_blast(id))
                    _world->set_block(x, y, z, B::AIR);
            }
    glm::vec3 centre(cx + 0.5f, cy + 0.5f, cz + 0.5f);
    // The effect gets the same radius as the ball of blocks, the square root of 6 or about 2.45.
    _blasts.spawn(centre, std::sqrt(static_cast<float>(BLAST_REACH_SQUARED)));
    _fx.spawn(centre, Color::hex(0xff5722), 36);
    _fx.spawn(centre + glm::vec3(0.0f, 0.4f, 0.0f), Color::hex(0xffd54f), 22);
    // Runs while `update` is still walking `_lit` by index, so the callback must not call `clear`.
    on_boom();
}

void PrimedTnt::clear() {
    _blasts.clear();
    _lit.clear();
    _group->clear_children();
}
