/*
 * Backs the game's window, input, clock and sound with SDL. The constructor starts the clock and
 * sets hints; open_window() then tries an ES context before a desktop one, and open_sound() builds
 * audio and speech and raises an atomic flag. Until that flag is up, the stream getters hand out a
 * silent stream and speech calls do nothing. poll_events() returns injected events first, then
 * passes each SDL event through _translate(), which also keeps the tables of held keys and fingers
 * that later events and is_key_down() rely on.
 */
#include "platform/sdl/sdl_platform.h"

// Sections:
//   The window and the clock    the data folder, the window and its GL context, sizes and time
//   Input                       SDL's events as the game's touches, keys, text and notices
//   Sound, speech and the rest  the streams, speech, vibration, the log and the assets

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

constexpr const char* PREF_ORG = "xiaotang";
constexpr const char* PREF_APP = "blockworld";

// The stream handed out until the sound is open: it takes nothing.
class SilentStream : public AudioStream {
  public:
    // Reporting no room tells a writer to hold its samples; any pushed regardless are dropped.
    int frames_available() const override { return 0; }
    void push_frames(const float*, int) override {}
};

// Shared by both stream getters, which works because it has no state.
SilentStream g_silent;

// Must run before the window is made, since SDL chooses the window's pixel format from these
// attributes. The reset keeps a failed ES attempt from leaking into the desktop one.
void set_context_attributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into its own HDR target; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window and the clock

