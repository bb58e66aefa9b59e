// Square-wave sound for the PC speaker.
#include "frontend/sdl/sdl_audio.h"

#include <cstdint>

#include "machine/clock.h"

namespace pc {

namespace {

constexpr int16_t volume = 2500;
constexpr uint32_t beep_hz = 880;
constexpr uint64_t longest_queued_us = 500000;  // a virtual-clock wait is not played out

// Moves to the next logged tone change when the current tone is over, or
// when it was the last one known and another has come since.
void take_change(SpeakerSound* s, uint32_t count)
{
    const SpeakerState& sp = s->machine->speaker;
    if (count - s->next_change > uint32_t(tone_log_size))  // the ring moved on: keep up
        s->next_change = count - tone_log_size;
    if (s->next_change == count) {
        s->samples_left = -1;  // hold the tone until the program changes it
        return;
    }
    uint32_t i = s->next_change % tone_log_size;
    s->hz = sp.log_hz[i];
    s->next_change++;
    if (s->next_change == count) {
        s->samples_left = -1;
        return;
    }
    int64_t us = int64_t(sp.log_at_us[s->next_change % tone_log_size]) - int64_t(sp.log_at_us[i]);
    if (us < -int64_t(day_us / 2)) us += int64_t(day_us);  // the clock passed midnight
    if (us < 0) us = 0;                                    // a change logged ahead of time (a key click) was overtaken
    if (us > int64_t(longest_queued_us)) us = int64_t(longest_queued_us);
    s->samples_left = us * s->sample_rate / 1000000;
}

void fill(void* user, Uint8* stream, int length)
{
    fill_speaker(static_cast<SpeakerSound*>(user), reinterpret_cast<int16_t*>(stream), length / int(sizeof(int16_t)));
}

}  // namespace

void fill_speaker(SpeakerSound* s, int16_t* out, int samples)
{
    uint32_t count = __atomic_load_n(&s->machine->speaker.log_count, __ATOMIC_ACQUIRE);
    int beep = SDL_AtomicGet(&s->beep_samples);
    for (int i = 0; i < samples; ++i) {
        while (s->samples_left == 0 || (s->samples_left < 0 && s->next_change != count)) take_change(s, count);
        if (s->samples_left > 0) --s->samples_left;
        uint32_t f = beep > 0 ? beep_hz : s->hz;
        if (beep > 0) --beep;
        if (f == 0 || f > 20000) {
            out[i] = 0;
            s->phase = 0;
            continue;
        }
        out[i] = s->phase < 0.5 ? volume : int16_t(-volume);
        s->phase += double(f) / s->sample_rate;
        if (s->phase >= 1) s->phase -= 1;
    }
    SDL_AtomicSet(&s->beep_samples, beep);
}

int open_speaker(SpeakerSound* s, const Machine* m)
{
    s->machine = m;
    // Only what is sounded from now on is played.
    s->next_change = m->speaker.log_count;
    s->hz = m->speaker.hz;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    want.userdata = s;
    s->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!s->device) return 0;
    s->sample_rate = have.freq;
    SDL_PauseAudioDevice(s->device, 0);
    return 1;
}

void close_speaker(SpeakerSound* s)
{
    if (s->device) SDL_CloseAudioDevice(s->device);
    s->device = 0;
}

void idle_speaker(SpeakerSound* s)
{
    if (!s->device) return;
    uint32_t count = __atomic_load_n(&s->machine->speaker.log_count, __ATOMIC_ACQUIRE);
    bool pending = count != s->next_change || SDL_AtomicGet(&s->beep_samples) > 0;
    if (s->paused) {
        if (pending) {
            SDL_PauseAudioDevice(s->device, 0);
            s->paused = false;
        }
        return;
    }
    SDL_LockAudioDevice(s->device);
    bool silent = !pending && s->hz == 0 && s->samples_left < 0;
    SDL_UnlockAudioDevice(s->device);
    if (silent) {
        SDL_PauseAudioDevice(s->device, 1);
        s->paused = true;
    }
}

void beep_speaker(SpeakerSound* s) { SDL_AtomicSet(&s->beep_samples, s->sample_rate / 10); }

}  // namespace pc
