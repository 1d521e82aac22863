#pragma once
// game/audio/: every sound of the game, synthesised sample by sample: the effects, the music
// and the speech and vibration calls, fed to the platform's streams.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rng.h"
#include "game/audio/peak_limiter.h"
#include "platform/platform.h"

// One synthesised effect: a sine (optionally half noise) sliding from f0 to f1 under a (1 − t)²
// envelope.
struct SfxDef {
    float f0 = 440.0f, f1 = 520.0f;
    int duration_ms = 90;  // whole milliseconds, so the sample count truncates exactly
    float volume = 0.35f;
    bool noise = false;
};

// Every sound of the game, made from code: an endless melody and short effects synthesised on the
// frame thread into the platform's two streams, messages read aloud in a Chinese voice, and short
// vibrations. Main owns it and is its only caller.
class AudioMgr {
  public:
    static constexpr int RATE = platform::AudioStream::SAMPLE_RATE;
    static constexpr int NOTE_SAMPLES = RATE * 115 / 100;  // 1.15 s, truncated
    static constexpr std::array<float, 8> CALM_NOTES{261.63f, 329.63f, 392.0f,  523.25f,
                                                     440.0f,  392.0f,  329.63f, 293.66f};
    static constexpr std::array<float, 8> TEMPLE_NOTES{146.83f, 155.56f, 185.0f,  196.0f,
                                                       220.0f,  196.0f,  155.56f, 146.83f};
    // How the melody is voiced: the note's own partial and the octave below, then the overtones
    // that carry it on a phone's or tablet's small speaker (300 Hz to 3 kHz), so the dark scale
    // under 300 Hz is heard there too. Each partial is (multiple of the note, weight).
    struct Partial {
        double multiple, weight;
    };
    static constexpr std::array<Partial, 7> MELODY_VOICE{
        {{1.0, 0.62}, {0.5, 0.28}, {2.0, 0.5}, {3.0, 0.7}, {4.0, 0.5}, {5.0, 0.35}, {6.0, 0.22}}};
    // The melody's level over the mood's volume, so the music sits near the speech's loudness.
    static constexpr double MUSIC_GAIN = 1.2;
    // The most each stream lets through: together under full scale, so their sum never clips.
    static constexpr float MUSIC_CEILING = 0.34f, EFFECTS_CEILING = 0.65f;
    static constexpr double VOICE_GAP_MS = 1500.0;
    static constexpr int VOICE_VOLUME = 80;
    static constexpr float VOICE_PITCH = 1.08f;
    static constexpr float VOICE_RATE = 0.96f;
    // The logs keep only this many recent entries, so a long session cannot grow them for ever.
    static constexpr std::size_t LOG_LIMIT = 1024;

    explicit AudioMgr(platform::Platform& platform, Rng rng = Rng::from_entropy());

    // Once a frame: tops the music stream up to what it can take.
    void update();
    void play_sfx(const std::string& name);
    void speak(const std::string& text, bool immediate = false);
    void buzz(int ms);

    // The effect a name plays; an unknown name gets the default blip.
    static SfxDef sfx_def(std::string_view name);
    // What the voice reads of a message: emoji and their joiners removed, "·" read as a pause.
    static std::string clean_speech_text(std::string_view text);

    int note_index() const { return _note_index; }
    int note_position() const { return _note_pos; }

    // Saved with the profile; toggled from the HUD.
    bool sound_enabled = true;
    bool music_enabled = true;
    bool voice_enabled = true;
    // Set by Main: any of them turns the melody dark.
    bool temple_mood = false;
    bool nether_mood = false;
    bool ancient_mood = false;

    // What was played (effect names, while sound is on), spoken (cleaned text) and buzzed (ms),
    // oldest first; the script runner drains them.
    std::vector<std::string> sfx_log;
    std::vector<std::string> speech_log;
    std::vector<int> buzz_log;

  private:
    void _fill_music(int frames);
    float _melody_sample() const;
    void _advance_melody();
    void _synthesise_sfx(const SfxDef& def, int frames);
    void _push(platform::AudioStream& stream, PeakLimiter& limiter, int frames);

    platform::Platform& _platform;
    Rng _rng;
    int _note_index = 0;
    int _note_pos = 0;
    bool _has_spoken = false;
    double _last_voice_ms = 0.0;
    PeakLimiter _music_limiter{MUSIC_CEILING, 0.15f * RATE};
    PeakLimiter _effects_limiter{EFFECTS_CEILING, 0.05f * RATE};
    std::vector<float> _mono;    // one channel of what is being synthesised
    std::vector<float> _stereo;  // the same, interleaved for the stream
};
