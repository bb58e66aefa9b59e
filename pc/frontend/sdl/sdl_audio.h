// The PC speaker through SDL audio: a square wave at the machine's tone.
#pragma once

#include <SDL.h>

#include "machine/machine_state.h"

namespace pc {

struct SpeakerSound {
    SDL_AudioDeviceID device = 0;
    const Machine* machine = nullptr;
    double phase = 0;                 // position in the wave, 0..1
    int sample_rate = 44100;
    SDL_atomic_t beep_samples{};      // a short local beep still to play
};

// Opens the host's audio device (no sound and 0 when there is none).
int open_speaker(SpeakerSound* s, const Machine* m);
void close_speaker(SpeakerSound* s);
// A short beep of the front end's own (a key typed into a full buffer).
void beep_speaker(SpeakerSound* s);

}  // namespace pc
