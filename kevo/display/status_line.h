// The status line under the document window: input mode, cursor position,
// insert and indent modes, window mark, document name and clock, each drawn
// alone when it changes and all together after a full repaint.
#pragma once

#include <cstdint>

namespace kevo {

// Pixel line of the status items: the first line of the status row, which the
// rule across the screen shares with the items' empty top line, so that all 16
// lines of the items lie on the lines the adapter shows.
uint16_t status_y();
// Draws the rule again over dots x to end - 1, after something was drawn there.
void keep_status_rule(uint16_t x, uint16_t end);
// draw_text on the status line, keeping the rule; returns the x after the text.
uint16_t draw_status_text(uint16_t x, const char* text);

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
