// The printer port's bytes wait in this program's buffer and go to the sink
// in large writes: when the buffer is full, when they have waited a little
// (a real printer behind --printer-cmd starts at once), on a status query,
// when the program waits (for a key, for time) or runs another, and when it ends.
#pragma once

namespace pc {

// Hands on what the buffer holds (a sink that fails shows the printer
// disconnected from now on).
void printer_flush();
// A machine booted anew in this process: nothing is held for the old one,
// and the first byte goes straight on again.
void printer_forget();

}  // namespace pc
