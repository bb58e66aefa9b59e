// GNU Unifont's .hex format: "CODE:HEX", 32 hex digits for 8x16, 64 for 16x16.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "glyph.h"

namespace fontgen {

struct HexGlyph {
    int width = 0;  // 8 or 16; an 8-dot glyph sits in the left half
    Glyph16 bits;
};

using HexFont = std::map<uint32_t, HexGlyph>;

// Reads the whole file; false when it cannot be opened or a line is malformed.
bool load_hex_font(const std::string& path, HexFont* font);

// The glyph of code point cp, or nullptr.
const HexGlyph* find_glyph(const HexFont& font, uint32_t cp);

}  // namespace fontgen
