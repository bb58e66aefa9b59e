// The document window on the screen: the deferred redraw that carries out
// redraw_flags, the interruptible full redraw, and the drawing of one
// document line with horizontal scrolling, control bytes and block shading.
#pragma once

#include <cstdint>

namespace kevo {

// 1 when block_begin <= p < block_end.
int in_block(const uint8_t* p);

// Draws the document line that starts at `line` in the window whose left
// byte column is `column`, at pixel line y; returns the start of the next line.
uint8_t* draw_document_line(uint8_t* line, uint16_t column, uint16_t y);

// Carries out redraw_flags and clears it.
void redraw_view();
// Draws the whole window, the cursor's line first. With interruptible 1 it
// stops before a row when a key is waiting and leaves redraw_flags = redraw_all.
void redraw_window(int interruptible);
// Redraws the end of the line above the cursor's line in row cursor_row - k.
void redraw_line_end(int k);
// Redraws the syllable in progress, or the character left of the cursor.
void redraw_cursor_char();
// Redraws row cursor_row + k with the line k lines below the cursor's line,
// or clears it when the document has no such line.
void redraw_row(int k);
// Fills the whole drawn screen with the background.
void clear_screen();

}  // namespace kevo
