#pragma once
// The one interface between the game and the device. Each backend (sdl/, web/, headless/)
// implements it; game/ sees nothing else of the device.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/color.h"
#include "engine/image.h"
#include "platform/file_store.h"

namespace platform {

enum class Key {
    Unknown,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Shift,
    F,
    H,
    C,
    V,
    N,
    B,
    E,
    M,
    F5,
    Escape,
    Enter,
    Backspace,
    Tab,
};

struct InputEvent {
    enum class Kind {
        TouchPress,  // finger, x, y (logical pixels)
        TouchDrag,
        TouchRelease,
        KeyDown,  // key, repeat
        KeyUp,
        TextInput,    // text (UTF-8, from the IME), committed
        TextEditing,  // text: what the IME is composing (pinyin being typed); empty ends it
        Resize,       // x, y hold the new logical size
        Paused,       // the app went to the background
        FocusLost,
        CloseRequested,
        SaveFailed,  // what was written did not reach the device's storage; it keeps trying
    };
    Kind kind = Kind::TouchPress;
    int finger = 0;
    float x = 0.0f, y = 0.0f;
    Key key = Key::Unknown;
    bool repeat = false;
    std::string text;
};

// A stream of stereo 16-bit frames at 22 050 Hz that reports how many frames it can take,
// so the game synthesises exactly what fits.
class AudioStream {
  public:
    static constexpr int SAMPLE_RATE = 22050;
    virtual ~AudioStream() = default;
    virtual int frames_available() const = 0;
    // Pushes interleaved left/right samples in −1 … 1; frames beyond what fits are dropped.
    virtual void push_frames(const float* interleaved_stereo, int frames) = 0;
};

struct SpeechRequest {
    std::string text;
    std::string language;  // "zh"
    int volume = 80;       // 0–100
    float pitch = 1.0f;    // 1 is the voice's normal pitch
    float rate = 1.0f;     // 1 is the voice's normal speed
};

// Text rendered by the platform's fonts (CJK and colour emoji), for labels and the HUD.
struct TextStyle {
    int size_px = 16;
    std::uint32_t color = 0xffffffff;  // 0xRRGGBBAA
    int outline_px = 0;
    std::uint32_t outline_color = 0x000000ff;
};

struct TextMetrics {
    int width = 0;
    int height = 0;
    int ascent = 0;
};

// The edges of the screen that a notch, rounded corners or a home bar cover, in logical pixels.
// The world draws under them; buttons and text keep out of them.
struct SafeInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool operator==(const SafeInsets&) const = default;
};

// A rectangle in window (logical) pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// A file brought in from outside the game's storage: its name as the device gave it (no folder)
// and its bytes, or nothing with the reason it could not be read (TOO_LARGE past the limit).
struct IncomingFile {
    // The most a backend reads of one: far above any world the game writes.
    static constexpr std::uintmax_t MAX_BYTES = 256u << 20;
    std::string name;
    std::optional<std::string> bytes;
    FileError error = FileError::NONE;
};

// Reads a file the person chose (a path on the command line, a file dropped on the window) of
// at most `max_bytes`, for bring_in_file. The name kept is the path's last part.
IncomingFile read_incoming_file(const std::string& path, std::uintmax_t max_bytes);

class Platform {
  public:
    virtual ~Platform() = default;

    // Clock and screen.
    virtual double now_ms() const = 0;     // milliseconds since start
    virtual int screen_width() const = 0;  // logical pixels
    virtual int screen_height() const = 0;
    virtual float display_scale() const { return 1.0f; }
    virtual SafeInsets safe_insets() const { return {}; }
    // How much of the screen's bottom an on-screen keyboard covers now, in logical pixels.
    virtual float keyboard_cover() const { return 0.0f; }

