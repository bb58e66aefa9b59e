// The two document windows side by side: opening and closing the second one,
// switching between them, and the dialog that moves the divider.
#pragma once

#include <cstdint>

#include "editor/text_buffer.h"

namespace kevo {

constexpr uint32_t second_buffer_size = 65536;
constexpr uint16_t split_min = 5, split_max = 75, split_start = 40;

// Byte column of the divider: the left window is 0..split-1, the right one split+1..79.
inline uint16_t split_column = split_start;

// The second document's buffer, taken when the second window first opens and
// kept until the program ends.
inline uint8_t* second_buffer = nullptr;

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

}  // namespace kevo
