#include "platform/web/web_platform.h"

#include <emscripten/console.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>

// The browser side, in web_library.js.
extern "C" {
void bw_speak(const char* text, int volume, float pitch, float rate);
void bw_stop_speaking();
void bw_vibrate(int ms);
void bw_flush_storage();
void bw_canvas_corner(const char* selector, double* out);
void bw_focus_page();
void bw_typing_attach(void* platform);
void bw_typing_start();
void bw_typing_stop();
void bw_typing_place(int x, int y, int w, int h);
void bw_typing_settle();
void bw_lifecycle_attach(void* platform);
void bw_webgl_restored();
void bw_audio_pause(int paused);
void bw_screen_edges(double* out);
void bw_back_attach(void* platform);
void bw_back_hold(int hold);
void bw_files_attach(void* platform, double max_bytes);
int bw_file_pick();
void bw_file_hand_over(const char* name, const char* data, int size);
void bw_file_take(char* into);
}

namespace platform {

namespace {

// The canvas's size on the page in CSS pixels, and the device pixel ratio.
void canvas_css_size(int& w, int& h) {
    double cw = 0.0, ch = 0.0;
    emscripten_get_element_css_size(WebPlatform::CANVAS, &cw, &ch);
    w = std::max(1, static_cast<int>(std::lround(cw)));
    h = std::max(1, static_cast<int>(std::lround(ch)));
}

WebPlatform& self(void* user_data) {
    return *static_cast<WebPlatform*>(user_data);
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* user) {
    return self(user).handle_touch(type, *event);
}
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* user) {
    return self(user).handle_mouse(type, *event);
}
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* user) {
    return self(user).handle_key(type, *event);
}
EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    WebPlatform& device = self(user);
    if (event->hidden)
        device.handle_hidden();
    else
        device.handle_shown();
    return EM_FALSE;
}
EM_BOOL on_context_lost(int, const void*, void* user) {
    return self(user).handle_context_lost();
}
EM_BOOL on_context_restored(int, const void*, void* user) {
    return self(user).handle_context_restored();
}
const char* on_unload(int, const void*, void* user) {
    self(user).handle_hidden();
    return nullptr;  // no "leave this page?" question
}

}  // namespace

WebPlatform::WebPlatform() : _store(DATA_DIR) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The scene is drawn into its own HDR target; the canvas needs colour only.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attrs);
    if (context <= 0) {
        _error = "this browser gives no WebGL 2 context";
        return;
    }
    emscripten_webgl_make_context_current(context);
    _context = static_cast<int>(context);
    _enable_extensions();
    fit_canvas();
    _store.set_on_change([] { bw_flush_storage(); });
    _register_callbacks();
    bw_typing_attach(this);
    bw_lifecycle_attach(this);
    bw_back_attach(this);
    bw_files_attach(this, static_cast<double>(IncomingFile::MAX_BYTES));
    _read_screen_edges();
}

WebPlatform::~WebPlatform() {
    emscripten_html5_remove_all_event_listeners();
    if (_context) emscripten_webgl_destroy_context(_context);
}

void WebPlatform::_register_callbacks() {
    const char* target = CANVAS;
    emscripten_set_touchstart_callback(target, this, EM_TRUE, on_touch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, on_touch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, on_touch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, on_touch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, on_mouse);
    // Moves and the release are heard on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, on_mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_key);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, on_visibility);
    emscripten_set_beforeunload_callback(this, on_unload);
    emscripten_set_webglcontextlost_callback(target, this, EM_TRUE, on_context_lost);
    emscripten_set_webglcontextrestored_callback(target, this, EM_TRUE, on_context_restored);
}

