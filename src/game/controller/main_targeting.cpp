/*
 * Casts a ray from the player's eye through the block grid and keeps the first stopping cell in
 * current_hit. Around that hit it picks a target cell for the three special tools and looks for
 * doors, torches, beds and chests by distance, some also by how far they lie off the line of
 * sight. _update_targeting drives the frame in a fixed order: the ray first, then the tool targets
 * that read it, then the highlight box, then the nearby indices and the action verb. The finders
 * are const and only return a result; the _update methods store it.
 */
#include <cmath>
#include <limits>
#include <span>

#include <glm/geometric.hpp>

#include "game/controller/break_ladder.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// What the player aims at, worked out once a frame; the break and place buttons act on exactly
// this, so the verb on the button always tells the truth.

namespace {

using B = Blocks;

constexpr float EYE_HEIGHT = 1.62f;  // the ray starts here even while sneaking
constexpr float RAY_STEP = 0.05f;

// Flint and steel, water bucket and eye of ender find their cell even when the ray misses: the
// nearest fitting cell around the player, preferring what lies ahead.
struct ToolKind {
    // The block id to look for; `kind` below is copied into the ToolTarget, so a caller can tell
    // which block was found.
    int block;
    const char* kind;
    float bonus;  // taken off the score, so TNT wins over an equally placed frame
};

struct ToolReach {
    std::span<const ToolKind> kinds;
    float max_distance;
    float wide_distance;  // beyond this the cell must also lie ahead
    // Cosine of the widest angle off the look direction: 0.48 is about 61 degrees, 0.45 about 63.
    float min_cosine;
};

// The bonus is in blocks of distance: straight ahead, TNT at 3.0 scores 3.0 - 1.8 - 0.6 = 0.6 and
// beats gold at 2.5, which scores 0.7.
constexpr ToolKind FLINT_KINDS[] = {
    {B::TNT, "tnt", 0.6f}, {B::OBSIDIAN, "obsidian", 0.4f}, {B::GOLD, "gold", 0.0f}};
constexpr ToolKind WATER_KINDS[] = {{B::GLOWSTONE, "glowstone", 0.0f}};
constexpr ToolKind EYE_KINDS[] = {{B::END_PORTAL_FRAME, "end_frame", 0.0f}};

constexpr float TOOL_SEARCH_HEIGHT = 1.55f;
constexpr int SEARCH_BELOW = 2, SEARCH_ABOVE = 3, SEARCH_SIDE = 5;
constexpr float AHEAD_WEIGHT = 1.8f;

// Any tool other than the bucket and the eye gets the flint reach. The tables are static, so the
// reference and the ToolKind pointers taken from it stay valid.
const ToolReach& reach_of(int tool) {
    static const ToolReach FLINT{FLINT_KINDS, 5.4f, 2.2f, 0.48f};
    static const ToolReach WATER{WATER_KINDS, 5.4f, 2.2f, 0.48f};
    static const ToolReach EYE{EYE_KINDS, 5.8f, 2.4f, 0.45f};
    if (tool == B::WATER_BUCKET_ITEM) return WATER;
    if (tool == B::EYE_OF_ENDER_ITEM) return EYE;
    return FLINT;
}

const ToolKind* kind_of(const ToolReach& reach, int block) {
    for (const ToolKind& k : reach.kinds)
        if (k.block == block) return &k;
    return nullptr;
}

// With these tools in hand the ray passes non-solid blocks, so a plant in front of a frame doesn't
// take the hit.
bool aims_through_plants(int held) {
    return held == B::FLINT_ITEM || held == B::WATER_BUCKET_ITEM || held == B::EYE_OF_ENDER_ITEM;
}

bool stops_ray(int id, bool pass_non_solid) {
    // Air and liquids let the ray through whatever is held, so the block under water can be aimed
    // at.
    if (id == B::AIR || B::get_def(id).liquid) return false;
    return !pass_non_solid || B::is_solid(id);
}

glm::ivec3 cell_at(glm::vec3 p) {
    return glm::ivec3(WorldData::cell_of(p.x), WorldData::cell_of(p.y), WorldData::cell_of(p.z));
}

// Cosine between the unit look vector and the way to a point; a point on the eye counts as ahead.
float cosine_to(glm::vec3 look, glm::vec3 to) {
    float d = glm::length(to);
    return d > 1e-6f ? glm::dot(look, to) / d : 1.0f;
}

constexpr float DOOR_AIM_HEIGHT = 1.5f, DOOR_REACH = 4.2f, DOOR_TOUCH = 1.6f;
constexpr float DOOR_MIN_COSINE = 0.68f;
// A cosine of 0.8 is about 37 degrees, narrower than the door's 0.68 at about 47.
constexpr float TORCH_AIM_HEIGHT = 1.55f, TORCH_REACH = 4.2f, TORCH_MIN_COSINE = 0.8f;
constexpr float BED_REACH = 3.6f;
constexpr float CHEST_REACH = 4.0f;

constexpr Color HIGHLIGHT_COLOR{1.0f, 0.94f, 0.55f, 0.92f};
constexpr Color HIGHLIGHT_GLOW = Color::hex(0xffe082);
constexpr float HIGHLIGHT_GLOW_ENERGY = 1.8f;
constexpr float HIGHLIGHT_ROUGHNESS = 0.76f;
// The offset is measured from the cube's centre, so the bars' centre lines run 0.012 outside the
// block faces at 0.5 instead of lying in them.
constexpr float EDGE_LENGTH = 1.03f, EDGE_THICKNESS = 0.028f, EDGE_OFFSET = 0.512f;

MaterialRef highlight_material() {
    auto m = std::make_shared<Material>();
    m->transparency = Material::Transparency::AlphaBlend;
    m->albedo = HIGHLIGHT_COLOR;
    m->emission = HIGHLIGHT_GLOW;
    m->emission_energy = HIGHLIGHT_GLOW_ENERGY;
    m->roughness = HIGHLIGHT_ROUGHNESS;
    m->casts_shadow = false;
    return m;
}

}  // namespace

