// The two document windows side by side: opening and closing the second one,
// switching between them, and the dialog that moves the divider.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint16_t split_min = 5, split_max = 75, split_start = 40;

// Byte column of the divider: the left window is 0..split-1, the right one split+1..79.
inline uint16_t split_column = split_start;

// 1 when it switched (two windows are open).
int switch_windows();
// Opens or closes the second window; 1 when done, 0 when cancelled or out of memory.
int toggle_second_window();
// Moves the divider with the arrow keys until Enter or ESC.
void size_dialog();
void draw_divider();

// The deferred screen commands: both windows redrawn, the other window made active.
void redraw_both_windows();
void go_to_other_window();

// The exit command: each window's unsaved document is asked about in its own
// window. 1 when the program may end (quit_flag stays set), 0 when quitting
// was cancelled.
int confirm_quit();

}  // namespace kevo
