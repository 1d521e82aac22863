#pragma once
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/ring_audio_stream.h"
#include "platform/spsc_ring.h"

namespace platform {

// The one SDL audio device, opened at 22 050 Hz stereo (SDL converts to what the hardware
// wants). The game's two streams and the voice each feed a lock-free ring; the device's callback,
// the only other thread that touches them, mixes the three and never locks or allocates.
class SdlAudioOutput {
  public:
    static constexpr int MUSIC_BUFFER_FRAMES = 5512;    // 0.25 s
    static constexpr int EFFECTS_BUFFER_FRAMES = 7717;  // 0.35 s
    // Mono voice samples; room for a long message, so the synthesiser rarely waits on playback.
    static constexpr int SPEECH_BUFFER_SAMPLES = AudioStream::SAMPLE_RATE * 20;
    static constexpr int DEVICE_BUFFER_FRAMES = 512;  // about 23 ms per callback

    SdlAudioOutput();  // opens and starts the default output device
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // False when there is no audio device; the streams then fill once and take nothing more.
    bool is_open() const { return _device != 0; }
    AudioStream& music() { return _music; }
    AudioStream& effects() { return _effects; }
    // Written by the speech synthesiser's thread, 22 050 Hz mono in −1 … 1.
    SpscRing<float>& speech() { return _speech; }

  private:
    static void _on_device_callback(void* self, std::uint8_t* bytes, int length);
    void _mix(float* out, int frames);

    RingAudioStream _music{MUSIC_BUFFER_FRAMES};
    RingAudioStream _effects{EFFECTS_BUFFER_FRAMES};
    SpscRing<float> _speech{SPEECH_BUFFER_SAMPLES};
    // Scratch for one callback's worth, allocated here because the callback may not allocate.
    std::vector<float> _music_chunk, _effects_chunk, _speech_chunk;
    bool _subsystem_started = false;
    std::uint32_t _device = 0;
};

}  // namespace platform