// Unit length by construction, which cosine_to and the ray's step length rely on. Yaw 0 with pitch
// 0 looks along -z, and a positive pitch looks up.
glm::vec3 Main::_look_dir() const {
    return glm::vec3(-std::sin(motion.state.yaw) * std::cos(ppitch), std::sin(ppitch),
                     -std::cos(motion.state.yaw) * std::cos(ppitch));
}

RayHit Main::raycast(float reach, bool pass_non_solid) const {
    glm::vec3 origin = motion.state.feet + glm::vec3(0.0f, EYE_HEIGHT, 0.0f);
    glm::vec3 dir = _look_dir();
    // The eye's own cell counts as already visited, so a block the player's head is in doesn't
    // stop the ray at its start.
    glm::ivec3 previous = cell_at(origin);
    // The small addend keeps the last sample when the float division lands just under a whole
    // number.
    int samples = static_cast<int>(std::floor(reach / RAY_STEP + 1e-3f));
    for (int i = 1; i <= samples; ++i) {
        glm::ivec3 cell = cell_at(origin + dir * (RAY_STEP * static_cast<float>(i)));
        if (cell == previous) continue;
        int id = world->get_block(cell.x, cell.y, cell.z);
        // The third field points from the hit cell back to the one the ray came from: from
        // (4,10,7) into (4,9,7) it is (0,1,0), the top face. A step that crosses an edge can
        // change two axes at once.
        if (stops_ray(id, pass_non_solid)) return RayHit{true, cell, previous - cell, id};
        previous = cell;
    }
    return RayHit{};
}

ToolTarget Main::find_flint_target() const {
    return _find_tool_target(B::FLINT_ITEM);
}
ToolTarget Main::_find_water_bucket_target() const {
    return _find_tool_target(B::WATER_BUCKET_ITEM);
}
ToolTarget Main::_find_eye_target() const {
    return _find_tool_target(B::EYE_OF_ENDER_ITEM);
}

