// Typing a key: a BIOS key word into the keyboard buffer, as the keyboard
// would put it there.
#pragma once

#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

// Returns 0 and beeps when the buffer is full.
int push_key(uint16_t word);
// With the machine lock held: push_key without taking the lock.
int push_key_locked(Machine* m, uint16_t word);

}  // namespace pc
