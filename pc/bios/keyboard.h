// The BIOS keyboard buffer, Ctrl-Break, and the hand-shake with the headless
// script runner.
#pragma once

#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

// With the machine lock held: push_key without taking the lock.
int push_key_locked(Machine* m, uint16_t word);

// Runs this program's Ctrl-Break handler when a break is pending and this
// process is the running program. Every keyboard, clock, console and printer
// call looks first.
void poll_break();

}  // namespace pc
