// Drawing on the monochrome frame buffer: glyph stores, rectangles, dots,
// lines and character cells, on the linear and on the four-bank layout.
// Nothing is clipped: callers keep within the screen.
#pragma once

#include <cstdint>

namespace shared {

// 0x00: black background, ink sets bits; 0xFF: white background, ink clears them.
extern uint8_t invert_mask;

// The frame buffer and the offset of line y in it (80 bytes a line).
uint8_t* frame_buffer();
uint32_t line_offset(uint16_t y);

// x in byte columns, y in lines.
void put_glyph8(uint16_t x, uint16_t y, const uint8_t* glyph);
void put_glyph16(uint16_t x, uint16_t y, const uint8_t* glyph);
void put_glyph16_half(uint16_t x, uint16_t y, const uint8_t* glyph, int half);
// The low byte goes to the lines y, y + 2, ..., y + 14, the high byte to y + 1, ..., y + 15.
void or_column_pattern(uint16_t x, uint16_t y, uint16_t pattern);
void and_column_pattern(uint16_t x, uint16_t y, uint16_t pattern);
void xor_column_pattern(uint16_t x, uint16_t y, uint16_t pattern);

// x in byte columns, y and heights in units of 4 lines.
void fill_area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t value);
// Writes width, height (16-bit each) and the height x 4 lines of the rectangle.
void save_area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t* buffer);
void restore_area(uint16_t x, uint16_t y, const uint8_t* buffer);
// Moves count x 4 lines from line 4y up by 16 lines.
void scroll_up_row(uint16_t x, uint16_t y, uint16_t width, uint16_t count);
// Moves the count x 4 lines that end at line 4y + 15 down by 16 lines.
void scroll_down_row(uint16_t x, uint16_t y, uint16_t width, uint16_t count);

// x in dots, y in lines.
void put_dot(uint16_t x, uint16_t y, int on);
// A straight line in ink, both end points included.
void draw_line(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);

// A key is waiting in the BIOS buffer; it stays there.
int key_waiting();

// n cells of 8 dots by 16 lines from dot x (taken / 8) and line y.
void invert_cells(uint16_t x, uint16_t y, uint16_t n);
// Half of the ink dots disappear in a checkerboard.
void dim_cells(uint16_t x, uint16_t y, uint16_t n);
// The background becomes a grey checkerboard; the ink stays.
void shade_cells(uint16_t x, uint16_t y, uint16_t n);

}  // namespace shared
