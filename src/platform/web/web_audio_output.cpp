#include "platform/web/web_audio_output.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace platform {

namespace {

WebAudioOutput* g_output = nullptr;

// Waits for the first touch, click or key (the only moments a page may start sound), then plays
// what bw_audio_mix hands over through a script processor.
EM_JS(void, bw_audio_start, (int sample_rate, int callback_frames), {
    const start = () => {
        if (Module.bwAudio) {
            Module.bwAudio.resume();
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        const ctx = new Context({sampleRate : sample_rate});
        const node = ctx.createScriptProcessor(callback_frames, 0, 2);
        node.onaudioprocess = (e) => {
            const left = e.outputBuffer.getChannelData(0);
            const right = e.outputBuffer.getChannelData(1);
            const frames = left.length;
            const at = Module._bw_audio_mix(frames) >> 2;
            for (let i = 0; i < frames; ++i) {
                left[i] = HEAPF32[at + 2 * i];
                right[i] = HEAPF32[at + 2 * i + 1];
            }
        };
        node.connect(ctx.destination);
        Module.bwAudio = ctx;
    };
    ['touchend', 'mousedown', 'keydown'].forEach((type) => window.addEventListener(type, start));
});

}  // namespace

WebAudioOutput::WebAudioOutput() {
    g_output = this;
    bw_audio_start(AudioStream::SAMPLE_RATE, CALLBACK_FRAMES);
}

WebAudioOutput::~WebAudioOutput() {
    if (g_output == this) g_output = nullptr;
}

const float* WebAudioOutput::mix(int frames) {
    std::size_t samples = static_cast<std::size_t>(std::max(0, frames)) * 2;
    _out.assign(samples, 0.0f);
    _chunk.resize(samples);
    for (RingAudioStream* stream : {&_music, &_effects}) {
        int got = stream->pop_frames(_chunk.data(), frames);
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) * 2; ++i) {
            _out[i] = std::clamp(_out[i] + _chunk[i], -1.0f, 1.0f);
        }
    }
    return _out.data();
}

}  // namespace platform

// Called by the page's audio callback.
extern "C" EMSCRIPTEN_KEEPALIVE const float* bw_audio_mix(int frames) {
    static const float silence[2 * platform::WebAudioOutput::CALLBACK_FRAMES] = {};
    return platform::g_output ? platform::g_output->mix(frames) : silence;
}