// A fitting block right under the ray wins outright, with no distance check here. Only otherwise
// are the cells around the feet scored, at most 11 x 6 x 11 = 726 of them.
ToolTarget Main::_find_tool_target(int tool) const {
    const ToolReach& reach = reach_of(tool);
    if (current_hit.hit) {
        if (const ToolKind* k = kind_of(reach, current_hit.id))
            return ToolTarget{true, k->kind, current_hit.pos};
    }
    glm::vec3 from = motion.state.feet + glm::vec3(0.0f, TOOL_SEARCH_HEIGHT, 0.0f);
    glm::vec3 look = _look_dir();
    glm::ivec3 base = cell_at(motion.state.feet);
    ToolTarget best;
    float best_score = std::numeric_limits<float>::infinity();
    // Height, then z, then x, ascending: on equal scores the first cell found keeps the place.
    for (int y = base.y - SEARCH_BELOW; y <= base.y + SEARCH_ABOVE; ++y)
        for (int z = base.z - SEARCH_SIDE; z <= base.z + SEARCH_SIDE; ++z)
            for (int x = base.x - SEARCH_SIDE; x <= base.x + SEARCH_SIDE; ++x) {
                // Near the world's edge or floor the search box reaches outside the grid.
                if (!WorldData::in_bounds(x, y, z)) continue;
                const ToolKind* k = kind_of(reach, world->get_block(x, y, z));
                if (!k) continue;
                glm::vec3 to = glm::vec3(x, y, z) + glm::vec3(0.5f) - from;
                float d = glm::length(to);
                float c = cosine_to(look, to);
                // A fitting cell 2.0 away counts even behind the player; at 3.0 it must also be
                // within the angle.
                if (d > reach.max_distance || (d > reach.wide_distance && c < reach.min_cosine))
                    continue;
                // The lowest score wins. A cell 5.0 straight ahead scores 3.2 and beats one 2.0
                // straight behind, which scores 3.8 before any bonus.
                float score = d - AHEAD_WEIGHT * c - k->bonus;
                if (score < best_score) {
                    best_score = score;
                    best = ToolTarget{true, k->kind, glm::ivec3(x, y, z)};
                }
            }
    return best;
}

// Returns an index into the current world's doors, or -1. The first match in list order is taken,
// not the nearest.
int Main::_find_aimed_door() const {
    glm::vec3 from = motion.state.feet + glm::vec3(0.0f, DOOR_AIM_HEIGHT, 0.0f);
    glm::vec3 look = _look_dir();
    for (std::size_t i = 0; i < world->doors.size(); ++i) {
        const DoorRecord& door = world->doors[i];
        glm::vec3 to = glm::vec3(door.x + 0.5f, door.y + 1.0f, door.z + 0.5f) - from;
        float d = glm::length(to);
        // Right beside a door the child may look anywhere; further away it must be ahead.
        if (d < DOOR_REACH && (d < DOOR_TOUCH || cosine_to(look, to) > DOOR_MIN_COSINE))
            return static_cast<int>(i);
    }
    return -1;
}

// Unlike a door, a torch must lie ahead however close it is.
int Main::_find_aimed_torch() const {
    glm::vec3 from = motion.state.feet + glm::vec3(0.0f, TORCH_AIM_HEIGHT, 0.0f);
    glm::vec3 look = _look_dir();
    for (std::size_t i = 0; i < world->torches.size(); ++i) {
        const TorchRecord& torch = world->torches[i];
        // The town's own torches and the temple's stay put.
        if (torch.builtin || WorldData::is_temple_zone(torch.x, torch.z)) continue;
        glm::vec3 to = glm::vec3(torch.x + 0.5f, torch.y + 0.45f, torch.z + 0.5f) - from;
        if (glm::length(to) < TORCH_REACH && cosine_to(look, to) > TORCH_MIN_COSINE)
            return static_cast<int>(i);
    }
    return -1;
}

// Beds are found by night only and by distance from the feet alone, so the look direction doesn't
// matter.
int Main::_find_nearby_bed() const {
    if (!is_night) return -1;
    for (std::size_t i = 0; i < world->beds.size(); ++i) {
        const BedRecord& bed = world->beds[i];
        glm::vec3 head(bed.x + 1.0f, bed.y + 0.3f, bed.z + 0.5f);
        if (glm::distance(head, motion.state.feet) < BED_REACH) return static_cast<int>(i);
    }
    return -1;
}

