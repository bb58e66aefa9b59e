// BIOS video state: modes and the memory each one clears, cursor, palette,
// and the ports of the Hercules and 640x400 adapters.
#pragma once

#include <cstdint>

#include "machine/machine_state.h"

namespace pc {

// With the machine lock held: sets a BIOS mode as INT 10h function 00h does
// (clears the mode's memory, homes the cursor, sets its shape and the palette).
void video_set_mode_locked(Machine* m, int mode);

// The text screen of the current mode (B000 for mode 7, else B800), or
// nullptr in a graphics mode.
uint8_t* text_screen(Machine* m);

}  // namespace pc
