// A page of 36 cells, 4 across and 9 down, over a list of items in 13-byte
// slots: the file list, the symbol and the Hanja choosers use it.
#pragma once

#include <cstdint>

namespace kevo {

constexpr int grid_slot = 13;
constexpr int grid_columns = 4;
constexpr int grid_page = 36;

// Kept from one call to the next, so that a chooser reopens where it was left.
inline int grid_top = 0;     // first item shown, a multiple of 4
inline int grid_pos = 0;     // the cursor's cell on the page, 0 to 35
inline int cell_width = 13;  // characters per cell

// Shows items from pixel (x, y) and lets the user move the bar. Returns the
// chosen index, or -1 for ESC. The last `unsearched` items are skipped by the
// letter search.
int grid_choose(uint16_t x, uint16_t y, const char* items, int count, int unsearched);

// The first index after current (wrapping to the start) among the first n
// items whose first byte is key, or -1.
int first_letter_search(int key, const char* items, int current, int n);

}  // namespace kevo
