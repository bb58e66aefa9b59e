// The program's side of the headless script hand-shake: a program that finds
// the keyboard empty while it waits for a key asks the runner for the next
// step and waits until it has run; with no steps left it reports the stall,
// and the runner ends the machine. The runner's side is frontend/headless.
#pragma once

#include <cstdint>

#include "machine_lock.h"
#include "machine_state.h"

namespace pc {

// Looks the waiting side of a hand-over spends watching the other side's
// answer before it sleeps (some tens of microseconds).
constexpr uint32_t handover_spins = 2000;

// Counts a clock read or wait: a program that reads the clock between empty
// peeks is waiting for a key. Needs no lock.
void count_clock_use(Machine* m);

// The rest with the machine lock held.

// A script drives the keyboard and has steps left.
bool script_has_steps(Machine* m);
// Headless with no steps left (or no script at all).
bool script_out(Machine* m);

// An empty peek from a program that waits for a key, not one that only looks
// for typed-ahead keys while it draws.
bool program_waits_for_key(Machine* m);
// The program took a key or threw keys away, or another program runs now:
// its next empty peek begins a new wait.
void restart_key_wait(Machine* m);

// Counts an empty peek made after the script ran out: 1 once so many came in
// a row that the program waits for a key that no step will bring.
bool count_idle_peek(Machine* m);
// A key is there: the empty peeks after the script ran out count from none.
void reset_idle_peeks(Machine* m);

// Asks the runner for one step and waits until it has run; `blocking` tells
// it the program waits in key_read.
void request_step(Machine* m, MachineLock& lock, bool blocking);
// Tells the runner that the script ran out while this program waits for a key.
void report_stall(Machine* m, MachineLock& lock);

}  // namespace pc
