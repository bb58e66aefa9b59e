// Drawing the program's own Johab messages.
#pragma once

#include <cstdint>

namespace shared {

// Bytes below 0x80 in English font 0 (8 dots); every byte 0x80 or above
// starts a 2-byte code drawn whole (16 dots), Hangul in font 0.
// x in dots, y in lines. Returns the x after the last character.
uint16_t draw_text(uint16_t x, uint16_t y, const char* text);
// printf-style into an 82-byte buffer (longer results are cut at 81 bytes).
uint16_t draw_formatted(uint16_t x, uint16_t y, const char* format, ...);

}  // namespace shared