void* WebPlatform::gl_proc(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

bool WebPlatform::fit_canvas() {
    int css_w = 0, css_h = 0;
    canvas_css_size(css_w, css_h);
    float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    if (ratio <= 0.0f) ratio = 1.0f;
    if (css_w == _css_w && css_h == _css_h && ratio == _pixel_ratio) return false;
    _css_w = css_w;
    _css_h = css_h;
    _pixel_ratio = ratio;
    _drawable_w = static_cast<int>(std::lround(css_w * ratio));
    _drawable_h = static_cast<int>(std::lround(css_h * ratio));
    emscripten_set_canvas_element_size(CANVAS, _drawable_w, _drawable_h);
    return true;
}

double WebPlatform::now_ms() const {
    static const double start = emscripten_get_now();
    return emscripten_get_now() - start;
}

// The safe-area insets and how far an on-screen keyboard reaches up, both in CSS pixels; a
// value that is not a number or below zero counts as none.
void WebPlatform::_read_screen_edges() {
    double edges[5] = {0, 0, 0, 0, 0};
    bw_screen_edges(edges);
    auto px = [](double v) { return std::isfinite(v) && v > 0.0 ? static_cast<float>(v) : 0.0f; };
    _insets = SafeInsets{px(edges[0]), px(edges[1]), px(edges[2]), px(edges[3])};
    _keyboard_cover = px(edges[4]);
}

std::vector<InputEvent> WebPlatform::poll_events() {
    _read_screen_edges();
    if (_early_focus_frames > 0 && --_early_focus_frames == 0 && !_typing) bw_typing_stop();
    // Window resizes and a turned device both show as a new canvas size.
    if (fit_canvas()) {
        InputEvent e;
        e.kind = InputEvent::Kind::Resize;
        e.x = static_cast<float>(_css_w);
        e.y = static_cast<float>(_css_h);
        _events.push_back(e);
    }
    std::vector<InputEvent> out;
    out.swap(_events);
    return out;
}

// The lowest index not held: the mouse is finger 0 unless a real finger already is.
int WebPlatform::_claim_finger() {
    int index = 0;
    while (_fingers_in_use.count(index)) ++index;
    _fingers_in_use.insert(index);
    return index;
}

void WebPlatform::_touch(InputEvent::Kind kind, int finger, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.x = x;
    e.y = y;
    _events.push_back(e);
}

bool WebPlatform::handle_touch(int type, const EmscriptenTouchEvent& event) {
    using Kind = InputEvent::Kind;
    _typing_at_touch(type == EMSCRIPTEN_EVENT_TOUCHSTART);
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        if (!t.isChanged) continue;
        float x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        auto it = _finger_index.find(static_cast<int>(t.identifier));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (it != _finger_index.end()) continue;
            int index = _claim_finger();
            _finger_index.emplace(static_cast<int>(t.identifier), index);
            _touch(Kind::TouchPress, index, x, y);
        } else if (it != _finger_index.end()) {
            bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            if (type == EMSCRIPTEN_EVENT_TOUCHEND) _focus_at_lift(x, y);
            _touch(up ? Kind::TouchRelease : Kind::TouchDrag, it->second, x, y);
            if (up) {
                _fingers_in_use.erase(it->second);
                _finger_index.erase(it);
            }
        }
    }
    // Taken whole, so the browser neither scrolls, zooms nor makes mouse clicks of it.
    return true;
}

bool WebPlatform::handle_mouse(int type, const EmscriptenMouseEvent& event) {
    using Kind = InputEvent::Kind;
    float x = static_cast<float>(event.targetX), y = static_cast<float>(event.targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event.button != 0 || _mouse_finger >= 0) return false;
        _typing_at_touch(true);
        _mouse_finger = _claim_finger();
        _touch(Kind::TouchPress, _mouse_finger, x, y);
        return true;
    }
    if (_mouse_finger < 0) return false;
    // Moves and the release are heard on the document, so their place is taken from the
    // canvas's own corner.
    double corner[2] = {0.0, 0.0};
    bw_canvas_corner(CANVAS, corner);
    x = static_cast<float>(event.clientX - corner[0]);
    y = static_cast<float>(event.clientY - corner[1]);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        _touch(Kind::TouchDrag, _mouse_finger, x, y);
        return false;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && event.button == 0) {
        _typing_at_touch(false);
        _focus_at_lift(x, y);
        _touch(Kind::TouchRelease, _mouse_finger, x, y);
        _fingers_in_use.erase(_mouse_finger);
        _mouse_finger = -1;
        return true;
    }
    return false;
}

