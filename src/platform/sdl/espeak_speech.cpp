#include "platform/sdl/espeak_speech.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace platform {

namespace {

constexpr int CHUNK_MS = 100;  // how much speech espeak hands over per callback
constexpr auto RING_FULL_WAIT = std::chrono::milliseconds(5);

// mbrola voices need a separate program and speak at another sample rate.
bool is_mbrola_voice(const espeak_VOICE* voice) {
    return voice->identifier && std::strncmp(voice->identifier, "mb/", 3) == 0;
}

}  // namespace

EspeakSpeech::EspeakSpeech(SpscRing<float>* voice_ring) : _ring(voice_ring) {
    if (!_ring) return;
    // DONT_EXIT: without its data espeak would otherwise end the whole program.
    int rate =
        espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, CHUNK_MS, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return;
    _available = rate == AudioStream::SAMPLE_RATE;
    if (!_available) {
        espeak_Terminate();
        return;
    }
    espeak_SetSynthCallback(&EspeakSpeech::_on_samples);
    _converted.reserve(static_cast<std::size_t>(rate * CHUNK_MS / 1000 * 2));
    // Loading the Chinese dictionary takes a moment: do it at start-up, not at the first toast.
    _select_voice("zh");
}

EspeakSpeech::~EspeakSpeech() {
    if (!_available) return;
    stop();
    espeak_Terminate();
}

void EspeakSpeech::speak(const SpeechRequest& request) {
    if (!_available) return;
    stop();
    if (request.language != _language) _select_voice(request.language);
    espeak_SetParameter(espeakRATE, espeak_rate(request.rate), 0);
    espeak_SetParameter(espeakPITCH, espeak_pitch(request.pitch), 0);
    espeak_SetParameter(espeakVOLUME, espeak_volume(request.volume), 0);
    espeak_Synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8, nullptr, this);
}

void EspeakSpeech::stop() {
    if (!_available) return;
    // The flag makes a callback that waits for room give up, so the cancel returns promptly.
    _cancelling = true;
    espeak_Cancel();
    // espeak's thread is idle now: drop what is still queued for the device.
    _ring->discard_queued();
    _cancelling = false;
}

int EspeakSpeech::espeak_rate(float rate) {
    return std::clamp(static_cast<int>(std::lround(espeakRATE_NORMAL * rate)), espeakRATE_MINIMUM,
                      espeakRATE_MAXIMUM);
}

int EspeakSpeech::espeak_pitch(float pitch) {
    return std::clamp(static_cast<int>(std::lround(50.0f * pitch)), 0, 100);
}

int EspeakSpeech::espeak_volume(int volume) {
    return std::clamp(volume, 0, 100);
}

void EspeakSpeech::_select_voice(const std::string& language) {
    _language = language;
    espeak_VOICE wanted{};
    wanted.languages = language.c_str();
    const espeak_VOICE** voices = espeak_ListVoices(&wanted);
    for (int i = 0; voices && voices[i]; ++i) {
        if (is_mbrola_voice(voices[i])) continue;
        if (espeak_SetVoiceByName(voices[i]->name) == EE_OK) return;
    }
    espeak_SetVoiceByName("default");
}

int EspeakSpeech::_on_samples(short* samples, int count, espeak_EVENT* events) {
    auto* self = events ? static_cast<EspeakSpeech*>(events->user_data) : nullptr;
    if (!self) return 0;
    return self->_take_samples(samples, count);
}

// On espeak's thread. Returning 1 aborts the message.
int EspeakSpeech::_take_samples(const short* samples, int count) {
    if (_cancelling) return 1;
    if (!samples || count <= 0) return 0;
    _converted.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) _converted[i] = samples[i] / 32768.0f;
    std::size_t done = 0;
    while (done < _converted.size()) {
        done += _ring->push(_converted.data() + done, _converted.size() - done);
        if (done == _converted.size()) break;
        if (_cancelling) return 1;
        std::this_thread::sleep_for(RING_FULL_WAIT);  // the device plays it out in real time
    }
    return 0;
}

}  // namespace platform
