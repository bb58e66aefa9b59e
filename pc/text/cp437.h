// Code page 437, the character set of the text screen, as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "code_page_437.h"

namespace pc {

// Writes the UTF-8 form of cp437 byte `c` into out (at least 3 bytes); returns its length.
size_t cp437_to_utf8(uint8_t c, char* out);

}  // namespace pc