// The rune switch opens the door (or sets the trap again); the plate is lifted off the trap.
const char* Main::_temple_cell_verb() const {
    // Null means the aimed cell offers no temple verb. The switch is known by its position alone,
    // while the plate's cell must still hold the plate.
    if (realm != Realm::OVERWORLD || !temple.summoned || !current_hit.hit) return nullptr;
    glm::ivec3 c = current_hit.pos;
    if (Temple24::is_switch_cell(c.x, c.y, c.z)) return "开";
    if (Temple24::is_plate_cell(c.x, c.y, c.z) && current_hit.id == B::PRESSURE_PLATE) return "拆";
    return nullptr;
}

// Opened chests are passed over, so an unopened one further down the list can still be found.
int Main::_find_nearby_chest() const {
    for (std::size_t i = 0; i < world->chests.size(); ++i) {
        const ChestRecord& chest = world->chests[i];
        glm::vec3 at(chest.x + 0.5f, static_cast<float>(chest.y), chest.z + 0.5f);
        if (!chest.opened && glm::distance(at, motion.state.feet) < CHEST_REACH)
            return static_cast<int>(i);
    }
    return -1;
}

void Main::_update_targeting() {
    // Must come first: the tool finders below read current_hit and would otherwise work from the
    // previous frame's ray.
    current_hit = raycast(REACH, aims_through_plants(selected_item));
    // Targets of tools not in hand are cleared, so no stale cell keeps the highlight after the
    // player changes item.
    flint_target = selected_item == B::FLINT_ITEM ? find_flint_target() : ToolTarget{};
    water_target =
        selected_item == B::WATER_BUCKET_ITEM ? _find_water_bucket_target() : ToolTarget{};
    eye_target = selected_item == B::EYE_OF_ENDER_ITEM ? _find_eye_target() : ToolTarget{};
    _update_target_highlight();
    _update_action_label();
}

// Has to run before the first _update_target_highlight, which uses target_box without checking it.
void Main::_setup_target_highlight() {
    target_box = scene.root.add_group("target_highlight");
    target_box->visible = false;
    MaterialRef material = highlight_material();
    // Twelve thin bars along the cube's edges: for each axis, the four edges parallel to it.
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes: for bars along x (axis 0) these are y and z, and the four sign pairs
        // give the four edges.
        int a = (axis + 1) % 3, b = (axis + 2) % 3;
        for (float sa : {-1.0f, 1.0f})
            for (float sb : {-1.0f, 1.0f}) {
                auto bar = std::make_unique<Node>(BoxShape{material});
                bar->scale = glm::vec3(EDGE_THICKNESS);
                bar->scale[axis] = EDGE_LENGTH;
                bar->position[a] = sa * EDGE_OFFSET;
                bar->position[b] = sb * EDGE_OFFSET;
                target_box->add_child(std::move(bar));
            }
    }
}

void Main::_update_target_highlight() {
    const glm::ivec3* cell = nullptr;
    // A tool's target goes before the ray's hit, so the box shows the cell the tool search chose,
    // even off the line of sight.
    for (const ToolTarget* t : {&flint_target, &water_target, &eye_target})
        if (!cell && t->hit) cell = &t->pos;
    if (!cell && current_hit.hit) cell = &current_hit.pos;
    target_box->visible = cell != nullptr;
    // The bars are laid out around the group's origin, so the group goes to the cell's centre, not
    // its corner.
    if (cell) target_box->position = glm::vec3(*cell) + glm::vec3(0.5f);
}

void Main::_update_action_label() {
    near_door_idx = _find_aimed_door();
    near_torch_idx = _find_aimed_torch();
    near_bed_idx = _find_nearby_bed();
    near_fun_play = fun_play->find_interact(motion.state.feet);
    near_kid_egg = kid_eggs->find_interact(motion.state.feet);
    // Kept last, since it is handed the whole controller and the indices above should already
    // belong to this frame.
    action_label = BreakLadder::here(*this).verb;
}
