// Console fonts of the kbd package: PSF version 1 (optionally gzipped) with a
// Unicode table, 8 dots wide.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "glyph.h"

namespace fontgen {

struct ConsoleFont {
    int height = 0;                      // rows per glyph (8, 14, 16 ...)
    std::map<uint32_t, Glyph8> by_code;  // code point -> glyph (top-aligned rows)
};

bool load_console_font(const std::string& path, ConsoleFont* font);
const Glyph8* find_glyph(const ConsoleFont& font, uint32_t cp);

}  // namespace fontgen
