/*
 * Swaps the middle two rows of each four-row group in place, for whole font areas or a single
 * glyph. The exchange is its own inverse, so running it twice on the same data restores the old
 * order.
 */
#include "mighty_reorder.h"

#include <utility>

#include "johab_glyphs.h"

namespace shared {

namespace {

// Exchanges rows 1 and 2 of each group of 4 rows of `row_bytes` bytes.
void exchange_middle_rows(uint8_t* area, uint32_t size, uint32_t row_bytes)
{
    // A trailing group of fewer than four rows stays untouched.
    const uint32_t group = 4 * row_bytes;
    for (uint32_t g = 0; g + group <= size; g += group)
        for (uint32_t b = 0; b < row_bytes; ++b) std::swap(area[g + row_bytes + b], area[g + 2 * row_bytes + b]);
}

}  // namespace

void mighty_reorder(uint8_t* hangul_area, uint8_t* english_area, uint8_t* symbol_area)
{
    exchange_middle_rows(hangul_area, hangul_block_size, 2);
    exchange_middle_rows(english_area, english_block_size, 1);
    exchange_middle_rows(symbol_area, symbol_block_size, 2);
}

void mighty_reorder_glyph(uint8_t* glyph) { exchange_middle_rows(glyph, 32, 2); }

}  // namespace shared
