/*
 * Hands the page's audio callback its mixed sound: bw_audio_mix finds the current output through a
 * pointer the constructor sets, and mix sums both streams into one buffer.
 */
#include "platform/web/web_audio_output.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The browser side, in web_library.js.
extern "C" void bw_audio_start(int sample_rate, int callback_frames);

namespace platform {

namespace {

WebAudioOutput* g_output = nullptr;

}  // namespace

WebAudioOutput::WebAudioOutput() {
    g_output = this;
    bw_audio_start(AudioStream::SAMPLE_RATE, CALLBACK_FRAMES);
}

WebAudioOutput::~WebAudioOutput() {
    // A newer output may have taken the pointer over, and must then stay registered.
    if (g_output == this) g_output = nullptr;
}

const float* WebAudioOutput::mix(int frames) {
    std::size_t samples = static_cast<std::size_t>(std::max(0, frames)) * 2;
    _out.assign(samples, 0.0f);
    _chunk.resize(samples);
    for (RingAudioStream* stream : {&_music, &_effects}) {
        int got = stream->pop_frames(_chunk.data(), frames);
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) * 2; ++i) {
            // Clamped after each stream: music at 0.8 plus effects at 0.5 gives 1.0.
            _out[i] = std::clamp(_out[i] + _chunk[i], -1.0f, 1.0f);
        }
    }
    return _out.data();
}

}  // namespace platform

// Called by the page's audio callback.
extern "C" EMSCRIPTEN_KEEPALIVE const float* bw_audio_mix(int frames) {
    // Static, so the returned pointer outlives the call.
    static const float silence[2 * platform::WebAudioOutput::CALLBACK_FRAMES] = {};
    return platform::g_output ? platform::g_output->mix(frames) : silence;
}
