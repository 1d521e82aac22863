/*
 * Checks the audio manager by running it against the headless platform, whose clock moves only
 * when a test advances it and whose two streams record what they played. Most tests let the
 * manager push samples, advance the clock so the device plays them, then compare the recording
 * with formulas written out again here or with a second, undisturbed run. Pushed frames tell where
 * a change takes effect, played samples tell what was heard, and the two differ by whatever is
 * still queued. Speech and vibration are read from the platform's own lists, and the last tests
 * cover the sound file, the mix of both streams and the limiter.
 */
#include "game/audio/audio_mgr.h"

// Sections:
//   Melody                  the notes, the moods' scales, music off and on
//   Effects                 each effect's sound, and what fits in a full buffer
//   Speech                  the voice's rules and what is read aloud
//   The headless recording  a run written as a sound file

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "harness/test_folders.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int NOTE = AudioMgr::NOTE_SAMPLES;
// Counted in stereo frames. The lengths expected further down add up to 7717, which is 350 ms at
// 22050 Hz.
constexpr int EFFECTS_CAPACITY = platform::HeadlessPlatform::EFFECTS_BUFFER_FRAMES;

// The melody's value at `pos` samples into a note of frequency f, voiced with the manager's
// partials at its gain.
double melody_value(int pos, double f, double volume) {
    // Time runs as a fraction of the note for the envelope but in seconds for the wave. The
    // envelope climbs in a straight line to 1 at 3 % of the note, then decays exponentially; both
    // branches meet at 1, so there is no jump.
    double t = static_cast<double>(pos) / NOTE;
    double envelope = t < 0.03 ? t / 0.03 : std::exp(-3.4 * (t - 0.03));
    double s = static_cast<double>(pos) / 22050.0;
    double wave = 0.0;
    for (const AudioMgr::Partial& p : AudioMgr::MELODY_VOICE)
        wave += p.weight * std::sin(TWO_PI * f * p.multiple * s);
    return wave * envelope * volume * AudioMgr::MUSIC_GAIN;
}

// The tonal part of sample i of an effect squeezed into n samples (phase advanced per sample).
struct SweepTone {
    // One entry per sample. Sample i uses the phase summed before its own step, so sample 0 is
    // sin(0), and its fade is (1 - i/n) squared: halfway through, a quarter of the level is left.
    std::vector<double> phase, envelope;
    SweepTone(const SfxDef& def, int n) {
        double p = 0.0;
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / n;
            phase.push_back(p);
            envelope.push_back((1 - t) * (1 - t));
            // The frequency changes with every sample, so the phase has to be summed step by step;
            // multiplying the current frequency by the elapsed time would give a different pitch.
            // A smaller n runs through the same f0 to f1 slide in fewer steps.
            p += TWO_PI * (def.f0 + (def.f1 - def.f0) * t) / 22050.0;
        }
    }
};

// Gives each test a fresh platform and manager. The platform is declared first because the manager
// is constructed with it and plays through it; members are built in declaration order and
// destroyed in reverse. The fixed seed makes the noise in the effects the same on every run.
class AudioMgrTest : public ::testing::Test {
  protected:
    platform::HeadlessPlatform platform{::testing::TempDir()};
    AudioMgr audio{platform, Rng(7)};

    // Recording starts before anything is pushed, so index 0 of a recording is the first sample of
    // the run and tests can compare positions directly.
    void SetUp() override { platform.set_audio_recording(true); }

