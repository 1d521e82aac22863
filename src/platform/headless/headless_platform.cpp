#include "platform/headless/headless_platform.h"

#include <algorithm>

namespace platform {

namespace {

// Code points of a UTF-8 string; a broken sequence counts its lead byte as one.
int count_code_points(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void RecordingAudioStream::push_frames(const float* interleaved_stereo, int frames) {
    int take = std::clamp(frames, 0, frames_available());
    _queued.insert(_queued.end(), interleaved_stereo, interleaved_stereo + take * 2);
    _pushed_frames += static_cast<std::size_t>(take);
}

void RecordingAudioStream::drain(int frames) {
    for (int i = 0; i < frames * 2; ++i) {
        float s = 0.0f;
        if (!_queued.empty()) {
            s = _queued.front();
            _queued.pop_front();
        }
        if (_recording) _played.push_back(s);
    }
}

HeadlessPlatform::HeadlessPlatform(std::string data_dir, int width, int height)
    : _store(std::move(data_dir)), _width(width), _height(height) {}

void HeadlessPlatform::advance_ms(double ms) {
    _now_ms += ms;
    _audio_frame_debt += ms * AudioStream::SAMPLE_RATE / 1000.0;
    int frames = static_cast<int>(_audio_frame_debt);
    _audio_frame_debt -= frames;
    _music.drain(frames);
    _effects.drain(frames);
}

void HeadlessPlatform::inject_key(Key key, bool down) {
    if (down)
        _keys_down.insert(key);
    else
        _keys_down.erase(key);
}

void HeadlessPlatform::set_size(int width, int height) {
    _width = width;
    _height = height;
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.x = static_cast<float>(width);
    e.y = static_cast<float>(height);
    inject_event(e);
}

std::vector<InputEvent> HeadlessPlatform::poll_events() {
    std::vector<InputEvent> out;
    out.swap(_events);
    return out;
}

TextMetrics HeadlessPlatform::measure_text(const std::string& utf8, const TextStyle& style) {
    // Without fonts every glyph is taken as one em wide, which is what CJK text is.
    int width = count_code_points(utf8) * style.size_px + 2 * style.outline_px;
    int height = style.size_px + 2 * style.outline_px;
    return {width, height, style.size_px * 4 / 5 + style.outline_px};
}

Image HeadlessPlatform::render_text(const std::string& utf8, const TextStyle& style) {
    TextMetrics m = measure_text(utf8, style);
    return Image(m.width, m.height);
}

Image HeadlessPlatform::load_asset_image(const std::string& name) {
    if (_assets_dir.empty() || !is_safe_file_name(name)) return Image();
    return Image::load_png(_assets_dir + "/" + name);
}

}  // namespace platform
