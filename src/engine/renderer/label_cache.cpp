/*
 * Keeps one picture and one texture per distinct label, keyed on text, font size, outline width
 * and both colours. A picture arrives in one of three ways: made in get, made on a separate thread
 * and collected at the first get of a new frame, or handed over through adopt. Whichever way it
 * came, get uploads it on the GL thread. Per-frame limits spread the cost, so a caller must expect
 * an entry whose texture is still 0.
 */
#include "engine/renderer/label_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/gpu_texture_cache.h"
#include "engine/renderer/label_raster_thread.h"

namespace {

// Opaque red packs to 0xFF0000FF. Values outside 0 to 1 are clamped, and colours that round to the
// same bytes share a picture.
std::uint32_t pack(Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

PreparedLabel PreparedLabel::make(const Label3D& label, const TextRasterizer& rasterize) {
    PreparedLabel prepared{label, Image()};
    if (rasterize)
        prepared.image = rasterize(label.text, label.font_size, label.color, label.outline_size,
                                   label.outline_color);
    return prepared;
}

LabelCache::LabelCache(bool in_world) : _in_world(in_world) {}

LabelCache::~LabelCache() {
    _beside.reset();  // its thread stops before the rest goes
    release();
}

void LabelCache::rasterise_beside(TextRasterizer rasterize) {
    // Replacing an earlier thread joins it, and whatever it had queued or made but not handed over
    // is lost.
    _beside = std::make_unique<LabelRasterThread>(std::move(rasterize), _in_world);
    // What was asked of a thread before is asked again.
    for (auto& item : _entries) item.second.asked = false;
}

void LabelCache::_take_made() {
    if (!_beside) return;
    for (LabelRasterThread::Made& made : _beside->take()) {
        auto it = _entries.find(_key_of(made.label));
        // Also skips a label that adopt filled in the meantime.
        if (it == _entries.end() || it->second.rasterised) continue;  // gone meanwhile
        it->second.rasterised = true;
        it->second.image = std::move(made.image);
        it->second.levels = std::move(made.levels);
    }
}

LabelCache::Key LabelCache::_key_of(const Label3D& label) {
    return {label.text, label.font_size, pack(label.color), label.outline_size,
            pack(label.outline_color)};
}

void LabelCache::adopt(std::vector<PreparedLabel> labels, std::uint64_t frame) {
    for (PreparedLabel& prepared : labels) {
        Entry& e = _entries[_key_of(prepared.label)];
        if (e.rasterised) continue;
        e.rasterised = true;
        e.image = std::move(prepared.image);
        e.last_used = frame;
    }
}

const LabelCache::Entry& LabelCache::get(const Label3D& label, std::uint64_t frame) {
    // Runs once per frame, at the first label fetched: the allowance starts again and finished
    // pictures come in.
    if (_counted_frame != frame) {
        _counted_frame = frame;
        _new_this_frame = 0;
        _take_made();
    }
    Entry& e = _entries[_key_of(label)];
    e.last_used = frame;
    // With a limit of 2, the third new label of a frame waits for a later one; 0 admits none.
    const bool room = _new_per_frame < 0 || _new_this_frame < _new_per_frame;
    if (!e.rasterised && _beside) {
        if (!e.asked) _beside->ask(label);
        e.asked = true;
        return e;
    }
    if (!e.rasterised) {
        if (!room) return e;
        ++_new_this_frame;
        // Set even when the picture comes out empty, so a label without ink isn't rasterised again
        // every frame.
        e.rasterised = true;
        e.image = PreparedLabel::make(label, _rasterize).image;
    } else if (_beside && e.texture == 0 && !e.image.empty()) {
        // Made beside: its upload is this frame's new one.
        if (!room) return e;
        ++_new_this_frame;
    }
    if (e.texture == 0 && !e.image.empty()) {
        using Cache = GpuTextureCache;
        e.texture = _in_world
                        ? Cache::create(e.image, Cache::Filter::LinearMipmaps,
                                        Cache::Reading::Linear, e.levels)
                        : Cache::create(e.image, Cache::Filter::Linear, Cache::Reading::AsPainted);
        // The picture itself stays; if the texture is lost, create makes the levels again from it.
        e.levels.clear();
    }
    return e;
}

void LabelCache::evict_unused(std::uint64_t frame) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // An entry last used in frame 100 stays through frame 700 and goes at 701. Adding on this
        // side avoids the unsigned wrap that frame - 600 would give in early frames.
        if (it->second.last_used + KEEP_FRAMES >= frame) {
            ++it;
            continue;
        }
        if (it->second.texture) gl::DeleteTextures(1, &it->second.texture);
        it = _entries.erase(it);
    }
}

void LabelCache::release() {
    for (auto& item : _entries)
        if (item.second.texture) gl::DeleteTextures(1, &item.second.texture);
    _entries.clear();
}

// Pictures survive, so get only uploads again and rasterises nothing anew.
void LabelCache::forget() {
    for (auto& item : _entries) item.second.texture = 0;
}
