#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/platform.h"
#include "platform/web/web_audio_output.h"
#include "platform/web/web_text.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace platform {

// The browser: a WebGL 2 context on the page's canvas, sized to the window at the device pixel
// ratio; touch (every finger), the mouse as finger 0 and the keyboard from the page's events;
// Web Audio, the browser's speech and vibration; text drawn by the browser's canvas; saves in
// IndexedDB behind an in-memory folder that is flushed after every change and when the page hides.
class WebPlatform : public Platform {
  public:
    static constexpr const char* CANVAS = "#canvas";
    static constexpr const char* DATA_DIR = "/data";  // mounted on IndexedDB before main runs

    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // False, with the reason in error(), when the browser gave no WebGL 2 context.
    bool ok() const { return _context != 0; }
    const std::string& error() const { return _error; }
    static void* gl_proc(const char* name);
    int drawable_width() const { return _drawable_w; }
    int drawable_height() const { return _drawable_h; }
    // Matches the canvas to its size on the page and the pixel ratio; true when it changed.
    bool fit_canvas();
    // The page is about to go out of sight or away, and may get no further frame: the handler
    // must act on the notice (save) at once, before the store is flushed.
    void on_urgent_notice(std::function<void(const InputEvent&)> handler) {
        _urgent = std::move(handler);
    }

    double now_ms() const override;
    int screen_width() const override { return _css_w; }
    int screen_height() const override { return _css_h; }
    float display_scale() const override { return _pixel_ratio; }
    SafeInsets safe_insets() const override { return _insets; }
    float keyboard_cover() const override { return _keyboard_cover; }

    std::vector<InputEvent> poll_events() override;
    bool is_key_down(Key key) const override;
    void inject_event(const InputEvent& event) override { _events.push_back(event); }
    void inject_key(Key key, bool down) override;
    // A name field has the keyboard: the page's hidden input element is focused over it.
    void start_text_input() override;
    void stop_text_input() override;
    void set_text_input_rect(int x, int y, int w, int h) override;
    void set_keyboard_targets(const std::vector<PixelRect>& targets) override {
        _keyboard_targets = targets;
    }
    void set_back_closes_panel(bool closes) override;
    // The browser's back while the page held it: the panel on top is to close.
    void handle_back();

    AudioStream& music_stream() override { return _audio.music(); }
    AudioStream& effects_stream() override { return _audio.effects(); }
    void speak(const SpeechRequest& request) override;
    void stop_speaking() override;
    void vibrate(int milliseconds) override;

    // No threads here: a child's world loads a step a frame behind its loading card.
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
    void log(const std::string& message) override;  // the browser's console
    HandOver hand_over_file(const std::string& name, const std::string& data) override;
    bool open_file_picker() override;
    // A file the page's picker or a drop on the page brought: its bytes wait on the page.
    void handle_file(const std::string& name, std::size_t size, bool too_large);

    // KeyboardEvent.code ("KeyW", "ArrowUp", ...) to the game's keys; Unknown for the rest.
    static Key key_from_code(const std::string& code);
    // The keys the game still hears while a name is typed; the rest go to the input element.
    static bool edits_field(Key key);

    // What the input element sends: committed text (TextInput) or what the input method is
    // composing (TextEditing, empty when it ends); heard only while a field has the keyboard.
    void handle_typed(InputEvent::Kind kind, const std::string& text);

    // The page's event callbacks (html5.h calls them with this platform as user data).
    bool handle_touch(int type, const EmscriptenTouchEvent& event);
    bool handle_mouse(int type, const EmscriptenMouseEvent& event);
    bool handle_key(int type, const EmscriptenKeyboardEvent& event);
    void handle_hidden();
    void handle_shown();

    // The page's storage could not keep a save (it retries on its own): the game tells the child.
    void handle_storage_failed();
    // Another tab takes over play: the world is saved and this page's game stops for good.
    void handle_stand_down();
    // The browser took the GPU away (the picture is gone) or gave it back.
    bool handle_context_lost();
    bool handle_context_restored();
    // True while the browser holds the GPU back: the game waits, drawing nothing.
    bool context_lost() const { return _context_lost; }
    // True once after the browser gave a lost context back, with its extensions on again: every
    // GL object of before is gone and must be made again.
    bool take_restored_context();

  private:
    void _register_callbacks();
    void _touch(InputEvent::Kind kind, int finger, float x, float y);
    int _claim_finger();
    void _typing_at_touch(bool down);
    // A finger or the mouse lifting on a keyboard target focuses the input element there and
    // then, inside the event, where a phone opens its keyboard.
    void _focus_at_lift(float x, float y);
    void _read_screen_edges();
    void _enable_extensions();

    static constexpr unsigned long IME_KEY_CODE = 229;  // a key the input method is composing with
    static constexpr int EARLY_FOCUS_FRAMES = 3;

    int _context = 0;
    std::string _error;
    int _css_w = 0, _css_h = 0;
    int _drawable_w = 0, _drawable_h = 0;
    float _pixel_ratio = 1.0f;

    std::vector<InputEvent> _events;
    std::set<Key> _held_keys, _injected_keys;
    std::map<int, int> _finger_index;  // the browser's touch identifier → finger index
    std::set<int> _fingers_in_use;
    int _mouse_finger = -1;
    std::function<void(const InputEvent&)> _urgent;
    bool _typing = false;  // a name field has the keyboard
    bool _context_lost = false, _context_restored = false;
    std::vector<PixelRect> _keyboard_targets;
    // Frames left for the game to take up a focus made at a lift; then it is let go again.
    int _early_focus_frames = 0;
    bool _back_held = false;  // the page holds a history entry for the back button
    SafeInsets _insets;
    float _keyboard_cover = 0.0f;

    FileStore _store;
    WebText _text;
    WebAudioOutput _audio;
};

}  // namespace platform