    // Game frames at 60 Hz: the manager tops up, then the device plays a frame's worth.
    void run_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Topping up comes before advancing. The other way round, the first frame would play
            // an empty buffer and shift every later sample against the expected melody.
            audio.update();
            platform.advance_ms(FRAME_MS);
        }
    }
    // Left channel of what a stream played; checks the right one matches.
    static std::vector<float> left_channel(const platform::RecordingAudioStream& stream) {
        const std::vector<float>& played = stream.played();
        std::vector<float> left;
        // Samples are interleaved left, right. The check is an EXPECT because gtest's ASSERT
        // macros return without a value and so cannot be used in a function that returns one.
        for (std::size_t i = 0; i + 1 < played.size(); i += 2) {
            EXPECT_EQ(played[i], played[i + 1]) << "frame " << i / 2;
            left.push_back(played[i]);
        }
        return left;
    }
    int play_and_count(const std::string& name) {
        // Measures what the call added, so sound already queued does not count. The result is 0
        // when the effect is dropped, and smaller than the effect's usual length when it had to be
        // squeezed.
        std::size_t before = platform.effects().pushed_frames();
        audio.play_sfx(name);
        return static_cast<int>(platform.effects().pushed_frames() - before);
    }
    // 400 ms is 8820 frames, more than the full 7717-frame buffer, so nothing is left queued
    // afterwards.
    void drain_effects() { platform.advance_ms(400.0); }
};

// ---------------------------------------------------------------------------------------------
// Melody

TEST_F(AudioMgrTest, MelodyNoteRisesForThreePercentThenDecays) {
    run_frames(150);  // a little over two notes
    std::vector<float> music = left_channel(platform.music());
    ASSERT_GT(music.size(), static_cast<std::size_t>(2 * NOTE));

    EXPECT_EQ(music[0], 0.0f);  // phase 0 and no envelope yet
    // Positions 760 to 762 straddle the point where the rise turns into the decay; the others
    // sample the early rise, the long fade and the note's last sample.
    for (int pos : {1, 100, 380, 760, 761, 762, 1500, 12000, NOTE - 1})
        EXPECT_NEAR(music[pos], melody_value(pos, 261.63, 0.09), 1e-6) << pos;
    // The next note starts again at phase 0, a step up the scale.
    EXPECT_EQ(music[NOTE], 0.0f);
    for (int pos : {1, 761, 9000})
        EXPECT_NEAR(music[NOTE + pos], melody_value(pos, 329.63, 0.09), 1e-6) << pos;

    auto loudest = std::max_element(music.begin(), music.begin() + NOTE,
                                    [](float a, float b) { return std::abs(a) < std::abs(b); });
    // The loudest sample need not sit exactly where the envelope peaks, because it must also fall
    // on a crest of the wave. One period of 261.63 Hz is about 84 samples, hence a range and not
    // one position.
    long peak_at = std::distance(music.begin(), loudest);
    EXPECT_GT(peak_at, 500);  // 3 % of a note is sample 761
    EXPECT_LT(peak_at, 1100);
    float tail = 0.0f;
    for (int i = NOTE - 1000; i < NOTE; ++i) tail = std::max(tail, std::abs(music[i]));
    EXPECT_LT(tail, std::abs(*loudest) * 0.05f);  // e^(−3.4 · 0.93) ≈ 0.042
    // The index counts from 0, so 2 means the manager is writing the third note.
    EXPECT_EQ(audio.note_index(), 2);
}

// The label doubles as the test's name suffix, where gtest accepts only letters, digits and
// underscores. The volume is the one expected once the moods are set.
struct MoodCase {
    const char* label;
    bool temple, nether, ancient;
    double volume;
};

// gtest finds this by argument lookup and prints the label in failures; without it the struct
// would be shown as raw bytes.
void PrintTo(const MoodCase& mood, std::ostream* out) {
    *out << mood.label;
}

class MelodyMoodTest : public AudioMgrTest, public ::testing::WithParamInterface<MoodCase> {};

TEST_P(MelodyMoodTest, AnyMoodSwitchesToTheDarkScaleMidNote) {
    const MoodCase& mood = GetParam();
    run_frames(100);  // into the second note
    // The switch is expected at the number of frames pushed so far, not played: samples already
    // queued were made in the old mood and still come out that way.
    auto switch_at = static_cast<int>(platform.music().pushed_frames());
    audio.temple_mood = mood.temple;
    audio.nether_mood = mood.nether;
    audio.ancient_mood = mood.ancient;
    run_frames(80);
    std::vector<float> music = left_channel(platform.music());
    // These two make sure the run covers what the test is about: a switch after the first note,
    // and a third note begun entirely in the dark scale.
    ASSERT_GT(switch_at, NOTE);
    ASSERT_GT(music.size(), static_cast<std::size_t>(2 * NOTE + 100));

    for (int k = 0; k < static_cast<int>(music.size()); ++k) {
        int note = k / NOTE;
        bool switched = k >= switch_at;
        double f = switched ? AudioMgr::TEMPLE_NOTES[note] : AudioMgr::CALM_NOTES[note];
        double volume = switched ? mood.volume : 0.09;
        // The position within the note carries on across the switch; only the pitch and volume
        // change, as if the new pitch had been sounding since the note began. ASSERT stops at the
        // first wrong sample instead of reporting thousands.
        ASSERT_NEAR(music[k], melody_value(k % NOTE, f, volume), 1e-6) << "sample " << k;
    }
}

