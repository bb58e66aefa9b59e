// The status line under the document window: input mode, cursor position,
// insert and indent modes, window mark, document name and clock, each drawn
// alone when it changes and all together after a full repaint.
#pragma once

#include <cstdint>

namespace kevo {

// Pixel line of the status items (one below the rule on the row's first line).
uint16_t status_y();

void draw_status_line();
void show_input_mode();
// Clears position_stale.
void show_position();
void show_insert_mode();
void show_indent_mode();
void show_document_name();
// The time of day, hours 13 to 23 shown as 1 to 11.
void show_time();

}  // namespace kevo
