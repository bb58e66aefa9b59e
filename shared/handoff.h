// The font hand-off between KEVO or TEPU and KEVO.FNT: the token all three
// programs agree on, and the far addresses written as text on the command line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "dospc.h"

namespace shared {

// The fourth and last argument of the hand-off.
constexpr char font_handoff_token[] = "KEVO!";

// A block's address as "%p" writes a far pointer: "SSSS:OOOO".
inline void format_far_address(const uint8_t* block, char text[10])
{
    const uint32_t linear = uint32_t(block - dos::memory());
    std::snprintf(text, 10, "%04X:%04X", unsigned(linear >> 4) & 0xFFFF, unsigned(linear & 15));
}

}  // namespace shared
