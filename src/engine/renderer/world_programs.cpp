#include "engine/renderer/world_programs.h"

#include "engine/renderer/shader_sources.h"

std::size_t WorldPrograms::_index(Features f) {
    return (f.cut ? 1u : 0u) | (f.shadows ? 2u : 0u) | (f.lights ? 4u : 0u) | (f.tiled ? 8u : 0u);
}

WorldPrograms::Variant* WorldPrograms::get(Features f) {
    std::unique_ptr<Variant>& slot = _variants[_index(f)];
    if (slot && slot->program.valid()) return slot.get();
    if (!slot) slot = std::make_unique<Variant>();
    std::string defines;
    if (f.cut) defines += "#define ALPHA_CUT\n";
    if (f.shadows) defines += "#define SUN_SHADOWS\n";
    if (f.lights) defines += "#define POINT_LIGHTS\n";
    if (f.tiled) defines += "#define TILED\n";
    const std::string fragment = defines + shaders::WORLD_FS;
    if (!slot->program.build(_header, shaders::WORLD_VS, fragment.c_str())) {
        _error = slot->program.error();
        return nullptr;
    }
    slot->features = f;
    slot->frame = 0;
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
