/*
 * Brings the window on the screen up to date with the text, doing no more work than the pending
 * redraw flags ask for. redraw_view shifts the rows already on the screen, then repaints the cells
 * and rows the flags name, or hands over to redraw_window when everything is due. Text rows are
 * painted by draw_document_line straight from the text bytes, the horizontal offset and the
 * window's width. The edit state must already hold the new cursor row and top line, since rows are
 * found by walking from edit.line_start.
 */
#include "display/document_view.h"

#include "adapter.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "byte_buffers.h"
#include "char_classes.h"
#include "config_record.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "hanja_glyphs.h"
#include "input/key_macros.h"
#include "johab_glyphs.h"
#include "raster.h"

namespace kevo {

namespace {

// The numbers matter: a mode is passed on unchanged to store_glyph16 and draw_hangul_glyph.
constexpr int whole = 2, left_half = 0, right_half = 1;

uint16_t row_y(int row) { return uint16_t(16 * row); }

// Fills n columns of a text row with the background.
void clear_cells(int column, int row, int n)
{
    // A caller passes what is left of a row, which is 0 when an end mark sits in the last column.
    // Areas are counted in units of 4 pixel lines, so a 16-line row is 4 units high.
    if (n > 0) shared::fill_area(uint16_t(column), uint16_t(4 * row), uint16_t(n), 4, shared::invert_mask);
}

void shade_if_marked(const uint8_t* p, int column, uint16_t y, int cells)
{
    // Shading works on cells already drawn, so callers draw the glyph first. A pair is judged by
    // its first byte, even when just its right half is visible.
    if (edit.block_shown && in_block(p)) shared::shade_cells(uint16_t(8 * column), y, uint16_t(cells));
}

// Puts the glyph of the 2-byte code at p into glyph_buffer, by its class.
void load_pair_glyph(const uint8_t* p)
{
    // Hanja are told by the first byte alone, symbols by both, and whatever is neither is composed
    // as Hangul. A symbol's glyph takes 32 bytes and is picked by the low 7 bits of the second
    // byte: 0x85 reads from offset 5 * 32 = 160.
    if (shared::is_hanja_code(p[0]))
        shared::load_hanja_glyph(p[0], p[1]);
    else if (shared::is_symbol_code(p[0], p[1]))
        shared::copy_bytes(shared::glyph_buffer, shared::symbol_font_area + (p[1] & 0x7F) * 32, 32);
    else
        shared::compose_hangul_glyph(p[0], p[1], shared::screen_hangul_font);
}

// Draws the 2-byte code at p at a byte column: whole, or one half in that
// column. The right half is stored by column, since the character it belongs
// to may begin left of screen column 0.
void draw_pair(const uint8_t* p, int column, uint16_t y, int mode)
{
    load_pair_glyph(p);
    if (mode != right_half) {
        shared::store_glyph16(uint16_t(8 * column), y, mode);
        return;
    }
    // Inverting in place is possible because glyph_buffer is loaded anew for each pair.
    if (shared::invert_mask == 0xFF) shared::copy_inverted(shared::glyph_buffer, shared::glyph_buffer, 32);
    shared::put_glyph16_half(uint16_t(column), y, shared::glyph_buffer, 1);
}

// The cell after a line's last character: its end mark (the paragraph mark
// for a CR, the terminator's glyph on the last line) when marks are shown.
void draw_end_mark(const uint8_t* end, int column, uint16_t y)
{
    if (shared::show_marks)
        shared::draw_control_glyph(uint16_t(8 * column), y, *end);
    else
        shared::fill_area(uint16_t(column), uint16_t(y / 4), 1, 4, shared::invert_mask);
    shade_if_marked(end, column, y, 1);
}

void draw_line_at_row(uint8_t* line, int row) { draw_document_line(line, window_left, row_y(row)); }

}  // namespace

// The end is exclusive, so a block whose end is at or before its beginning holds no byte.
int in_block(const uint8_t* p) { return edit.block_begin <= p && p < edit.block_end; }

uint8_t* draw_document_line(uint8_t* line, uint16_t column, uint16_t y)
{
    int len = line_length(line);
    int offset = edit.horizontal_offset;
    int width = window_width;
    // This is negative when the line ends left of the view: length 10 at offset 20 gives -10, so
    // the loop and the end mark are both skipped and the whole row is filled with background.
    int count = len - offset < width ? len - offset : width;
    int i = 0;
    int x = column;  // in byte columns
    // When the view cuts a pair in two, the loop starts at the pair's first byte, one column left
    // of the window. With offset 5 and a pair at bytes 4 and 5, its right half lands in the
    // window's first column; then i is 1 and x is column + 1.
    if (offset > 0 && offset < len && splits_pair(line, uint16_t(offset))) {
        i = -1;
        x = column - 1;
    }
    while (i < count) {
        uint8_t* p = line + offset + i;
        uint8_t b = *p;
        if (is_pair(p)) {
            int mode = i == -1 ? right_half : i == count - 1 ? left_half : whole;
            int first = mode == right_half ? x + 1 : x;
            draw_pair(p, first, y, mode);
            shade_if_marked(p, first, y, mode == whole ? 2 : 1);
            // A right half also moves x by 2, because x began one column left of the window. A
            // left half fills the last visible column, so it takes one step and i passes count.
            x += mode == left_half ? 1 : 2;
            i += 2;
            continue;
        }
        if (b < 0x20) {
            // A control byte: its letter, small and raised, underlined.
            shared::draw_english_glyph(uint16_t(8 * x), y, uint8_t(b + 0x40), 2);
            shared::draw_line(uint16_t(8 * x), uint16_t(y + 10), uint16_t(8 * x + 6), uint16_t(y + 10));
        } else if (b == 0x20) {
            shared::fill_area(uint16_t(x), uint16_t(y / 4), 1, 4, shared::invert_mask);
        } else {
            shared::draw_english_glyph(uint16_t(8 * x), y, b, shared::screen_english_font);
        }
        shade_if_marked(p, x, y, 1);
        ++x;
        ++i;
    }
    // The mark needs a visible column of its own: at offset 0 and width 80, a line of 79 bytes has
    // one and a line of 80 bytes does not.
    if (offset <= len && len < offset + width) {
        draw_end_mark(line + len, x, y);
        ++x;
    }
    int right = column + width;
    if (x < right) shared::fill_area(uint16_t(x), uint16_t(y / 4), uint16_t(right - x), 4, shared::invert_mask);
    // Skips the two bytes of the line break. After the document's last line the result lies beyond
    // the text, so a caller must stop by line count, as redraw_window does with last.
    return line + len + 2;
}

void redraw_window(int interruptible)
{
    int n = shared::text_rows;
    // Set before any drawing, so that an early return leaves the full redraw still due.
    redraw_flags = redraw_all;
    draw_line_at_row(edit.line_start, edit.cursor_row);
    int last = n + 1;
    // line_count counts breaks, so it is also the index of the last line. With top_line 10, 20
    // text rows and line_count 25, last becomes 15 and rows 16 to 21 are cleared.
    if (edit.top_line + n >= edit.line_count) {
        last = edit.line_count - edit.top_line;
        shared::fill_area(window_left, uint16_t(4 * (last + 1)), window_width, uint16_t(4 * (n + 1 - last)),
                          shared::invert_mask);
    }
    uint16_t line_index = uint16_t(edit.top_line + edit.cursor_row);
    // On the document's first or last line the redraw is never put off.
    bool may_stop = interruptible && line_index != 0 && line_index != edit.line_count;
    uint8_t* p = lines_back(edit.line_start, edit.cursor_row);
    for (int row = 0; row <= last; ++row) {
        if (may_stop && key_available()) return;
        if (row == edit.cursor_row)
            p += line_length(p) + 2;  // drawn first
        else
            p = draw_document_line(p, window_left, row_y(row));
    }
    redraw_flags = 0;
}

// The line's characters must already stand in that row: only the end mark and the cells after it
// are painted.
void redraw_line_end(int k)
{
    int row = edit.cursor_row - k;
    if (row < 0 || edit.line_start == edit.text_start) return;
    uint8_t* above = lines_back(edit.line_start, 1);
    int len = line_length(above);
    int c = len - edit.horizontal_offset;
    int width = window_width;
    if (c >= width) return;  // the line runs to the window's edge
    if (c < 0) {
        // The line ends left of the visible columns: its row is empty.
        clear_cells(window_left, row, width);
        return;
    }
    draw_end_mark(above + len, window_left + c, row_y(row));
    clear_cells(window_left + c + 1, row, width - c - 1);
}

void redraw_cursor_char()
{
    int column = window_left + edit.cursor_column;
    uint16_t y = row_y(edit.cursor_row);
    // A syllable in progress lies at the cursor itself, while a finished character lies just
    // before it.
    if (hangul_mode && composing) {
        shared::draw_hangul_glyph(uint16_t(8 * column), y, edit.cursor[0], edit.cursor[1], shared::screen_hangul_font,
                                  whole);
        shade_if_marked(edit.cursor, column, y, 2);
        return;
    }
    if (edit.cursor_column == 0) return;  // nothing of the line left of the cursor is shown
    shared::draw_english_glyph(uint16_t(8 * (column - 1)), y, edit.cursor[-1], shared::screen_english_font);
    shade_if_marked(edit.cursor - 1, column - 1, y, 1);
}

void redraw_row(int k)
{
    int row = edit.cursor_row + k;
    // Tested before lines_forward is called, as there is no line to walk to past line_count.
    if (edit.top_line + row > edit.line_count)
        clear_cells(window_left, row, window_width);
    else
        draw_line_at_row(lines_forward(edit.line_start, uint16_t(k)), row);
}

void redraw_view()
{
    uint16_t flags = redraw_flags;
    // redraw_window clears the flags itself, or leaves them set when a waiting key stops it, so
    // they must not be cleared here.
    if (flags & redraw_all) {
        redraw_window(1);
        return;
    }
    int n = shared::text_rows;
    int row = edit.cursor_row;
    uint16_t x = window_left, w = window_width;
    if (flags & redraw_end_above) redraw_line_end(1);
    // Rows are moved before the repaints below, whose flags name rows by their places after the
    // scroll. Rows 0 to n + 1 are in use: scrolling all down starts at row n and moves n + 1 rows,
    // which leaves row 0 to be redrawn.
    switch (flags & scroll_mask) {
    case scroll_all_down: shared::scroll_down_row(x, uint16_t(4 * n), w, uint16_t(4 * (n + 1))); break;
    case scroll_from_cursor_down: shared::scroll_down_row(x, uint16_t(4 * n), w, uint16_t(4 * (n + 1 - row))); break;
    case scroll_all_up: shared::scroll_up_row(x, 4, w, uint16_t(4 * (n + 1))); break;
    case scroll_below_cursor_up:
        shared::scroll_up_row(x, uint16_t(4 * (row + 1)), w, uint16_t(4 * (n + 1 - row)));
        break;
    case scroll_after_next_up: shared::scroll_up_row(x, uint16_t(4 * (row + 2)), w, uint16_t(4 * (n - row))); break;
    // The line above still stands in the cursor's row here, so its end is repaired with k = 0
    // before the scroll carries it up.
    case scroll_up_after_end:
        redraw_line_end(0);
        shared::scroll_up_row(x, 4, w, uint16_t(4 * n));
        break;
    default: break;
    }
    if (flags & redraw_cursor_cell) redraw_cursor_char();
    if (flags & redraw_first_row) draw_line_at_row(lines_back(edit.line_start, edit.cursor_row), 0);
    if (flags & redraw_cursor_row) draw_line_at_row(edit.line_start, row);
    if (flags & redraw_next_row) redraw_row(1);
    if (flags & redraw_last_row) redraw_row(n + 1 - row);
    redraw_flags = 0;
}

// Covers all 80 byte columns, whatever the active window's left edge and width.
void clear_screen() { shared::fill_area(0, 0, 80, shared::screen_units(), shared::invert_mask); }

}  // namespace kevo
