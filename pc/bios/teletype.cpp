/*
 * Each byte is worked out on local copies of the cursor, which are stored back at the end, after
 * any scroll. The caller holds the machine lock throughout.
 */
#include "teletype.h"

#include <cstring>

#include "video.h"

namespace pc {

namespace {

constexpr int columns = 80, rows = 25;

void scroll_up(uint8_t* screen)
{
    memmove(screen, screen + columns * 2, (rows - 1) * columns * 2);
    uint8_t* last = screen + (rows - 1) * columns * 2;
    for (int c = 0; c < columns; c++) {
        last[c * 2] = 0x20;
        last[c * 2 + 1] = 0x07;
    }
}

}  // namespace

void teletype_put(Machine* m, uint8_t c)
{
    VideoState& v = m->video;
    uint8_t* screen = text_screen(m);
    // A program can place the cursor outside the screen, so it is clamped before it indexes a
    // cell.
    int row = v.cursor_row < rows ? v.cursor_row : rows - 1;
    int col = v.cursor_col < columns ? v.cursor_col : columns - 1;
    switch (c) {
    case '\r': col = 0; break;
    case '\n': row++; break;
    case '\b':
        if (col > 0) col--;
        break;
    case '\t':
        // The DOS console expands a tab into spaces up to the next multiple of 8.
        do teletype_put(m, ' ');
        while (v.cursor_col % 8 != 0);
        // The nested calls have already stored the cursor, and falling through would put the old
        // one back. From column 5 they write three spaces, from column 8 eight.
        return;
    default:
        if (screen) screen[(row * columns + col) * 2] = c;  // the cell keeps its attribute
        // The wrap comes right after column 79 is written, so filling the last cell of row 24
        // scrolls at once.
        if (++col == columns) {
            col = 0;
            row++;
        }
    }
    if (row == rows) {
        if (screen) scroll_up(screen);
        row = rows - 1;
    }
    v.cursor_row = uint8_t(row);
    v.cursor_col = uint8_t(col);
    v.generation++;
}

}  // namespace pc
