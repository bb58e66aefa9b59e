// A host program on a pseudo-terminal, shown on the PC's text screen: its
// output goes through a terminal emulator into the 80x25 text cells, the
// keys typed meanwhile go to it.
#pragma once

namespace command {

// Runs host program `argv` (argv[0] a host path) in host directory `dir`
// with host environment `envp` on an 80x25 pseudo-terminal that starts with
// the current text screen and cursor, and waits until it ends. Returns its
// exit status (128 + the signal for one killed by a signal), or -1 when no
// pseudo-terminal could be had (errno tells why).
int run_on_terminal(char* const argv[], const char* dir, char* const envp[]);

}  // namespace command
