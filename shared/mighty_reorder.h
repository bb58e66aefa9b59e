// The glyph row order for the adapter that shows its four banks as 0, 2, 1, 3.
#pragma once

#include <cstdint>

namespace shared {

// Exchanges rows 1 and 2 of every group of four glyph rows, in place in the three font
// areas (Hangul and symbols 2 bytes a row, English 1 byte a row), so that glyphs stored
// on that adapter show their rows in the right order. The caller keeps the result.
void mighty_reorder(uint8_t* hangul_area, uint8_t* english_area, uint8_t* symbol_area);

// The same for one 16-row glyph of 2 bytes a row (32 bytes), as the Hanja font is read
// glyph by glyph after the areas were reordered.
void mighty_reorder_glyph(uint8_t* glyph);

}  // namespace shared
