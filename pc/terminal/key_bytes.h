// BIOS key words as the bytes a terminal sends for them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Writes the bytes for BIOS key word `word` (scan << 8 | character) into
// `out` (at least 8 bytes) and returns their count; 0 for a key a terminal
// has no bytes for.
size_t key_bytes(uint16_t word, char* out);

}  // namespace pc