// Only the temple raises the volume to 0.12. The last case sets two moods at once and expects the
// temple's volume to win.
INSTANTIATE_TEST_SUITE_P(Moods, MelodyMoodTest,
                         ::testing::Values(MoodCase{"temple", true, false, false, 0.12},
                                           MoodCase{"nether", false, true, false, 0.09},
                                           MoodCase{"ancient", false, false, true, 0.09},
                                           MoodCase{"temple_and_nether", true, true, false, 0.12}),
                         [](const auto& info) { return std::string(info.param.label); });

// Small speakers play little below 300 Hz: even the dark scale, whose notes lie under it, puts
// most of its weight on overtones between 300 Hz and 3 kHz.
TEST(MelodyVoice, MostOfEveryNotesWeightIsWhereSmallSpeakersPlay) {
    // The braced list compiles only while both scales have the same type, so they must keep the
    // same number of notes.
    for (const auto* scale : {&AudioMgr::CALM_NOTES, &AudioMgr::TEMPLE_NOTES}) {
        for (float f : *scale) {
            double carried = 0.0, total = 0.0;
            for (const AudioMgr::Partial& p : AudioMgr::MELODY_VOICE) {
                // A partial sounds at the note's frequency times its multiple, and its power goes
                // with the square of its weight. The test wants over half of that power inside the
                // band for each note.
                double hz = f * p.multiple, power = p.weight * p.weight;
                total += power;
                if (hz >= 300.0 && hz <= 3000.0) carried += power;
            }
            EXPECT_GT(carried / total, 0.5) << f;
        }
    }
}

// The music sits near speech's loudness, a level a child hears without turning up the device:
// the first note's root mean square over its whole length, against a full-scale sine's.
TEST_F(AudioMgrTest, TheMusicIsLoudEnoughToHearAndNeverPassesItsCeiling) {
    run_frames(75);
    std::vector<float> music = left_channel(platform.music());
    ASSERT_GT(music.size(), static_cast<std::size_t>(NOTE));
    double sum_sq = 0.0;
    float peak = 0.0f;
    for (int i = 0; i < NOTE; ++i) {
        sum_sq += double(music[i]) * music[i];
        peak = std::max(peak, std::abs(music[i]));
    }
    // A full-scale sine has a root mean square of 1/√2, so multiplying by √2 puts it at 0 dB. For
    // example, a root mean square of 0.05 becomes 0.0707, about -23 dB, which lies inside the
    // accepted range.
    double dbfs = 20.0 * std::log10(std::sqrt(sum_sq / NOTE) * std::sqrt(2.0));
    EXPECT_GT(dbfs, -28.0);
    EXPECT_LT(dbfs, -18.0);
    EXPECT_LE(peak, AudioMgr::MUSIC_CEILING);
}

