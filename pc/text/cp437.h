// Code page 437, the character set of the text screen, as Unicode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// The Unicode character each byte shows on screen (0x00 shows as a space).
extern const uint16_t cp437_unicode[256];

// Writes the UTF-8 form of cp437 byte `c` into out (at least 3 bytes); returns its length.
size_t cp437_to_utf8(uint8_t c, char* out);

}  // namespace pc
