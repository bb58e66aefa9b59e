// What both front ends do to the shared machine besides locking it: put keys
// into the keyboard buffer, bring the desktop's clipboard in, and end the
// programs of a run.
#pragma once

#include <cstdint>
#include <sys/types.h>
#include <thread>

#include "machine/machine_state.h"

namespace pc {

// With the machine lock held: appends a key word typed with modifiers `held`
// (recorded for the reader); 0 when the buffer is full and the key is lost.
int put_key_locked(Machine* m, uint16_t word, uint8_t held);

// With the machine lock held: the clipboard's text becomes the desktop's
// (cut to what the machine holds, never inside a UTF-8 sequence).
void set_clipboard_locked(Machine* m, const char* text, size_t n);

// 1 and the exit status (255 for a crash) once the first program `child` has ended;
// the child is not reaped yet, so its process group stays valid for end_run.
int child_ended(pid_t child, int* status);
// Kills what is left of the run's process group and reaps `child`.
void end_run(pid_t child);
// A thread that broadcasts on the machine once `child` has ended (crashed or
// not), so that a front end waiting for it hears at once; join it after end_run.
std::thread watch_child_end(Machine* m, pid_t child);

}  // namespace pc
