#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/platform.h"
#include "platform/sdl/espeak_speech.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_text.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace platform {

// The desktop device: one resizable, high-DPI-aware SDL window with an OpenGL ES 3.0 context
// (desktop GL 3.3 core when the driver offers no ES), vsync, the event pump, the clock, the data
// directory, text rasterising, and the audio device, speech and rumble it owns.
//
// It opens in steps, so the game can be made while the window opens: once constructed, the clock,
// the storage, the text and the screen size work at once; open_window() makes the window and the
// GL context, open_sound() the audio device and speech, and until then sound and speech are
// silent. While those two run on one thread, another may use the storage, the text, the clock,
// the screen size, the sound and speech calls (silent until open) and the log, nothing else.
class SdlPlatform : public Platform {
  public:
    struct Options {
        int width = 1280, height = 720;  // logical pixels
        std::string title = "小棠的方块世界";
        std::string data_dir;  // empty: the per-user directory
        std::string assets_dir;
        bool fixed_clock = false;  // the clock moves only by advance_clock (scripted runs)
        bool desktop_gl = false;   // skip the ES context, e.g. to test the fallback
    };

    explicit SdlPlatform(const Options& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The window and its GL context, made current on this thread (the one that draws). False,
    // with the reason in error(), when neither ES nor desktop GL gave one.
    bool open_window();
    // The audio device and the speech voice; without them the game stays quiet.
    void open_sound();
    // Whether the window and its context are open.
    bool ok() const { return _context != nullptr; }
    const std::string& error() const { return _error; }
    bool is_gles() const { return _gles; }
    static void* gl_proc(const char* name);
    // The calling thread gives way to every other: for work beside the frames that should use
    // only the time they leave (on two cores the frames' own rasteriser wants both).
    static void yield_to_the_frames();
    void swap_window();
    int drawable_width() const;
    int drawable_height() const;
    void advance_clock(double ms) { _fixed_ms += ms; }
    double wall_ms() const;  // real time since start, also when the game clock is fixed
    SdlText& text() { return _text; }

    double now_ms() const override;
    int screen_width() const override;
    int screen_height() const override;
    float display_scale() const override;

    std::vector<InputEvent> poll_events() override;
    bool is_key_down(Key key) const override;
    void inject_event(const InputEvent& event) override { _injected.push_back(event); }
    void inject_key(Key key, bool down) override;
    void start_text_input() override;
    void stop_text_input() override;
    void set_text_input_rect(int x, int y, int w, int h) override;

    AudioStream& music_stream() override;
    AudioStream& effects_stream() override;
    void speak(const SpeechRequest& request) override;
    void stop_speaking() override;
    void vibrate(int milliseconds) override;

    bool saves_beside_frame() const override { return true; }
    bool loads_over_frames() const override { return true; }
    FileStore& store() override { return _store; }
    const FileStore& store() const override { return _store; }

    TextMetrics measure_text(const std::string& utf8, const TextStyle& style) override {
        return _text.measure(utf8, style);
    }
    Image render_text(const std::string& utf8, const TextStyle& style) override {
        return _text.render(utf8, style);
    }
    Image load_asset_image(const std::string& name) override;
    void log(const std::string& message) override;

    // SDL's key codes to the game's keys; Unknown for the rest.
    static Key key_from_sdl(int keycode);
    static std::string default_data_dir();

  private:
    bool _create_window(bool gles);
    void _note_window_size();
    bool _sound_ready() const;
    void _translate(const SDL_Event& event, std::vector<InputEvent>& out);
    void _touch(InputEvent::Kind kind, int finger, float x, float y, std::vector<InputEvent>& out);
    int _claim_finger();
    void _release_finger(int index);

    Options _options;
    bool _video_started = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _gles = true;
    std::string _error = "the window is not open yet";
    // The window's size in logical pixels, as the game asks for it: the size asked for until the
    // window is open, then the window's own, read again at every window event.
    std::atomic<int> _screen_width, _screen_height;

    std::uint64_t _clock_start = 0;
    bool _fixed_clock = false;
    double _fixed_ms = 0.0;

    std::vector<InputEvent> _injected;
    std::set<Key> _held_keys, _injected_keys;
    std::map<std::int64_t, int> _finger_index;  // SDL finger id → finger index
    std::set<int> _fingers_in_use;
    int _mouse_finger = -1;  // the left button's finger while it is held

    FileStore _store;
    SdlText _text;
    std::unique_ptr<SdlAudioOutput> _audio;
    std::unique_ptr<EspeakSpeech> _speech;
    // Set once both above are made: the game may ask for sound from another thread meanwhile.
    std::atomic<bool> _sound_open{false};
    SdlHaptics _haptics;
};

}  // namespace platform
