// A host program on a pseudo-terminal, shown on the PC's text screen: its
// output goes through a terminal emulator into the 80x25 text cells, the
// keys typed meanwhile go to it. It runs in the process of the DOS program
// that starts it (COMMAND.COM, or any program through exec).
#pragma once

#include <string>
#include <vector>

namespace pc {

// Puts the screen into text mode 3 unless a text mode (2, 3, 7) is already set.
void text_mode_for_terminal();

// The environment of a host program: the host's own without the machine's
// variables (a host program is no DOS program) and with TERM=xterm, plus
// `extra` ("NAME=VALUE" each, replacing the host's).
std::vector<std::string> host_environment(const std::vector<std::string>& extra);

// Runs host program `args` (args[0] a host path) in host directory `dir`
// with host environment `env` on an 80x25 pseudo-terminal that starts with
// the current text screen and cursor (text mode set first if needed), and
// waits until it ends. Ctrl-Break sends it an interrupt, as Ctrl-C does on a
// host terminal. Returns its wait status as waitpid gives it, or -1 when no
// pseudo-terminal could be had (errno tells why). A program that cannot be
// started says so on the terminal and exits with 127.
int run_on_terminal(const std::vector<std::string>& args, const char* dir, const std::vector<std::string>& env);

}  // namespace pc
