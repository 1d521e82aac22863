/*
 * Keeps the world shader's variants in a table and builds each when first asked for. _index()
 * turns a feature set into a slot; find() only looks there, while get() compiles on a miss, with
 * the features as defines ahead of the shared source.
 */
#include "engine/renderer/world_programs.h"

#include <string>

#include "engine/renderer/shader_sources.h"

// Rounds up to 0, 1, 2, 4 or 8 to limit the variants: 3 gives 4, and 20 stays at 8.
int WorldPrograms::Features::room_for(int count) {
    int room = 0;
    while (room < count && room < 8) room = room == 0 ? 1 : room * 2;
    return room;
}

std::size_t WorldPrograms::_index(Features f) {
    // Counts halvings, so 1, 2, 4, 8 become steps 1 to 4. `lights` should come from room_for(), as
    // 3 would share the slot of 2. Cut, shadows and 4 lights give 1 + 2 + 48 = 51.
    std::size_t light_step = 0;
    for (int room = f.lights; room > 0; room /= 2) ++light_step;
    return (f.cut ? 1u : 0u) | (f.shadows ? 2u : 0u) | (f.tiled ? 4u : 0u) | (f.shiny ? 8u : 0u) |
           light_step * 16u;
}

const WorldPrograms::Variant* WorldPrograms::find(Features f) const {
    const std::unique_ptr<Variant>& slot = _variants[_index(f)];
    return slot && slot->program.valid() ? slot.get() : nullptr;
}

WorldPrograms::Variant* WorldPrograms::get(Features f) {
    std::unique_ptr<Variant>& slot = _variants[_index(f)];
    if (slot && slot->program.valid()) return slot.get();
    // A released Variant is reused, so its address stays the same.
    if (!slot) slot = std::make_unique<Variant>();
    std::string defines;
    if (f.cut) defines += "#define ALPHA_CUT\n";
    if (f.shadows) defines += "#define SUN_SHADOWS\n";
    if (f.lights > 0) defines += "#define POINT_LIGHTS " + std::to_string(f.lights) + "\n";
    if (f.tiled) defines += "#define TILED\n";
    if (f.shiny) defines += "#define SHINY\n";
    const std::string vertex =
        defines + (f.tiled ? shaders::tiled_corner() : "") + shaders::WORLD_VS;
    const std::string fragment = defines + shaders::WORLD_FS;
    if (!slot->program.build(_header, vertex.c_str(), fragment.c_str())) {
        _error = slot->program.error();
        return nullptr;
    }
    slot->features = f;
    slot->frame = 0;
    slot->drawn = 0;
    return slot.get();
}

void WorldPrograms::release() {
    for (std::unique_ptr<Variant>& v : _variants)
        if (v) v->program.release();
}

void WorldPrograms::forget() {
    for (std::unique_ptr<Variant>& v : _variants)
        if (v) v->program.forget();
}
