// The BIOS keyboard's Ctrl-Break, seen by every call that may wait.
#pragma once

namespace pc {

// Runs this program's Ctrl-Break handler when a break is pending and this
// process is the running program. Every keyboard, clock, console and printer
// call looks first.
void poll_break();

}  // namespace pc
