/*
 * Stands in for a device with no hardware behind it. Time moves only through advance_ms, which
 * also drains both audio streams, so sound keeps step with the scripted clock. Injected events
 * wait in a list until poll_events takes them, while held keys live in a separate set. Speech,
 * vibration and log lines go into bounded lists, and text is sized by arithmetic alone. While
 * recording is on, drained samples are kept for write_wav to mix.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// Code points of a UTF-8 string; a broken sequence counts its lead byte as one.
int count_code_points(const std::string& utf8) {
    int count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: 中 is E4 B8 AD, and only E4
    // counts.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void append_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A canonical 44-byte PCM header followed by the samples, little-endian.
std::string wav_bytes(const std::vector<std::int16_t>& interleaved_stereo) {
    constexpr std::uint32_t CHANNELS = 2, BYTES_PER_SAMPLE = 2;
    constexpr std::uint32_t RATE = AudioStream::SAMPLE_RATE;
    auto data_size = static_cast<std::uint32_t>(interleaved_stereo.size() * BYTES_PER_SAMPLE);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 − 8 = 36, plus the samples.
    append_le(out, 36 + data_size, 4);
    out += "WAVEfmt ";
    append_le(out, 16, 4);
    append_le(out, 1, 2);  // PCM
    append_le(out, CHANNELS, 2);
    append_le(out, RATE, 4);
    append_le(out, RATE * CHANNELS * BYTES_PER_SAMPLE, 4);
    append_le(out, CHANNELS * BYTES_PER_SAMPLE, 2);
    append_le(out, 8 * BYTES_PER_SAMPLE, 2);
    out += "data";
    append_le(out, data_size, 4);
    for (std::int16_t s : interleaved_stereo) append_le(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace

void RecordingAudioStream::push_frames(const float* interleaved_stereo, int frames) {
    // Nothing else adds to the queue, so this limit keeps frames_available from going below zero,
    // which clamp needs for its upper bound.
    int take = std::clamp(frames, 0, frames_available());
    _queued.insert(_queued.end(), interleaved_stereo, interleaved_stereo + take * 2);
    _pushed_frames += static_cast<std::size_t>(take);
}

void RecordingAudioStream::drain(int frames) {
    // Two samples a frame. An empty queue still yields zeros, so a recording keeps the clock's
    // length through an underrun.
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
    // The fraction of a frame is carried over, or the audio would slowly fall behind the clock: 16
    // ms is 352.8 frames, so 352 drain and 0.8 stays; the next 16 ms make 353.6 and drain 353.
    _audio_frame_debt += ms * AudioStream::SAMPLE_RATE / 1000.0;
    int frames = static_cast<int>(_audio_frame_debt);
    _audio_frame_debt -= frames;
    _music.drain(frames);
    _effects.drain(frames);
}

void HeadlessPlatform::set_audio_recording(bool on) {
    _music.set_recording(on);
    _effects.set_recording(on);
}

bool HeadlessPlatform::write_wav(const std::string& path) const {
    // Both streams are drained by the same clock, so their recordings line up sample for sample.
    const std::vector<float>& music = _music.played();
    const std::vector<float>& effects = _effects.played();
    std::vector<std::int16_t> mixed(std::max(music.size(), effects.size()));
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        float sum = (i < music.size() ? music[i] : 0.0f) + (i < effects.size() ? effects[i] : 0.0f);
        // Clamping comes before scaling, so a loud mix cannot overflow 16 bits: a sum of 1.5
        // becomes 32767 and −1 becomes −32767.
        mixed[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum, -1.0f, 1.0f) * 32767.0f));
    }
    // Written beside the target and renamed over it, so an old recording is never left half new.
    std::string temp = path + ".tmp";
    std::string bytes = wav_bytes(mixed);
    bool written = false;
    {
        // The inner block closes the stream before the rename. The flush brings out a late
        // failure, such as a full disk, while it can still be returned.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        written =
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && file.flush();
    }
    std::error_code error;
    if (written) std::filesystem::rename(temp, path, error);
    if (written && !error) return true;
    std::filesystem::remove(temp, error);
    return false;
}

namespace {

template <typename T>
void record(std::vector<T>& log, const T& entry) {
    // At the limit the oldest entry goes, which shifts all the others down by one.
    if (log.size() >= HeadlessPlatform::RECORD_LIMIT) log.erase(log.begin());
    log.push_back(entry);
}

}  // namespace

void HeadlessPlatform::speak(const SpeechRequest& request) {
    record(spoken, request);
}

void HeadlessPlatform::vibrate(int milliseconds) {
    record(vibrations, milliseconds);
}

void HeadlessPlatform::log(const std::string& message) {
    record(logged, message);
}

// Changes only the polled state and queues no KeyDown or KeyUp; a script that needs those calls
// inject_event too.
void HeadlessPlatform::inject_key(Key key, bool down) {
    if (down)
        _keys_down.insert(key);
    else
        _keys_down.erase(key);
}

void HeadlessPlatform::set_size(int width, int height) {
    // The new size holds at once, while the Resize event waits for the next poll_events.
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
    // The swap empties the list, so each event is delivered once, in the order injected.
    out.swap(_events);
    return out;
}

TextMetrics HeadlessPlatform::measure_text(const std::string& utf8, const TextStyle& style) {
    // Without fonts every glyph is taken as one em wide, which is what CJK text is.
    int width = count_code_points(utf8) * style.size_px + 2 * style.outline_px;
    int height = style.size_px + 2 * style.outline_px;
    // The ascent is four fifths of the size plus the top outline: two characters at 20 px with a 2
    // px outline measure 44 by 24, ascent 18.
    return {width, height, style.size_px * 4 / 5 + style.outline_px};
}

Image HeadlessPlatform::render_text(const std::string& utf8, const TextStyle& style) {
    // Sized by measure_text, so layout agrees with what was measured, though no glyph is drawn.
    TextMetrics m = measure_text(utf8, style);
    return Image(m.width, m.height);
}

Image HeadlessPlatform::load_asset_image(const std::string& name) {
    if (_assets_dir.empty() || !is_safe_file_name(name)) return Image();
    return Image::load_png(_assets_dir + "/" + name);
}

}  // namespace platform
