// The BIOS teletype (INT 10h function 0Eh) on the 80x25 text screen.
#pragma once

#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

// With the machine lock held: writes one byte at the cursor and moves it;
// CR, LF, BS and TAB move the cursor, the screen scrolls up at row 25.
// A graphics mode only moves the cursor. BEL is the caller's (it sounds).
void teletype_put(Machine* m, uint8_t c);

}  // namespace pc