TEST_F(AudioMgrTest, MusicOffKeepsTheBufferFullOfSilenceAndResumesWhereItStopped) {
    // A second manager on its own platform plays the same melody without a break. The run under
    // test should equal it with a stretch of silence inserted.
    platform::HeadlessPlatform reference_platform{::testing::TempDir()};
    AudioMgr reference{reference_platform, Rng(7)};
    reference_platform.set_audio_recording(true);
    // 200 frames match the 30 + 60 + 110 of the interrupted run, so the reference is long enough
    // for every sample looked up in it.
    for (int i = 0; i < 200; ++i) {
        reference.update();
        reference_platform.advance_ms(FRAME_MS);
    }
    std::vector<float> melody = left_channel(reference_platform.music());

    run_frames(30);
    auto off_at = static_cast<int>(platform.music().pushed_frames());
    int index = audio.note_index(), position = audio.note_position();
    audio.music_enabled = false;
    run_frames(60);
    // One more top-up with no time passing after it, so that the buffer must be full at this point
    // and all the silence is counted before on_at is read.
    audio.update();
    EXPECT_EQ(platform.music().frames_available(), 0);  // kept full, of silence
    EXPECT_EQ(audio.note_index(), index);
    EXPECT_EQ(audio.note_position(), position);
    auto on_at = static_cast<int>(platform.music().pushed_frames());
    audio.music_enabled = true;
    run_frames(110);
    std::vector<float> music = left_channel(platform.music());
    ASSERT_GT(on_at, off_at);
    // Guards the lookup in the loop: the shifted index must stay inside the reference melody.
    ASSERT_LE(music.size(), melody.size() + (on_at - off_at));

    for (int k = 0; k < static_cast<int>(music.size()); ++k) {
        // Before off_at the runs agree, up to on_at there is silence, and after that the melody
        // lags by the length of the gap. If off_at were 12000 and on_at 40000, sample 41000 would
        // have to equal melody sample 13000. The comparison is exact because both runs compute the
        // same notes.
        float expected = k < off_at ? melody[k] : k < on_at ? 0.0f : melody[k - (on_at - off_at)];
        ASSERT_EQ(music[k], expected) << "sample " << k;
    }
}

// ---------------------------------------------------------------------------------------------
// Effects

TEST_F(AudioMgrTest, EveryEffectHasItsLengthAndTheLongestIsCutToTheBuffer) {
    struct Length {
        const char* name;
        int frames;
    };
    // Lengths are in frames at 22050 Hz: 1984 is about 90 ms, and 7717 fills the whole buffer. The
    // last entry is an unknown name, which still plays, for as long as "break" does.
    const Length lengths[] = {
        {"break", 1984},
        {"dig", 992},
        {"place", 1764},
        {"tnt_fuse", 1543},
        {"tnt_tick", 1543},
        {"tnt_boom", 6615},
        {"chest_open", 3528},
        {"victory", 3528},
        {"sword", 2866},
        {"guardian", 5733},
        {"him", 5733},
        {"disc11", 5512},
        {"disc13", 5292},
        {"animal", 2646},
        {"egg", 3969},
        {"ring", 3307},
        {"door", 1984},
        {"splash", 3087},
        {"shoo", 2646},
        {"portal_ignite", 6174},
        {"portal_travel", 7056},
        {"boing", 4851},
        {"gacha", 5292},
        {"ultraman", 7497},
        {"hakimi", 4410},
        {"swish", 3528},
        {"sculk_ping", 3087},
        {"sculk_shriek", 7497},
        {"warden_hb", 4851},
        {"sonic_boom", 7056},
        {"snowball", 2205},
        {"wind", 4851},
        {"mace", 6615},
        {"firework", 6174},
        {"dragon", 7717},
        {"lucky", 5292},
        {"coaster", 2646},
        {"him_transform", 7717},
        {"lightning", 7056},
        {"blink", 3087},
        {"no_such_effect", 1984},
    };
    for (const Length& length : lengths) {
        // Without this, sound left over from the previous entry would take up room and shorten the
        // next one.
        drain_effects();
        EXPECT_EQ(play_and_count(length.name), length.frames) << length.name;
    }
    // Each call leaves one log entry, the unknown name included. The log keeps only its newest
    // LOG_LIMIT entries, so the table must not grow longer than that.
    EXPECT_EQ(audio.sfx_log.size(), std::size(lengths));
    EXPECT_EQ(audio.sfx_log.back(), "no_such_effect");
}

