// The machine lock: a robust, process-shared, recursive mutex in the shared
// block, and timed waits on a futex word beside it, so that no process of the
// run hangs when another one dies while holding the lock or waiting.
#pragma once

#include <cstdint>

#include "machine_state.h"

namespace pc {

class MachineLock {
public:
    explicit MachineLock(Machine* m);
    ~MachineLock();
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;

    // Waits for a change for at most `timeout_us` (the lock is released
    // meanwhile). Callers loop on their own condition. 0 when the time ran
    // out with no broadcast.
    int wait(uint32_t timeout_us = 100000);
    void broadcast();
    // Lets the lock go and watches `*flag` for at most `spins` looks until it
    // holds `value` (the other side of a hand-over is usually running and
    // answers within microseconds; a futex sleep and wake-up cost far more),
    // then takes the lock again. Callers still loop on wait() afterwards.
    void spin_until(const uint8_t* flag, uint8_t value, uint32_t spins);

private:
    Machine* m_;
};

// Initialises the lock and the change word of a fresh block.
void init_machine_lock(Machine* m);
// Wakes every process waiting for a change of the machine.
void machine_changed(Machine* m);
// A program's wait for a change: one that heard nothing for its whole time
// ends the program when dospc is gone (a program must not outlive the machine
// it waits on).
void wait_for_host(Machine* m, MachineLock& lock);

}  // namespace pc