    // Input: events since the last call, and the polled state of keys.
    virtual std::vector<InputEvent> poll_events() = 0;
    virtual bool is_key_down(Key key) const = 0;
    // Scripted runs put input in as if the device had sent it: the event is delivered by the next
    // poll_events and the key counts as held until released.
    virtual void inject_event(const InputEvent& event) = 0;
    virtual void inject_key(Key key, bool down) = 0;
    virtual void start_text_input() {}
    virtual void stop_text_input() {}
    // Where the field being typed into is, in window pixels, so an IME's candidate list opens
    // beside it rather than over it.
    virtual void set_text_input_rect(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    // Where a tap opens the keyboard (a name field, a button that shows one), in window pixels.
    // A browser opens a phone's keyboard only for a focus made inside the touch itself, so a
    // backend that needs it focuses its input at once when a finger lifts there, before the game
    // has seen the tap.
    virtual void set_keyboard_targets(const std::vector<PixelRect>& /*targets*/) {}
    // While true, a device's own back (the browser's back button) closes the panel on top,
    // delivered as an Escape key, instead of leaving the game. Told every frame.
    virtual void set_back_closes_panel(bool /*closes*/) {}

    // Sound, speech and vibration.
    virtual AudioStream& music_stream() = 0;
    virtual AudioStream& effects_stream() = 0;
    virtual void speak(const SpeechRequest& request) = 0;  // interrupts what is being said
    virtual void stop_speaking() = 0;
    virtual void vibrate(int milliseconds) = 0;

    // Per-user storage. Names are plain file names inside the data directory; a name with a path
    // separator or starting with '.' is refused. Writes go to a temporary file that is synced and
    // renamed over the old one, so a crash mid-write leaves the previous file whole.
    // Every backend keeps its files in one FileStore (a folder of its own on each device).
    virtual FileStore& store() = 0;
    virtual const FileStore& store() const = 0;
    bool file_exists(const std::string& name) const { return store().exists(name); }
    std::optional<std::string> read_file(const std::string& name) const {
        return store().read(name);
    }
    bool write_file(const std::string& name, const std::string& data) {
        return store().write(name, data);
    }
    bool remove_file(const std::string& name) { return store().remove(name); }
    bool rename_file(const std::string& from, const std::string& to) {
        return store().rename(from, to);
    }
    // Whether a save may be written on a worker thread while frames go on (a device with threads
    // whose store needs nothing of the frame thread after a write).
    virtual bool saves_beside_frame() const { return false; }
    // Whether a child's world loads over the next frames, behind a loading card, rather than in
    // the frame that asks for it: on a worker thread where saves go beside the frame, else a
    // step a frame.
    virtual bool loads_over_frames() const { return false; }

    // A file to hand to the person holding the device, outside the game's own storage (a
    // child's world to carry elsewhere): written under "exports" beside the saves, or offered
    // as a download where the device has no folder to show. Where it went, for the log and the
    // screen, or why it could not be handed over.
    struct HandOver {
        std::string where;  // a path, or how it was offered; "" when it failed
        FileError error = FileError::NONE;
    };
    static constexpr const char* EXPORTS_FOLDER = "exports";
    virtual HandOver hand_over_file(const std::string& name, const std::string& data);
    // Asks for a file to bring in (a browser's file picker), which arrives as an incoming file;
    // false where the device has no picker (a desktop window takes a dropped file instead).
    virtual bool open_file_picker() { return false; }
    // Files brought to the game from outside (dropped on the window or page, picked in a file
    // picker, named at start), each read whole or with why not, oldest first.
    void bring_in_file(IncomingFile file) { _incoming.push_back(std::move(file)); }
    std::vector<IncomingFile> take_incoming_files() { return std::exchange(_incoming, {}); }
    // Today on the device's own calendar, "yyyy-mm-dd".
    virtual std::string local_date() const;

    // Text rasterising; an empty image where the backend has no fonts.
    virtual TextMetrics measure_text(const std::string& utf8, const TextStyle& style) = 0;
    virtual Image render_text(const std::string& utf8, const TextStyle& style) = 0;

    // A picture that ships with the game (assets/), or an empty image.
    virtual Image load_asset_image(const std::string& name) = 0;

    // One line for a grown-up, said when the game recovers from something on its own (a save
    // set aside, a write that failed, an unknown action). Never shown to the child.
    virtual void log(const std::string& message) = 0;

  private:
    std::vector<IncomingFile> _incoming;
};

// 0xRRGGBBAA for a TextStyle, each channel clamped to 0–1 and rounded.
std::uint32_t pack_rgba(Color c);

// True for a plain file name that cannot leave the data directory.
bool is_safe_file_name(const std::string& name);

}  // namespace platform
