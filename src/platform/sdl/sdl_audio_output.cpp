#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

SdlAudioOutput::SdlAudioOutput()
    : _music_chunk(DEVICE_BUFFER_FRAMES * 2),
      _effects_chunk(DEVICE_BUFFER_FRAMES * 2),
      _speech_chunk(DEVICE_BUFFER_FRAMES) {
    _subsystem_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!_subsystem_started) return;
    SDL_AudioSpec want{};
    want.freq = AudioStream::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = &SdlAudioOutput::_on_device_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL resamples and converts to the hardware's format itself.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device != 0) SDL_PauseAudioDevice(_device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running callback, so the rings outlive every read.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::_on_device_callback(void* self, std::uint8_t* bytes, int length) {
    auto* out = reinterpret_cast<float*>(bytes);
    int frames = length / static_cast<int>(2 * sizeof(float));
    auto* output = static_cast<SdlAudioOutput*>(self);
    // SDL asks for its buffer size, but never trust it to stay within the scratch.
    for (int done = 0; done < frames; done += DEVICE_BUFFER_FRAMES)
        output->_mix(out + done * 2, std::min(DEVICE_BUFFER_FRAMES, frames - done));
}

void SdlAudioOutput::_mix(float* out, int frames) {
    int music = _music.pop_frames(_music_chunk.data(), frames);
    int effects = _effects.pop_frames(_effects_chunk.data(), frames);
    auto speech = static_cast<int>(_speech.pop(_speech_chunk.data(), frames));
    for (int i = 0; i < frames; ++i) {
        float voice = i < speech ? _speech_chunk[i] : 0.0f;
        for (int channel = 0; channel < 2; ++channel) {
            int k = i * 2 + channel;
            float sum = voice + (i < music ? _music_chunk[k] : 0.0f) +
                        (i < effects ? _effects_chunk[k] : 0.0f);
            out[k] = std::clamp(sum, -1.0f, 1.0f);
        }
    }
}

}  // namespace platform
