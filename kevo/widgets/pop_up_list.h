// A boxed list of choices in 15-byte slots, with a highlight bar; the last
// rows may be shown greyed out and can then never be reached.
#pragma once

#include <cstdint>

#include "key_codes.h"

namespace kevo {

// Box at grid (col, row), 15 columns wide. current is 0-based. Returns the
// chosen index, -1 on ESC or a menu hot key (left in pending_key), or
// current unchanged when there is no memory for the box.
int pop_up_list(uint16_t col, uint16_t row, const char* items, int current, int count, int selectable);

// The item a moving key leads to from item (1 to count): Down and Space the
// next one, Up and Shift+Space the one before (both going round), Home and
// PgUp the first, End and PgDn the last. 0 for any other key.
int moved_item(uint16_t key, int item, int count);

// The bar (bar_width wide) at y = top_y + 16 * (item - 1). Returns the
// chosen item (1-based) or shared::cancelled.
int track_list(uint16_t x, uint16_t top_y, int item, int count);

// The screen font chooser of the special menu: Hangul fonts in Hangul input
// mode, English fonts otherwise. 1 when a font was chosen.
int choose_screen_font();

}  // namespace kevo
