// The PC speaker: the tone now sounding and a log of every change.
#pragma once

#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

// With the machine lock held: sets the tone (0 = off) and logs the change.
void speaker_set_locked(Machine* m, uint32_t hz);
// With the machine lock held: logs a short beep without stopping the caller
// (the keyboard's "buffer full" signal).
void speaker_click_locked(Machine* m);

}  // namespace pc
