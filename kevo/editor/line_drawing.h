// Line drawing: the cursor keys as a pen that draws, erases or just moves,
// every cell it passes getting the box character that joins the lines around
// it; and the conversion of all box characters into ASCII.
#pragma once

#include <cstdint>

namespace kevo {

// What the pen does while it moves; every entry starts in draw mode.
constexpr uint16_t line_move = 0;
constexpr uint16_t line_erase = 1;
constexpr uint16_t line_draw = 2;
inline uint16_t line_mode = line_draw;

// The weight of the strokes drawn; kept for the whole run.
struct LineStyle {
    uint8_t horizontal_double;
    uint8_t vertical_double;
};
inline LineStyle line_style{};

// Directions, and the connection bits of a cell: one presence bit per
// direction, and the double bit of direction d at d << 4.
constexpr uint8_t dir_east = 1, dir_west = 2, dir_south = 4, dir_north = 8;

// Runs the mode from Alt-L until ESC or a menu shortcut (left in pending_key).
void line_drawing_mode();

// The style picker (Alt-L inside the mode); 0 when a menu shortcut pressed
// in it (left in pending_key) is to end the mode.
int choose_line_style();

// Updates the cell under the cursor for a move leaving or entering it in
// direction d, first growing the line with spaces when it is too short;
// 0 when the buffer was too full for that.
int draw_step(uint8_t d);

// The box code (the byte after 0xD4) for the cell under the cursor joined
// to its neighbours after a move in direction d, or a space for a blank.
uint8_t choose_line_char(uint8_t d);

// After a yes, turns every box character of the text into two ASCII bytes.
// 1 when at least one was found (a full redraw is requested then).
int lines_to_ascii();

}  // namespace kevo
