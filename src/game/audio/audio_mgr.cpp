/*
 * Synthesises background music and sound effects sample by sample, and passes speech and vibration
 * requests to the platform. update() tops up the music stream with as many frames as it has room
 * for, while play_sfx() queues one effect on a separate stream. Both fill the shared mono buffer
 * and push it straight away through their stream's own limiter, so a fill and its push must not be
 * interleaved with another. Speech is rate limited and stripped of emoji first. The logs keep
 * recent requests up to a fixed limit.
 */
#include "game/audio/audio_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/utf8.h"

namespace {

// The names view string literals, so an entry owns nothing. Lookup is a linear search that returns
// the first match, so a repeated name would hide the later entry.
struct NamedSfx {
    std::string_view name;
    SfxDef def;
};

// clang-format off
constexpr NamedSfx SFX_TABLE[] = {
    {"break",         {240, 110,   90, 0.35f, true}},
    {"dig",           {185, 135,   45, 0.24f, true}},
    {"place",         {190, 330,   80, 0.35f, false}},
    {"tnt_fuse",      {1100, 750,  70, 0.35f, true}},
    {"tnt_tick",      {1100, 750,  70, 0.35f, true}},
    {"tnt_boom",      {140, 34,   300, 0.65f, true}},
    {"chest_open",    {523, 1046, 160, 0.42f, false}},
    {"victory",       {523, 1046, 160, 0.42f, false}},
    {"sword",         {760, 280,  130, 0.45f, false}},
    {"guardian",      {140, 92,   260, 0.5f,  false}},
    {"him",           {140, 92,   260, 0.5f,  false}},
    {"disc11",        {220, 88,   250, 0.45f, true}},
    {"disc13",        {330, 196,  240, 0.4f,  false}},
    {"animal",        {520, 680,  120, 0.35f, false}},
    {"egg",           {587, 1175, 180, 0.42f, false}},
    {"ring",          {784, 1318, 150, 0.36f, false}},
    {"door",          {300, 210,   90, 0.34f, false}},
    {"splash",        {360, 160,  140, 0.32f, true}},
    {"shoo",          {420, 660,  120, 0.38f, false}},
    {"portal_ignite", {196, 587,  280, 0.48f, false}},
    {"portal_travel", {240, 740,  320, 0.46f, false}},
    {"boing",         {220, 880,  220, 0.46f, false}},
    {"gacha",         {523, 1318, 240, 0.45f, false}},
    {"ultraman",      {392, 1046, 340, 0.48f, false}},
    {"hakimi",        {659, 988,  200, 0.42f, false}},
    {"swish",         {880, 440,  160, 0.36f, true}},
    {"sculk_ping",    {720, 1180, 140, 0.42f, false}},
    {"sculk_shriek",  {580, 170,  340, 0.54f, true}},
    {"warden_hb",     {88, 52,    220, 0.52f, false}},
    {"sonic_boom",    {320, 76,   320, 0.58f, true}},
    {"snowball",      {640, 360,  100, 0.32f, true}},
    {"wind",          {420, 1280, 220, 0.48f, true}},
    {"mace",          {180, 44,   300, 0.62f, true}},
    {"firework",      {520, 1520, 280, 0.46f, true}},
    {"dragon",        {160, 72,   350, 0.54f, true}},
    {"lucky",         {587, 1396, 240, 0.48f, false}},
    {"coaster",       {340, 480,  120, 0.3f,  false}},
    {"him_transform", {180, 760,  360, 0.58f, true}},
    {"lightning",     {920, 68,   320, 0.62f, true}},
    {"blink",         {880, 1480, 140, 0.42f, false}},
};
// clang-format on

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double ATTACK = 0.03;  // share of a note spent rising
// Decay rate per note length: the level falls to about exp(-3.4 * 0.97) = 0.037 by the end of a
// note.
constexpr double DECAY = 3.4;
constexpr double TEMPLE_VOLUME = 0.12, CALM_VOLUME = 0.09;
// The shares add up to 1, so a noisy effect has the same peak range as a pure sine.
constexpr double NOISE_SINE = 0.55, NOISE_SHARE = 0.45;

// The variation selector and the joiner are included, so removing an emoji leaves no invisible
// remains behind.
bool is_emoji_part(char32_t cp) {
    return cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || cp == 0xFE0F || cp == 0x200D;
}

// The Unicode White_Space set, so a full-width space around a message is trimmed too.
bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

template <typename T>
void append_log(std::vector<T>& log, T entry) {
    // The oldest entry goes first, which keeps the log at LOG_LIMIT entries.
    if (log.size() >= AudioMgr::LOG_LIMIT) log.erase(log.begin());
    log.push_back(std::move(entry));
}

}  // namespace

