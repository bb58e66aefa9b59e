// The container's command line: three far buffer addresses "SSSS:OOOO" (read
// as "%x:%x") and the hand-off token. Anything else is refused.
#pragma once

#include <cstdint>

namespace fontpack {

struct FarAddress {
    uint16_t segment, offset;
};

// 1 when `text` reads as two 16-bit hexadecimal numbers joined by a colon.
int parse_far_address(const char* text, FarAddress* address);

// 1 when the arguments (argv[0] the program) hold three addresses and the
// token in the fourth place, each block fitting below the end of the address
// space; extra arguments are ignored. addresses[0..2]: Hangul, English, symbols.
int accept_arguments(int argc, char** argv, const char* token, FarAddress addresses[3]);

}  // namespace fontpack
