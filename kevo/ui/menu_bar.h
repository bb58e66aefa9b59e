// The menu bar across the top of the screen: its six pull-down menus, the
// keys inside a menu, the hot keys that open a menu at an item or run a
// command at once, and the commands that run after the bar has closed.
#pragma once

#include <cstdint>

#include "key_codes.h"

namespace kevo {

// Runs the bar until a menu closes it, then the deferred command if any.
void run_menu_bar();
void draw_menu_bar();

// One pull-down menu: 0 stay, 1 close the bar, 2 menu_index changed.
int run_menu(int m);

// The bar at y = top_y + offsets[item - 1], bar_width wide. Returns the
// chosen item (1-based), shared::cancelled for ESC, or 0 when a hot key ended the tracking.
int track_menu(uint16_t bar_x, uint16_t top_y, int item, int count, int first, const uint8_t* offsets);

// 1 when the menu bar must open; the keyboard buffer is emptied in any case.
int menu_hotkey(uint16_t key);

// Runs a deferred command and clears deferred_command.
void run_deferred(uint16_t code);

// Item `item` (1-based) of menu m; 0 keeps the menu open, 1 closes the bar.
int run_menu_item(int m, int item);

}  // namespace kevo