TEST_F(AudioMgrTest, ToneEffectIsASlidingSineUnderASquaredFade) {
    ASSERT_EQ(play_and_count("place"), 1764);
    drain_effects();
    std::vector<float> played = left_channel(platform.effects());
    SfxDef place = AudioMgr::sfx_def("place");
    // The effect is the first thing pushed, so index i of the recording is sample i of the effect.
    SweepTone tone(place, 1764);
    for (int i : {0, 1, 2, 100, 882, 1500, 1763})
        EXPECT_NEAR(played[i], std::sin(tone.phase[i]) * tone.envelope[i] * 0.35, 1e-6) << i;
    EXPECT_EQ(played[1764], 0.0f);  // nothing after it: the buffer ran dry
}

TEST_F(AudioMgrTest, NoisyEffectIsHalfSineHalfUniformNoise) {
    ASSERT_EQ(play_and_count("break"), 1984);
    drain_effects();
    std::vector<float> played = left_channel(platform.effects());
    SweepTone tone(AudioMgr::sfx_def("break"), 1984);
    double sum = 0.0, sum_sq = 0.0;
    int count = 0;
    // At sample 1900 the envelope is (84/1984) squared, about 0.0018, and dividing by it magnifies
    // the rounding error of the stored floats.
    for (int i = 0; i < 1900; ++i) {  // the fade's last samples carry too little to divide back
        // Undoes the mix: a sample is envelope × 0.35 × (0.55 × sine + noise), so dividing by the
        // first two and subtracting the sine leaves the noise alone.
        double noise = played[i] / (tone.envelope[i] * 0.35) - 0.55 * std::sin(tone.phase[i]);
        ASSERT_LE(std::abs(noise), 0.45 + 1e-4) << i;
        sum += noise;
        sum_sq += noise * noise;
        ++count;
    }
    double mean = sum / count;
    double spread = std::sqrt(sum_sq / count - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.03);
    // A uniform spread over ±a has a standard deviation of a/√3, here about 0.26. Over 1900
    // samples the mean would typically stray by about 0.006, well inside its tolerance of 0.03.
    EXPECT_NEAR(spread, 0.45 / std::sqrt(3.0), 0.03);  // uniform on ±0.45
}

TEST_F(AudioMgrTest, EffectThatFindsTheBufferNearlyFullIsSqueezedIntoWhatFits) {
    ASSERT_EQ(play_and_count("tnt_boom"), 6615);
    ASSERT_EQ(play_and_count("place"), EFFECTS_CAPACITY - 6615);
    drain_effects();
    std::vector<float> played = left_channel(platform.effects());
    // 7717 - 6615 leaves 1102 frames for an effect that normally takes 1764.
    const int n = EFFECTS_CAPACITY - 6615;
    SweepTone tone(AudioMgr::sfx_def("place"), n);
    // Appended after the boom, with the whole slide and fade inside the frames that fit.
    for (int i : {0, 1, n / 2, n - 2, n - 1})
        EXPECT_NEAR(played[6615 + i], std::sin(tone.phase[i]) * tone.envelope[i] * 0.35, 1e-6) << i;
    EXPECT_EQ(played[6615 + n], 0.0f);
}

