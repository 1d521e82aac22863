#pragma once
#include <atomic>
#include <string>
#include <vector>

#include <espeak-ng/speak_lib.h>

#include "platform/platform.h"
#include "platform/spsc_ring.h"

namespace platform {

// Text-to-speech with espeak-ng. Synthesis runs on espeak's own thread and its samples go into
// the audio output's voice ring, so speak() and stop() return at once and a frame never waits
// for a message. espeak keeps global state: one instance per process.
class EspeakSpeech {
  public:
    // `voice_ring` takes 22 050 Hz mono and must outlive this object; a null ring (no audio
    // device) leaves speech off.
    explicit EspeakSpeech(SpscRing<float>* voice_ring);
    ~EspeakSpeech();
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    // Interrupts what is being said and starts the new text.
    void speak(const SpeechRequest& request);
    void stop();

    // espeak's scales: words per minute around 175, pitch 0–100 around 50, volume 100 normal.
    static int espeak_rate(float rate);
    static int espeak_pitch(float pitch);
    static int espeak_volume(int volume);

  private:
    static int _on_samples(short* samples, int count, espeak_EVENT* events);
    int _take_samples(const short* samples, int count);
    void _select_voice(const std::string& language);

    SpscRing<float>* _ring;
    bool _available = false;
    std::string _language;  // the language whose voice is loaded
    std::atomic<bool> _cancelling{false};
    std::vector<float> _converted;  // used only on espeak's thread
};

}  // namespace platform
