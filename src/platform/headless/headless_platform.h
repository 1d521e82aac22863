#pragma once
#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/platform.h"

namespace platform {

// An audio stream that a fixed-rate clock drains: what was pushed is kept for inspection
// (and for writing a WAV of a scripted run) instead of being played.
class RecordingAudioStream : public AudioStream {
  public:
    explicit RecordingAudioStream(int capacity_frames) : _capacity(capacity_frames) {}

    int frames_available() const override {
        return _capacity - static_cast<int>(_queued.size() / 2);
    }
    void push_frames(const float* interleaved_stereo, int frames) override;

    // Plays `frames` frames: they leave the queue and join the recording (silence if underrun).
    void drain(int frames);
    int capacity() const { return _capacity; }
    const std::vector<float>& played() const { return _played; }  // interleaved stereo
    std::size_t pushed_frames() const { return _pushed_frames; }
    void set_recording(bool on) { _recording = on; }

  private:
    int _capacity;
    std::deque<float> _queued;
    std::vector<float> _played;
    std::size_t _pushed_frames = 0;
    bool _recording = false;
};

// The backend for tests and tools: a fixed screen, a clock the runner advances, files in a given
// folder, and everything audible or tangible recorded instead of played.
class HeadlessPlatform : public Platform {
  public:
    static constexpr int MUSIC_BUFFER_FRAMES = 5512;    // 0.25 s
    static constexpr int EFFECTS_BUFFER_FRAMES = 7717;  // 0.35 s

    HeadlessPlatform(std::string data_dir, int width = 1280, int height = 720);

    // Runner controls.
    void advance_ms(double ms);  // moves the clock and drains the audio streams in real time
    void set_size(int width, int height);
    void set_safe_insets(SafeInsets insets) { _insets = insets; }
    void set_keyboard_cover(float cover) { _keyboard_cover = cover; }
    void set_assets_dir(std::string dir) { _assets_dir = std::move(dir); }
    // Saves on a worker thread as the desktop does; off, so a scripted run saves in its frame.
    bool save_beside_frame = false;
    // Loads a child's world over the next frames as the desktop and the browser do (a step a
    // frame without save_beside_frame); off, so a scripted switch lands in its frame.
    bool load_over_frames = false;

    // What the game did, in order; a long run keeps only the newest RECORD_LIMIT of each.
    static constexpr std::size_t RECORD_LIMIT = 4096;
    std::vector<SpeechRequest> spoken;
    std::vector<int> vibrations;
    int speech_stops = 0;
    std::vector<std::string> logged;
    std::array<int, 4> text_input_rect{};  // the last one the game gave: x, y, w, h
    std::vector<PixelRect> keyboard_targets;
    bool back_closes_panel = false;
    RecordingAudioStream& music() { return _music; }
    RecordingAudioStream& effects() { return _effects; }
    // Keeps what both streams play from now on, for write_wav.
    void set_audio_recording(bool on);
    // The two recorded streams mixed (clipped to −1 … 1) into a 16-bit stereo WAV at 22 050 Hz;
    // false if the file cannot be written.
    bool write_wav(const std::string& path) const;

    double now_ms() const override { return _now_ms; }
    int screen_width() const override { return _width; }
    int screen_height() const override { return _height; }
    SafeInsets safe_insets() const override { return _insets; }
    float keyboard_cover() const override { return _keyboard_cover; }
    std::vector<InputEvent> poll_events() override;
    void inject_event(const InputEvent& event) override { _events.push_back(event); }
    void inject_key(Key key, bool down) override;
    void set_text_input_rect(int x, int y, int w, int h) override {
        text_input_rect = {x, y, w, h};
    }
    void set_keyboard_targets(const std::vector<PixelRect>& targets) override {
        keyboard_targets = targets;
    }
    void set_back_closes_panel(bool closes) override { back_closes_panel = closes; }
    bool is_key_down(Key key) const override { return _keys_down.count(key) > 0; }
    AudioStream& music_stream() override { return _music; }
    AudioStream& effects_stream() override { return _effects; }
    void speak(const SpeechRequest& request) override;
    void stop_speaking() override { ++speech_stops; }
    void vibrate(int milliseconds) override;
    bool saves_beside_frame() const override { return save_beside_frame; }
    bool loads_over_frames() const override { return load_over_frames; }
    FileStore& store() override { return _store; }
    const FileStore& store() const override { return _store; }
    TextMetrics measure_text(const std::string& utf8, const TextStyle& style) override;
    Image render_text(const std::string& utf8, const TextStyle& style) override;
    Image load_asset_image(const std::string& name) override;
    void log(const std::string& message) override;

  private:
    FileStore _store;
    int _width, _height;
    SafeInsets _insets;
    float _keyboard_cover = 0.0f;
    double _now_ms = 0.0;
    double _audio_frame_debt = 0.0;
    std::vector<InputEvent> _events;
    std::set<Key> _keys_down;
    RecordingAudioStream _music{MUSIC_BUFFER_FRAMES};
    RecordingAudioStream _effects{EFFECTS_BUFFER_FRAMES};
    std::string _assets_dir;
};

}  // namespace platform
