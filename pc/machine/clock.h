// The PC's time of day: virtual (moves only when read or waited on) or the
// host's, shifted by an offset.
#pragma once

#include <cstdint>

#include "machine_state.h"

namespace pc {

constexpr uint64_t day_us = 86400ull * 1000000;
constexpr uint32_t time_read_cost_us = 50;

// The host's local time of day in microseconds.
uint64_t host_time_of_day_us();
// The machine's time of day now, without the cost of a read.
uint64_t clock_now_us(Machine* m);
// Moves the virtual clock on (the front end's `wait` step does this too).
void clock_advance_us(Machine* m, uint64_t us);

}  // namespace pc