Key WebPlatform::key_from_code(const std::string& code) {
    static const std::map<std::string, Key> keys = {
        {"KeyW", Key::W},
        {"KeyA", Key::A},
        {"KeyS", Key::S},
        {"KeyD", Key::D},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"Space", Key::Space},
        {"ShiftLeft", Key::Shift},
        {"ShiftRight", Key::Shift},
        {"KeyF", Key::F},
        {"KeyH", Key::H},
        {"KeyC", Key::C},
        {"KeyV", Key::V},
        {"KeyN", Key::N},
        {"KeyB", Key::B},
        {"KeyE", Key::E},
        {"KeyM", Key::M},
        {"F5", Key::F5},
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
    };
    auto it = keys.find(code);
    return it == keys.end() ? Key::Unknown : it->second;
}

// While a name is typed the hidden input element takes the letters, and an input method the
// keys it composes with (keyCode 229): only the keys that edit the field reach the game, and the
// letters never walk or fly. Otherwise a key is the game's and the browser does nothing with it.
bool WebPlatform::handle_key(int type, const EmscriptenKeyboardEvent& event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return false;  // the browser's shortcuts
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    Key key = key_from_code(event.code);
    if (key == Key::Unknown) return false;
    if (down && _typing && (!edits_field(key) || event.keyCode == IME_KEY_CODE)) return false;
    if (down)
        _held_keys.insert(key);
    else
        _held_keys.erase(key);
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    e.repeat = event.repeat != 0;
    _events.push_back(e);
    return true;
}

bool WebPlatform::edits_field(Key key) {
    return key == Key::Enter || key == Key::Backspace || key == Key::Escape || key == Key::Tab;
}

void WebPlatform::start_text_input() {
    _typing = true;
    bw_typing_start();
}

void WebPlatform::stop_text_input() {
    _typing = false;
    bw_typing_stop();
}

void WebPlatform::set_text_input_rect(int x, int y, int w, int h) {
    bw_typing_place(x, y, w, h);
}

void WebPlatform::handle_typed(InputEvent::Kind kind, const std::string& text) {
    // Text that comes before the game took up a focus made at a lift follows the tap in the
    // queue, so the field it opened receives it.
    if (!_typing && _early_focus_frames == 0) return;
    InputEvent e;
    e.kind = kind;
    e.text = text;
    _events.push_back(e);
}

// A finger going down ends a composition first, so its text comes before the touch; a finger
// lifting focuses the input element again, inside the touch, where phones open their keyboard.
void WebPlatform::_typing_at_touch(bool down) {
    if (!_typing) return;
    if (down)
        bw_typing_settle();
    else
        bw_typing_start();
}

void WebPlatform::_focus_at_lift(float x, float y) {
    if (_typing) return;  // focused again by _typing_at_touch
    for (const PixelRect& r : _keyboard_targets) {
        if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) continue;
        bw_typing_start();
        _early_focus_frames = EARLY_FOCUS_FRAMES;
        return;
    }
}

void WebPlatform::set_back_closes_panel(bool closes) {
    if (closes == _back_held) return;
    _back_held = closes;
    bw_back_hold(closes ? 1 : 0);
}

void WebPlatform::handle_back() {
    _back_held = false;  // the browser took the entry away
    for (auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
        InputEvent e;
        e.kind = kind;
        e.key = Key::Escape;
        _events.push_back(e);
    }
}

void WebPlatform::handle_hidden() {
    // Keys let go while the page is away would otherwise stay held.
    _held_keys.clear();
    InputEvent e;
    e.kind = InputEvent::Kind::Paused;
    if (_urgent)
        _urgent(e);
    else
        _events.push_back(e);
    bw_stop_speaking();
    bw_audio_pause(1);
    // Written even when nothing changed: a flush cut short by the last hide gets another go.
    bw_flush_storage();
}

void WebPlatform::handle_shown() {
    _held_keys.clear();
    bw_audio_pause(0);
    // Keys reach the game again without a click first.
    bw_focus_page();
}

void WebPlatform::handle_storage_failed() {
    InputEvent e;
    e.kind = InputEvent::Kind::SaveFailed;
    _events.push_back(e);
}

