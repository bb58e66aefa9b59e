// Calibrated waits and the error signal, used by every screen transition and dialog.
#pragma once

#include <cstdint>

namespace shared {

// Reads of the clock per busy-wait unit, found by the start-up speed check.
extern uint16_t delay_unit;

// Waits n units. A unit is half a millisecond on this PC: the wait is asked of
// the PC instead of spinning, so it costs the same on every host.
void busy_delay(uint16_t n);

// The three-tone error signal: 1176 Hz, 1176 Hz, 1568 Hz, 50 units each.
void error_beep();

}  // namespace shared
