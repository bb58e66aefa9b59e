// The redraw-request word: editing commands record here what the view must
// redraw; the view carries the requests out before the next key wait.
#pragma once

#include <cstdint>

namespace kevo {

inline uint16_t redraw_flags = 0;

// Bits of redraw_flags. Requests are combined with OR; the commands take care
// that combined requests never carry into each other.
constexpr uint16_t redraw_all = 0x8000;          // the whole window; every other bit ignored
constexpr uint16_t redraw_end_above = 0x4000;    // end of the line above, in row cursor_row - 1
constexpr uint16_t redraw_cursor_cell = 0x2000;  // the character at the cursor
constexpr uint16_t redraw_first_row = 0x0800;    // row 0
constexpr uint16_t redraw_cursor_row = 0x0400;   // row cursor_row
constexpr uint16_t redraw_next_row = 0x0200;     // row cursor_row + 1
constexpr uint16_t redraw_last_row = 0x0100;     // row text_rows + 1

// The low byte holds at most one scroll of the window by one row.
constexpr uint16_t scroll_mask = 0x00FF;
constexpr uint16_t scroll_all_down = 0x01;          // rows 0..N down
constexpr uint16_t scroll_from_cursor_down = 0x02;  // rows cursor_row..N down
constexpr uint16_t scroll_all_up = 0x10;            // rows 1..N+1 up
constexpr uint16_t scroll_below_cursor_up = 0x20;   // rows cursor_row+1..N+1 up
constexpr uint16_t scroll_after_next_up = 0x40;     // rows cursor_row+2..N+1 up
constexpr uint16_t scroll_up_after_end = 0x80;      // end of the line above, then rows 1..N up

// Set when the line or column shown on the status line is no longer the
// cursor's; the view redraws the position item and clears it.
inline bool position_stale = false;

// Set when the document changed while the status line showed it unchanged;
// the view greys the name and clears it.
inline bool name_stale = false;

}  // namespace kevo
