// The 8x16 glyphs of code page 437 that the text screen is drawn with.
#pragma once

#include <cstdint>

namespace pc {

// Rows top to bottom, most significant bit leftmost, 1 = ink.
extern const uint8_t cp437_font[256][16];

}  // namespace pc