void WebPlatform::handle_stand_down() {
    handle_hidden();
    emscripten_pause_main_loop();
}

// The default would leave the context lost for good; prevented, the browser gives it back.
bool WebPlatform::handle_context_lost() {
    _context_lost = true;
    return true;
}

bool WebPlatform::handle_context_restored() {
    _context_lost = false;
    _context_restored = true;
    return true;
}

bool WebPlatform::take_restored_context() {
    if (!_context_restored) return false;
    _context_restored = false;
    bw_webgl_restored();
    _enable_extensions();  // a restored context starts without them
    return true;
}

// Programs then compile on the browser's own threads, side by side.
void WebPlatform::_enable_extensions() {
    emscripten_webgl_enable_extension(_context, "KHR_parallel_shader_compile");
}

bool WebPlatform::is_key_down(Key key) const {
    return _held_keys.count(key) > 0 || _injected_keys.count(key) > 0;
}

void WebPlatform::inject_key(Key key, bool down) {
    if (down)
        _injected_keys.insert(key);
    else
        _injected_keys.erase(key);
}

void WebPlatform::speak(const SpeechRequest& request) {
    bw_speak(request.text.c_str(), request.volume, request.pitch, request.rate);
}

void WebPlatform::stop_speaking() {
    bw_stop_speaking();
}

void WebPlatform::vibrate(int milliseconds) {
    if (milliseconds > 0) bw_vibrate(milliseconds);
}

Image WebPlatform::load_asset_image(const std::string& name) {
    // The avatar pictures are packed into the module under /assets.
    if (!is_safe_file_name(name)) return Image();
    return Image::load_png(std::string("/assets/") + name);
}

Platform::HandOver WebPlatform::hand_over_file(const std::string& name, const std::string& data) {
    // Shared where the browser can (a tablet sends it on directly), else downloaded.
    bw_file_hand_over(name.c_str(), data.data(), static_cast<int>(data.size()));
    return {name, FileError::NONE};
}

bool WebPlatform::open_file_picker() {
    return bw_file_pick() != 0;
}

void WebPlatform::handle_file(const std::string& name, std::size_t size, bool too_large) {
    IncomingFile file;
    file.name = name;
    if (too_large) {
        file.error = FileError::TOO_LARGE;
    } else {
        std::string bytes(size, '\0');
        bw_file_take(bytes.data());
        file.bytes = std::move(bytes);
    }
    bring_in_file(std::move(file));
}

void WebPlatform::log(const std::string& message) {
    emscripten_console_log(message.c_str());
}

}  // namespace platform

// Called by the page's input element (web_library.js): text committed, and what the input method
// is composing.
extern "C" EMSCRIPTEN_KEEPALIVE void bw_typed(void* platform, const char* text) {
    static_cast<platform::WebPlatform*>(platform)->handle_typed(
        platform::InputEvent::Kind::TextInput, text);
}
extern "C" EMSCRIPTEN_KEEPALIVE void bw_back(void* platform) {
    static_cast<platform::WebPlatform*>(platform)->handle_back();
}
extern "C" EMSCRIPTEN_KEEPALIVE void bw_composing(void* platform, const char* text) {
    static_cast<platform::WebPlatform*>(platform)->handle_typed(
        platform::InputEvent::Kind::TextEditing, text);
}

// Called by the page's storage (web_storage.js) and by the page when another tab takes play.
extern "C" EMSCRIPTEN_KEEPALIVE void bw_storage_failed(void* platform) {
    static_cast<platform::WebPlatform*>(platform)->handle_storage_failed();
}
// Called by the page when a file was picked or dropped (web_library.js): its bytes wait there.
extern "C" EMSCRIPTEN_KEEPALIVE void bw_file_brought(void* platform, const char* name, double size,
                                                     int too_large) {
    static_cast<platform::WebPlatform*>(platform)->handle_file(name, static_cast<std::size_t>(size),
                                                               too_large != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void bw_stand_down(void* platform) {
    static_cast<platform::WebPlatform*>(platform)->handle_stand_down();
}
