// The machine lock: a robust, process-shared, recursive mutex in the shared
// block, and timed waits on its condition variable, so that no process of the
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

    // Waits on `changed` for at most `timeout_us` (the lock is released
    // meanwhile). Callers loop on their own condition.
    void wait(uint32_t timeout_us = 100000);
    void broadcast();

private:
    Machine* m_;
};

// Initialises the lock and the condition variable of a fresh block.
void init_machine_lock(Machine* m);

}  // namespace pc