TEST_F(AudioMgrTest, TenEffectsInOneFramePlayInTurnUntilTheBufferIsFull) {
    const char* names[] = {"break", "dig",   "place",  "door", "ring",
                           "egg",   "sword", "animal", "shoo", "coaster"};
    std::vector<int> lengths;
    for (const char* name : names) lengths.push_back(play_and_count(name));
    // The first four take 6724 frames, so "ring" is squeezed from 3307 into the remaining 993 and
    // the other five push nothing. They are logged all the same, as the next check shows.
    EXPECT_EQ(lengths, (std::vector<int>{1984, 992, 1764, 1984, 993, 0, 0, 0, 0, 0}));
    EXPECT_EQ(audio.sfx_log, std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(platform.effects().frames_available(), 0);
    drain_effects();
    EXPECT_EQ(play_and_count("egg"), 3969);  // once played out, effects are whole again
}

TEST_F(AudioMgrTest, LogsKeepOnlyTheNewestEntriesWhenNobodyDrainsThem) {
    // Ten more than the log holds, so entries 0 to 9 must have gone and number 10 is the oldest
    // left. No time passes in the loop, so calls that find the buffer full still have to be
    // logged.
    const std::size_t played = AudioMgr::LOG_LIMIT + 10;
    for (std::size_t i = 0; i < played; ++i) {
        audio.play_sfx("effect_" + std::to_string(i));
        audio.buzz(static_cast<int>(i));
    }
    ASSERT_EQ(audio.sfx_log.size(), AudioMgr::LOG_LIMIT);
    EXPECT_EQ(audio.sfx_log.front(), "effect_10");
    EXPECT_EQ(audio.sfx_log.back(), "effect_" + std::to_string(played - 1));
    ASSERT_EQ(audio.buzz_log.size(), AudioMgr::LOG_LIMIT);
    EXPECT_EQ(audio.buzz_log.front(), 10);
    EXPECT_EQ(platform.vibrations.size(), played);  // the device still got every one
}

TEST_F(AudioMgrTest, HimTransformIsAlwaysCutToTheFreeBuffer) {
    for (const char* before : {"", "dig", "tnt_boom"}) {
        drain_effects();
        int queued = *before ? play_and_count(before) : 0;
        int frames = play_and_count("him_transform");
        // After "dig" 7717 - 992 = 6725 frames are left, and after "tnt_boom" 1102; the effect has
        // to take up exactly that much each time.
        EXPECT_EQ(frames, EFFECTS_CAPACITY - queued) << before;
        EXPECT_EQ(platform.effects().frames_available(), 0) << before;
    }
}

TEST_F(AudioMgrTest, SoundOffSilencesEffectsButNotMusicOrVibration) {
    audio.sound_enabled = false;
    EXPECT_EQ(play_and_count("tnt_boom"), 0);
    // Unlike an effect that finds the buffer full, one played with the sound off is not logged
    // either.
    EXPECT_TRUE(audio.sfx_log.empty());
    audio.update();
    EXPECT_EQ(platform.music().frames_available(), 0);
    // The remaining switches go off before the buzzes, so vibration is shown to depend on none of
    // the three.
    audio.music_enabled = false;
    audio.voice_enabled = false;
    audio.buzz(180);
    audio.buzz(40);
    EXPECT_EQ(platform.vibrations, (std::vector<int>{180, 40}));
    EXPECT_EQ(audio.buzz_log, platform.vibrations);
}

// ---------------------------------------------------------------------------------------------
// Speech

struct SpeechStep {
    // Milliseconds on the platform's clock, counted from the start of the case and not from the
    // previous step. Steps must be listed in rising order, since the test advances by the
    // difference.
    double at_ms;
    const char* text;
    bool immediate;
    const char* spoken;  // nullptr: nothing reaches the voice
};

struct SpeechCase {
    const char* label;
    std::vector<SpeechStep> steps;
    bool voice_on = true;
};

void PrintTo(const SpeechCase& speech, std::ostream* out) {
    *out << speech.label;
}

class SpeechTest : public AudioMgrTest, public ::testing::WithParamInterface<SpeechCase> {};

TEST_P(SpeechTest, FollowsTheVoiceRules) {
    audio.voice_enabled = GetParam().voice_on;
    for (const SpeechStep& step : GetParam().steps) {
        // Moves the clock to the step's absolute time, whatever the earlier steps used up.
        platform.advance_ms(step.at_ms - platform.now_ms());
        std::size_t said = platform.spoken.size();
        int stops = platform.speech_stops;
        audio.speak(step.text, step.immediate);
        if (!step.spoken) {
            EXPECT_EQ(platform.spoken.size(), said) << "at " << step.at_ms << ": " << step.text;
            continue;
        }
        ASSERT_EQ(platform.spoken.size(), said + 1) << "at " << step.at_ms << ": " << step.text;
        EXPECT_EQ(platform.spoken.back().text, step.spoken);
        // A stop is expected with each spoken text, the first one included, when nothing was being
        // said yet.
        EXPECT_EQ(platform.speech_stops, stops + 1) << "what was being said is cut off";
        EXPECT_EQ(audio.speech_log.back(), step.spoken);
    }
}

// A spoken toast holds the voice for 1500 ms: one at 1499 is dropped, one at 1500 is heard, and
// the dropped ones do not extend the wait. Immediate text ignores the window but starts it anew,
// so after an item name at 300 a toast at 1700 is lost and one at 1800 is spoken. Text made only
// of emoji says nothing yet still holds the voice.
INSTANTIATE_TEST_SUITE_P(
    Rules, SpeechTest,
    ::testing::Values(SpeechCase{"second_toast_within_the_window_is_dropped",
                                 {{0, "👟 已稳稳落地", false, "已稳稳落地"},
                                  {1000, "叠高高模式已关闭", false, nullptr},
                                  {1499, "叠高高模式已关闭", false, nullptr},
                                  {1500, "叠高高模式已关闭", false, "叠高高模式已关闭"}}},
                      SpeechCase{"item_name_cuts_off_a_toast_and_restarts_the_window",
                                 {{0, "🤫 已开启潜行静音！", false, "已开启潜行静音！"},
                                  {200, "橡木木板", true, "橡木木板"},
                                  {300, "火把", true, "火把"},
                                  {1700, "👀 第一人称视角", false, nullptr},
                                  {1800, "👀 第一人称视角", false, "第一人称视角"}}},
                      SpeechCase{"emoji_only_text_is_silent_but_holds_the_voice",
                                 {{0, "🎉✨🌈", false, nullptr},
                                  {1200, "欢迎回来", false, nullptr},
                                  {1600, "欢迎回来", false, "欢迎回来"}}},
                      SpeechCase{"empty_text_does_not_hold_the_voice",
                                 {{0, "", false, nullptr}, {10, "你好", false, "你好"}}},
                      SpeechCase{"voice_off_says_nothing", {{0, "你好", true, nullptr}}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioMgrTest, SpeechUsesTheChineseVoiceSettings) {
    audio.speak("🌍 已重新生成崭新的青禾街道世界！");
    ASSERT_EQ(platform.spoken.size(), 1u);
    const platform::SpeechRequest& request = platform.spoken[0];
    EXPECT_EQ(request.text, "已重新生成崭新的青禾街道世界！");
    EXPECT_EQ(request.language, "zh");
    EXPECT_EQ(request.volume, 80);
    EXPECT_FLOAT_EQ(request.pitch, 1.08f);
    EXPECT_FLOAT_EQ(request.rate, 0.96f);
}

TEST(AudioMgrCleaning, RemovesEmojiPartsAndReadsTheDotAsAPause) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Trimming applies to the ends alone, where it also takes tabs, newlines and the ideographic
    // space; the double space inside the first case stays. The middle dot turns into a full-width
    // comma, and spaces around it are kept.
    const Case cases[] = {
        {"🏜️ 24 号神殿·地下密室  宝箱 1/4", "24 号神殿，地下密室  宝箱 1/4"},
        {"⛰️ 山界 · 山海大陆", "山界 ， 山海大陆"},
        {"✈️ 起飞啦！右边按『⬆升』飞高",
         "起飞啦！右边按『⬆升』飞高"},  // U+2B06 is kept
        {"👨‍👩‍👧 一家人 ❤️",
         "一家人"},             // joiners and variation selectors go too
        {"☀☁⛏➿ 晴天", "晴天"},  // the ends of U+2600 … U+27BF
        {"\u3000 你好\t\n", "你好"},
        {"🀄🃏", ""},  // U+1F000 and above
        {"   ", ""},
        {"HIM 变身！", "HIM 变身！"},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioMgr::clean_speech_text(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------------------------------------
// The headless recording

TEST_F(AudioMgrTest, WavOfARunHoldsBothStreamsMixed) {
    // Six frames are 100 ms, so the effect starts about 2205 frames in, at interleaved index 4410,
    // and ends near 7938. Of the indexes compared at the end, 5000 therefore lies inside the
    // effect, while 1001 and the last one hold music only.
    run_frames(6);
    audio.play_sfx("place");
    run_frames(12);
    std::string path = test_folders::made("audio_mgr") + "/run.wav";
    ASSERT_TRUE(platform.write_wav(path));

    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        // Assembles a little-endian value. Each byte goes through unsigned char because a plain
        // char may be signed, and a byte above 127 would then fill the upper bits with ones.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    auto sample = [&](std::size_t index) {
        // The samples follow a 44-byte header, two bytes each.
        std::size_t at = 44 + index * 2;
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                         static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    const std::vector<float>& music = platform.music().played();
    const std::vector<float>& effects = platform.effects().played();
    // The mix is as long as one stream, not both together. Being an ASSERT, it also keeps the
    // reads below inside the file's bytes.
    ASSERT_EQ(bytes.size(), 44 + music.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // Channels and bits are 16-bit fields; the mask removes the neighbouring field that the
    // four-byte read brings along.
    EXPECT_EQ(u32(22) & 0xFFFF, 2u);  // channels
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(34) & 0xFFFF, 16u);  // bits
    EXPECT_EQ(u32(40), music.size() * 2);
    for (std::size_t i : {std::size_t{0}, std::size_t{1001}, std::size_t{5000}, music.size() - 1})
        EXPECT_NEAR(sample(i) / 32767.0, music[i] + effects[i], 1.0 / 32767) << i;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The device adds the two streams; their ceilings leave the sum under full scale however loud
// the effects come, one after another, over the temple's music.
TEST_F(AudioMgrTest, MusicAndAStormOfEffectsTogetherNeverClip) {
    EXPECT_LT(AudioMgr::MUSIC_CEILING + AudioMgr::EFFECTS_CEILING, 1.0f);
    audio.temple_mood = true;
    // Four seconds of requests for more sound than fits. The first frame fills the buffer with
    // "tnt_boom" and part of "mace"; after that each frame frees only about 367 frames for the
    // next requests.
    for (int frame = 0; frame < 240; ++frame) {
        for (const char* name : {"tnt_boom", "mace", "lightning", "him_transform"})
            audio.play_sfx(name);
        audio.update();
        platform.advance_ms(FRAME_MS);
    }
    const std::vector<float>& music = platform.music().played();
    const std::vector<float>& effects = platform.effects().played();
    float loudest = 0.0f;
    // Both recordings are interleaved and start together, so equal indexes were heard at the same
    // moment.
    for (std::size_t i = 0; i < std::min(music.size(), effects.size()); ++i)
        loudest = std::max(loudest, std::abs(music[i] + effects[i]));
    // Without this lower bound, a run that played next to nothing would pass.
    EXPECT_GT(loudest, 0.5f);  // it was loud
    EXPECT_LT(loudest, 1.0f);
}

TEST(PeakLimiter, QuietSamplesPassAndALoudOneIsHeldToTheCeilingThenTheGainRecovers) {
    // The ceiling is 0.5 and the gain recovers with a time constant of 100 samples. Holding 2.0 to
    // 0.5 takes a gain of 0.25; after 1000 more samples the missing 0.75 has shrunk by e^-10 to
    // about 0.00003, far below the tolerance in the last check.
    PeakLimiter limiter(0.5f, 100.0f);
    for (float v : {0.0f, 0.2f, -0.49f, 0.5f}) EXPECT_FLOAT_EQ(limiter.process(v), v);
    EXPECT_FLOAT_EQ(limiter.process(2.0f), 0.5f);  // pulled down at once
    EXPECT_GE(limiter.process(-1.0f), -0.5f);      // never over the ceiling just after
    EXPECT_LT(limiter.process(0.3f), 0.3f);        // the gain is still low just after
    for (int i = 0; i < 1000; ++i) limiter.process(0.0f);
    EXPECT_NEAR(limiter.process(0.3f), 0.3f, 1e-3f);  // and back after ten time constants
}

TEST(HeadlessWav, UnwritablePathFailsAndLeavesNothing) {
    platform::HeadlessPlatform platform{::testing::TempDir()};
    // The parent folder does not exist, and writing is expected to fail instead of creating it.
    std::string path = ::testing::TempDir() + "/no_such_folder/run.wav";
    EXPECT_FALSE(platform.write_wav(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
