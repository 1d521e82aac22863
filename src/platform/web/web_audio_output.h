#pragma once
#include <vector>

#include "platform/platform.h"
#include "platform/ring_audio_stream.h"

namespace platform {

// Web Audio at the game's own 22 050 Hz. Browsers start sound only after a touch or a key, so the
// page's first one opens the audio context; until then the streams fill once and take nothing
// more, as on a desktop without a sound device. The page's audio callback runs on the same
// thread as the game, between frames, and takes what the two streams hold.
class WebAudioOutput {
  public:
    static constexpr int MUSIC_BUFFER_FRAMES = 5512;    // 0.25 s
    static constexpr int EFFECTS_BUFFER_FRAMES = 7717;  // 0.35 s
    static constexpr int CALLBACK_FRAMES = 2048;        // about 93 ms per callback

    WebAudioOutput();
    ~WebAudioOutput();
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    AudioStream& music() { return _music; }
    AudioStream& effects() { return _effects; }
    // Mixes up to `frames` frames of both streams into interleaved stereo; silence past what
    // they hold. The pointer stays valid until the next call.
    const float* mix(int frames);

  private:
    RingAudioStream _music{MUSIC_BUFFER_FRAMES};
    RingAudioStream _effects{EFFECTS_BUFFER_FRAMES};
    std::vector<float> _out, _chunk;
};

}  // namespace platform
