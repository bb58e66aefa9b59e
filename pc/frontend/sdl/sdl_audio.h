// The PC speaker through SDL audio: a square wave at the machine's tone.
#pragma once

#include <SDL.h>

#include "machine/machine_state.h"

namespace pc {

struct SpeakerSound {
    SDL_AudioDeviceID device = 0;
    const Machine* machine = nullptr;
    double phase = 0;  // position in the wave, 0..1
    int sample_rate = 44100;
    SDL_atomic_t beep_samples{};  // a short local beep still to play
    uint32_t next_change = 0;     // the machine's next tone change still to play
    uint32_t hz = 0;              // the tone being played
    int64_t samples_left = -1;    // of that tone, or -1: until the next change comes
    bool paused = false;          // silent with nothing to play: no audio thread wake-ups
};

// Fills `samples` samples with the machine's tone changes played one after
// another, each as long as the program held it, so that a tone shorter than an
// audio buffer is heard too (the audio callback; exposed for tests).
void fill_speaker(SpeakerSound* s, int16_t* out, int samples);
// Opens the host's audio device (no sound and 0 when there is none).
int open_speaker(SpeakerSound* s, const Machine* m);
void close_speaker(SpeakerSound* s);
// Called every frame: stops the device while the speaker is silent with no
// change to play, and starts it again when a tone or a beep comes.
void idle_speaker(SpeakerSound* s);
// A short beep of the front end's own (a key typed into a full buffer).
void beep_speaker(SpeakerSound* s);

}  // namespace pc