AudioMgr::AudioMgr(platform::Platform& platform, Rng rng) : _platform(platform), _rng(rng) {
    // The largest push is a full effect buffer; reserve once so frames never allocate.
    _mono.reserve(RATE / 2);
    // Two samples per frame, hence twice the mono reserve; both cover half a second.
    _stereo.reserve(RATE);
}

void AudioMgr::update() {
    int frames = _platform.music_stream().frames_available();
    if (frames <= 0) return;
    _fill_music(frames);
    _push(_platform.music_stream(), _music_limiter, frames);
}

void AudioMgr::_fill_music(int frames) {
    _mono.assign(static_cast<std::size_t>(frames), 0.0f);
    // Off keeps the buffer full of silence and the melody where it stopped.
    if (!music_enabled) return;
    for (float& sample : _mono) {
        // The sample is taken before the position advances, so each note is heard from its
        // position 0.
        sample = _melody_sample();
        _advance_melody();
    }
}

float AudioMgr::_melody_sample() const {
    // Any of the three moods selects the dark scale, but only temple_mood raises the volume:
    // nether_mood alone plays TEMPLE_NOTES at 0.09. The moods are read for every sample, so a
    // change can take effect in the middle of a note.
    bool dark = temple_mood || nether_mood || ancient_mood;
    const auto& scale = dark ? TEMPLE_NOTES : CALM_NOTES;
    double volume = temple_mood ? TEMPLE_VOLUME : CALM_VOLUME;
    // The melody repeats after eight notes, so both scales need at least eight entries.
    double f = scale[static_cast<std::size_t>(_note_index % 8)];
    double t = static_cast<double>(_note_pos) / NOTE_SAMPLES;
    // Rises linearly to 1 at t = 0.03 (0.5 at 0.015), then decays from exactly 1, so the two
    // halves meet without a jump.
    double envelope = t < ATTACK ? t / ATTACK : std::exp(-DECAY * (t - ATTACK));
    // Time restarts with each note; the envelope is 0 at that point, so the new sine starts from
    // silence.
    double s = static_cast<double>(_note_pos) / RATE;
    double wave = 0.0;
    for (const Partial& p : MELODY_VOICE) wave += p.weight * std::sin(TWO_PI * f * p.multiple * s);
    return static_cast<float>(wave * envelope * volume * MUSIC_GAIN);
}

void AudioMgr::_advance_melody() {
    if (++_note_pos < NOTE_SAMPLES) return;
    _note_pos = 0;
    ++_note_index;
}

void AudioMgr::play_sfx(const std::string& name) {
    if (!sound_enabled) return;
    // Logged before the lookup and the space check, so the log also holds unknown names and
    // effects that found no room.
    append_log(sfx_log, name);
    SfxDef def = sfx_def(name);
    platform::AudioStream& stream = _platform.effects_stream();
    // Appended after what is queued; what does not fit is squeezed, not mixed over.
    int frames = std::min(def.duration_ms * RATE / 1000, stream.frames_available());
    if (frames <= 0) return;
    _synthesise_sfx(def, frames);
    _push(stream, _effects_limiter, frames);
}

