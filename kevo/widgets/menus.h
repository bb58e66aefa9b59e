// The six pull-down menus of the menu bar as fixed records, and the state
// that the bar keeps from one use to the next.
#pragma once

#include <cstdint>

#include "boxes.h"

namespace kevo {

constexpr int menu_count = 6;
constexpr int most_items = 9;

// How the menu bar was entered (menu_mode).
constexpr uint16_t mode_nothing = 0;  // no hot key pending
constexpr uint16_t mode_done = 1;     // a hot key already ran its command: leave the menus
constexpr uint16_t mode_open = 2;     // open the bar normally
constexpr uint16_t mode_choose = 3;   // open at menu_item[menu_index] and choose it at once

inline uint16_t menu_index = 1;                             // the menu open or to open, 0..5
inline uint8_t menu_item[menu_count] = {2, 2, 2, 1, 2, 1};  // 1-based, per menu
inline uint16_t menu_mode = mode_nothing;
inline uint16_t deferred_command = 0;  // run after the bar closes; 0 none
inline uint16_t pending_key = 0;       // the hot key dispatched next, unread; 0 none
inline uint16_t bar_width = 116;       // of the list being tracked

// The pending hot key (cleared) if there is one, else a key read in `mode` (read_key).
uint16_t next_key(int mode);

// The deferred commands.
constexpr uint16_t deferred_line_drawing = 1;
constexpr uint16_t deferred_redraw_windows = 2;
constexpr uint16_t deferred_toggle_window = 3;
constexpr uint16_t deferred_other_window = 4;
constexpr uint16_t deferred_window_size = 5;
constexpr uint16_t deferred_invert_screen = 6;
constexpr uint16_t deferred_macro = 7;
constexpr uint16_t deferred_print = 8;
constexpr uint16_t deferred_dos_shell = 9;

struct Separator {
    uint16_t y, x1, x2;
};

struct Menu {
    uint16_t title_x;        // the shaded title area on the bar
    uint8_t title_width;     // in 8-dot columns
    const char* title_text;  // redrawn over the title area when the menu closes
    uint8_t box_col, box_row, box_width, box_height;
    uint8_t count;
    char items[most_items * shared::item_slot];  // labels in their slots
    uint8_t offsets[most_items];                 // y of each item below line 18
    uint16_t text_x, bar_x, bar_width;
    uint8_t separator_count;
    Separator separators[2];
};

extern const Menu menus[menu_count];

// The y of the item lines and of the highlight bar's top.
constexpr uint16_t items_top = 18;

}  // namespace kevo
