// Square-wave sound for the PC speaker.
#include "frontend/sdl/sdl_audio.h"

#include <cstdint>

namespace pc {

namespace {

constexpr int16_t volume = 2500;
constexpr uint32_t beep_hz = 880;

void fill(void* user, Uint8* stream, int length) {
    SpeakerSound* s = static_cast<SpeakerSound*>(user);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    int samples = length / int(sizeof(int16_t));
    uint32_t hz = __atomic_load_n(&s->machine->speaker.hz, __ATOMIC_RELAXED);
    int beep = SDL_AtomicGet(&s->beep_samples);
    for (int i = 0; i < samples; ++i) {
        uint32_t f = beep > 0 ? beep_hz : hz;
        if (beep > 0)
            --beep;
        if (f == 0 || f > 20000) {
            out[i] = 0;
            s->phase = 0;
            continue;
        }
        out[i] = s->phase < 0.5 ? volume : int16_t(-volume);
        s->phase += double(f) / s->sample_rate;
        if (s->phase >= 1)
            s->phase -= 1;
    }
    SDL_AtomicSet(&s->beep_samples, beep);
}

}  // namespace

int open_speaker(SpeakerSound* s, const Machine* m) {
    s->machine = m;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    want.userdata = s;
    s->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!s->device)
        return 0;
    s->sample_rate = have.freq;
    SDL_PauseAudioDevice(s->device, 0);
    return 1;
}

void close_speaker(SpeakerSound* s) {
    if (s->device)
        SDL_CloseAudioDevice(s->device);
    s->device = 0;
}

void beep_speaker(SpeakerSound* s) { SDL_AtomicSet(&s->beep_samples, s->sample_rate / 10); }

}  // namespace pc
