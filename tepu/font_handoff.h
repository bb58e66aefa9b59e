// The screen fonts of the configuration maker: handed over by the editor, or
// obtained from KEVO.FNT when the maker runs by itself.
#pragma once

namespace tepu {

// With at least four arguments and the hand-off token in the fourth, takes the three
// font areas at the addresses of arguments 1 to 3; otherwise reserves them and runs
// KEVO.FNT of the current directory (else the one in TEPU's own directory) into
// them. Then sets up the font part table.
// Returns 0 when the fonts could not be had (the caller ends the program).
int receive_fonts(int argc, char** argv);

}  // namespace tepu