SfxDef AudioMgr::sfx_def(std::string_view name) {
    for (const NamedSfx& entry : SFX_TABLE)
        if (entry.name == name) return entry.def;
    // An unknown name is not an error: it gets the default effect.
    return SfxDef{};
}

void AudioMgr::_synthesise_sfx(const SfxDef& def, int frames) {
    _mono.resize(static_cast<std::size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        // Progress runs over the frames granted, not the nominal duration, so a shortened effect
        // still completes its whole sweep and fade.
        double t = static_cast<double>(i) / frames;
        // A squared fade: a quarter of the level is left halfway through.
        double envelope = (1.0 - t) * (1.0 - t);
        double f = def.f0 + (def.f1 - def.f0) * t;
        double value = std::sin(phase);
        // Random numbers are drawn for noisy effects only, so pure tones leave the generator's
        // sequence untouched.
        if (def.noise) value = NOISE_SINE * value + NOISE_SHARE * _rng.randf_range(-1.0, 1.0);
        _mono[static_cast<std::size_t>(i)] = static_cast<float>(value * envelope * def.volume);
        // The phase is accumulated because the pitch changes along the way; computing sin(2πft)
        // from the current pitch would bend the sweep. fmod keeps the phase within one turn.
        phase = std::fmod(phase + TWO_PI * f / RATE, TWO_PI);
    }
}

void AudioMgr::_push(platform::AudioStream& stream, PeakLimiter& limiter, int frames) {
    _stereo.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // The limiter runs once per frame and its result goes to both channels, so left and right
        // stay identical.
        float sample = limiter.process(_mono[static_cast<std::size_t>(i)]);
        _stereo[static_cast<std::size_t>(i) * 2] = sample;
        _stereo[static_cast<std::size_t>(i) * 2 + 1] = sample;
    }
    stream.push_frames(_stereo.data(), frames);
}

void AudioMgr::speak(const std::string& text, bool immediate) {
    if (!voice_enabled || text.empty()) return;
    double now = _platform.now_ms();
    // `immediate` skips the wait but still starts a new window below. _has_spoken lets the first
    // message through whatever the clock reads.
    if (!immediate && _has_spoken && now - _last_voice_ms < VOICE_GAP_MS) return;
    // The window starts before cleaning, so an emoji-only message still holds the voice.
    _has_spoken = true;
    _last_voice_ms = now;
    std::string spoken = clean_speech_text(text);
    if (spoken.empty()) return;
    // Reached only with something to say, so an emoji-only message does not cut off speech in
    // progress.
    _platform.stop_speaking();
    platform::SpeechRequest request;
    request.text = spoken;
    request.language = "zh";
    request.volume = VOICE_VOLUME;
    request.pitch = VOICE_PITCH;
    request.rate = VOICE_RATE;
    _platform.speak(request);
    // Moved last: the request above needed the text first. The log holds the cleaned text, not the
    // original.
    append_log(speech_log, std::move(spoken));
}

std::string AudioMgr::clean_speech_text(std::string_view text) {
    std::vector<char32_t> kept;
    for (char32_t cp : utf8::decode(text)) {
        if (is_emoji_part(cp)) continue;
        // "🎉 你好·世界" loses the emoji, gets a full-width comma for the dot, and is trimmed below to
        // "你好，世界".
        kept.push_back(cp == U'·' ? U'，' : cp);
    }
    auto first = std::find_if_not(kept.begin(), kept.end(), is_white_space);
    auto last = std::find_if_not(kept.rbegin(), kept.rend(), is_white_space).base();
    // With nothing but white space, `first` is the end and `last` the beginning; building a string
    // from that reversed range would be invalid.
    if (first >= last) return {};
    return utf8::encode(std::vector<char32_t>(first, last));
}

// Unlike sound and voice, no enabled flag is consulted here; the duration is passed on as given.
void AudioMgr::buzz(int ms) {
    append_log(buzz_log, ms);
    _platform.vibrate(ms);
}