std::string SdlPlatform::default_data_dir() {
    // SDL allocates this string and creates the folder if needed; the copy below lets it be freed
    // at once. Null means no folder could be had, and the working directory serves instead.
    char* path = SDL_GetPrefPath(PREF_ORG, PREF_APP);
    if (!path) return ".";
    std::string dir(path);
    SDL_free(path);
    // SDL ends the path with a separator: "/a/b/" becomes "/a/b", while a lone "/" is kept because
    // it is the root.
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

SdlPlatform::SdlPlatform(const Options& options)
    : _options(options),
      _screen_width(options.width),
      _screen_height(options.height),
      _fixed_clock(options.fixed_clock),
      _store(options.data_dir.empty() ? default_data_dir() : options.data_dir) {
    // Read once here, before any other thread asks for the time: SDL starts its clock at the
    // first reading.
    _clock_start = SDL_GetPerformanceCounter();
    // Touch and mouse each arrive once: no synthetic mouse from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Sharp on high-density screens: Windows otherwise stretches a low-resolution picture.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
}

// Repeated calls are harmless: an open context returns true at once, and after a failure the video
// subsystem stays up, so a later call only retries the window.
bool SdlPlatform::open_window() {
    if (_context) return true;
    if (!_video_started) _video_started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!_video_started) {
        _error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Desktop GL is tried when the options demand it or when ES has failed. If both fail, error()
    // describes the desktop attempt, the last one made.
    if (_options.desktop_gl || !_create_window(true)) _create_window(false);
    if (!_context) return false;
    // The swap interval belongs to the current context, so it can be set only once one exists.
    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();  // SDL starts with text input on; the HUD asks for it when it needs it
    // Replaces the requested size with the one the system actually gave.
    _note_window_size();
    return true;
}

void SdlPlatform::open_sound() {
    if (_audio) return;
    _audio = std::make_unique<SdlAudioOutput>();
    // Speech writes into the ring owned by _audio, so _audio must be made first. With no device it
    // gets null instead of a ring that nothing would drain.
    _speech = std::make_unique<EspeakSpeech>(_audio->is_open() ? &_audio->speech() : nullptr);
    // Raised last, with release order: a thread that sees true through the acquire load in
    // _sound_ready() also sees both pointers fully set.
    _sound_open.store(true, std::memory_order_release);
}

bool SdlPlatform::_sound_ready() const {
    return _sound_open.load(std::memory_order_acquire);
}

SdlPlatform::~SdlPlatform() {
    // Lowered first so that sound calls turn silent before their objects go. Speech goes before
    // audio because it was given a pointer to audio's ring, and the context before the window it
    // was made for.
    _sound_open = false;
    _speech.reset();
    _audio.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Leaves _window and _context either both set or both null, so the caller can try again with the
// other profile.
bool SdlPlatform::_create_window(bool gles) {
    set_context_attributes(gles);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, _options.width, _options.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        _error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        _error =
            std::string(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError();
        // The window carries the attributes it was created with, so the next attempt needs a fresh
        // one.
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _gles = gles;
    // Drops the initial "not open yet" text, or the reason ES failed when desktop GL then worked.
    _error.clear();
    return true;
}

void SdlPlatform::yield_to_the_frames() {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
}

// Call it after open_window(): on some systems, Windows among them, addresses are valid only for
// the context current at the lookup.
void* SdlPlatform::gl_proc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void SdlPlatform::swap_window() {
    SDL_GL_SwapWindow(_window);
}

int SdlPlatform::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int SdlPlatform::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

double SdlPlatform::now_ms() const {
    return _fixed_clock ? _fixed_ms : wall_ms();
}

double SdlPlatform::wall_ms() const {
    auto ticks = SDL_GetPerformanceCounter() - _clock_start;
    // Converted to double before multiplying, so a long run cannot overflow an integer. With a 10
    // MHz counter, 25 000 ticks give 2.5 ms.
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::_note_window_size() {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    _screen_width = w;
    _screen_height = h;
}

int SdlPlatform::screen_width() const {
    return _screen_width;
}

int SdlPlatform::screen_height() const {
    return _screen_height;
}

float SdlPlatform::display_scale() const {
    int w = screen_width();
    // Drawable pixels per logical pixel: 2560 drawable over 1280 logical gives 2.0. A zero width
    // yields 1 rather than a division by zero.
    return w > 0 ? static_cast<float>(drawable_width()) / static_cast<float>(w) : 1.0f;
}

// ---------------------------------------------------------------------------------------------
// Input

Key SdlPlatform::key_from_sdl(int keycode) {
    // These are key codes, not scancodes, so they follow the keyboard layout: Key::W is the key
    // that types w, wherever it sits.
    switch (keycode) {
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_f:
            return Key::F;
        case SDLK_h:
            return Key::H;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_n:
            return Key::N;
        case SDLK_b:
            return Key::B;
        case SDLK_e:
            return Key::E;
        case SDLK_m:
            return Key::M;
        case SDLK_F5:
            return Key::F5;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return Key::Unknown;
    }
}

std::vector<InputEvent> SdlPlatform::poll_events() {
    std::vector<InputEvent> out;
    // The swap hands over the injected events and empties the queue in one step. They come ahead
    // of SDL's, and also arrive when there is no window.
    out.swap(_injected);
    if (!_window) return out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Must precede _translate(), whose Resize event takes its numbers from the stored size.
        if (event.type == SDL_WINDOWEVENT) _note_window_size();
        _translate(event, out);
    }
    return out;
}

// The lowest index not held: the mouse is finger 0 unless a real finger already is.
int SdlPlatform::_claim_finger() {
    // With 0 and 2 held the search stops at 1, so indexes stay small and are reused after a
    // release.
    int index = 0;
    while (_fingers_in_use.count(index)) ++index;
    _fingers_in_use.insert(index);
    return index;
}

void SdlPlatform::_release_finger(int index) {
    _fingers_in_use.erase(index);
}

void SdlPlatform::_touch(InputEvent::Kind kind, int finger, float x, float y,
                         std::vector<InputEvent>& out) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.x = x;
    e.y = y;
    out.push_back(e);
}

// Turns one SDL event into at most one game event, updating the key and finger tables on the way.
// Positions are in logical window pixels for mouse and touch alike.
void SdlPlatform::_translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    auto notice = [&out](Kind kind) {
        InputEvent e;
        e.kind = kind;
        out.push_back(e);
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Skips mouse events SDL derives from touches, other buttons, and a second press while
            // the left button's finger is still held.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                _mouse_finger >= 0)
                return;
            _mouse_finger = _claim_finger();
            _touch(Kind::TouchPress, _mouse_finger, static_cast<float>(ev.button.x),
                   static_cast<float>(ev.button.y), out);
            return;
        case SDL_MOUSEMOTION:
            // Movement without the button held is no drag; the game gets no hover events.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || _mouse_finger < 0) return;
            _touch(Kind::TouchDrag, _mouse_finger, static_cast<float>(ev.motion.x),
                   static_cast<float>(ev.motion.y), out);
            return;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press was taken, so each TouchRelease from the mouse
            // has a matching TouchPress.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                _mouse_finger < 0)
                return;
            _touch(Kind::TouchRelease, _mouse_finger, static_cast<float>(ev.button.x),
                   static_cast<float>(ev.button.y), out);
            _release_finger(_mouse_finger);
            _mouse_finger = -1;
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // SDL gives finger positions as fractions of the window: 0.25 across a 1280-wide
            // window becomes 320.
            float x = ev.tfinger.x * static_cast<float>(screen_width());
            float y = ev.tfinger.y * static_cast<float>(screen_height());
            auto it = _finger_index.find(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                // A repeated press of a known finger is dropped; otherwise it would claim a second
                // index that no release gives back.
                if (it != _finger_index.end()) return;
                int index = _claim_finger();
                _finger_index.emplace(ev.tfinger.fingerId, index);
                _touch(Kind::TouchPress, index, x, y, out);
            } else if (it != _finger_index.end()) {
                // Reached only by fingers whose press was recorded; moves and lifts of unknown
                // ones are ignored.
                bool up = ev.type == SDL_FINGERUP;
                _touch(up ? Kind::TouchRelease : Kind::TouchDrag, it->second, x, y, out);
                if (up) {
                    // The index is read through the iterator, so it must be released before the
                    // erase invalidates it.
                    _release_finger(it->second);
                    _finger_index.erase(it);
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = key_from_sdl(ev.key.keysym.sym);
            // Keys the game has no name for send no event and never count as held.
            if (key == Key::Unknown) return;
            bool down = ev.type == SDL_KEYDOWN;
            if (down)
                _held_keys.insert(key);
            else
                _held_keys.erase(key);
            InputEvent e;
            e.kind = down ? Kind::KeyDown : Kind::KeyUp;
            e.key = key;
            // Auto-repeat still sends KeyDown, marked here, while the held set is unchanged by
            // inserting the same key again.
            e.repeat = ev.key.repeat != 0;
            out.push_back(e);
            return;
        }
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.kind = Kind::TextInput;
            e.text = ev.text.text;
            out.push_back(e);
            return;
        }
        case SDL_TEXTEDITING: {
            InputEvent e;
            // Text an input method is still composing; the finished text arrives separately as
            // TextInput.
            e.kind = Kind::TextEditing;
            e.text = ev.edit.text;
            out.push_back(e);
            return;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                // SDL sends this for every size change, whether made by the user or by the
                // program. The new size travels in x and y.
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    InputEvent e;
                    e.kind = Kind::Resize;
                    e.x = static_cast<float>(screen_width());
                    e.y = static_cast<float>(screen_height());
                    out.push_back(e);
                    return;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys let go while another window has focus would otherwise stay held.
                    _held_keys.clear();
                    notice(Kind::FocusLost);
                    return;
                // Minimising counts as the same pause a phone signals when the app goes to the
                // background.
                case SDL_WINDOWEVENT_MINIMIZED:
                    notice(Kind::Paused);
                    return;
                default:
                    return;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            notice(Kind::Paused);
            return;
        case SDL_DROPFILE:  // a file dropped on the window: read here, taken by the game
            bring_in_file(read_incoming_file(ev.drop.file, IncomingFile::MAX_BYTES));
            // SDL passes ownership of the path string to the receiver, so it is freed here, once
            // the file has been read.
            SDL_free(ev.drop.file);
            return;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:  // a phone ending the app: the last chance to save
            notice(Kind::CloseRequested);
            return;
        default:
            return;
    }
}

bool SdlPlatform::is_key_down(Key key) const {
    // Real and injected keys are kept apart: letting go of one does not lift the other, and losing
    // focus clears only the real ones.
    return _held_keys.count(key) > 0 || _injected_keys.count(key) > 0;
}

// Changes only what is_key_down() reports; no KeyDown or KeyUp is queued, which takes
// inject_event().
void SdlPlatform::inject_key(Key key, bool down) {
    if (down)
        _injected_keys.insert(key);
    else
        _injected_keys.erase(key);
}

void SdlPlatform::start_text_input() {
    SDL_StartTextInput();
}
void SdlPlatform::stop_text_input() {
    SDL_StopTextInput();
}
void SdlPlatform::set_text_input_rect(int x, int y, int w, int h) {
    // Tells the system where text is being typed, so an input method can place its candidate list
    // beside it.
    SDL_Rect r{x, y, w, h};
    SDL_SetTextInputRect(&r);
}

// ---------------------------------------------------------------------------------------------
// Sound, speech and the rest

AudioStream& SdlPlatform::music_stream() {
    // Ask again rather than keep the reference: one taken before open_sound() finishes stays the
    // silent stream for good.
    return _sound_ready() ? _audio->music() : g_silent;
}
AudioStream& SdlPlatform::effects_stream() {
    return _sound_ready() ? _audio->effects() : g_silent;
}

void SdlPlatform::speak(const SpeechRequest& request) {
    // A request made before the sound is open is dropped, not saved for later.
    if (_sound_ready()) _speech->speak(request);
}

void SdlPlatform::stop_speaking() {
    if (_sound_ready()) _speech->stop();
}

void SdlPlatform::vibrate(int milliseconds) {
    // The haptics are a plain member made with the platform, so this does not wait for
    // open_sound().
    _haptics.vibrate(milliseconds);
}

void SdlPlatform::log(const std::string& message) {
    std::fprintf(stderr, "blockworld: %s\n", message.c_str());
}

Image SdlPlatform::load_asset_image(const std::string& name) {
    // Without an assets folder, or with a name is_safe_file_name() rejects, the caller gets a
    // default Image and no load is tried.
    if (_options.assets_dir.empty() || !is_safe_file_name(name)) return Image();
    return Image::load_png(_options.assets_dir + "/" + name);
}

}  // namespace platform
