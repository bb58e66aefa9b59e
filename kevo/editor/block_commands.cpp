#include "editor/block_commands.h"

#include <cstring>

#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "files/document_commands.h"

namespace kevo {

namespace {

// Copy, move and delete work only on a block that exists and is shown.
bool block_active() { return edit.block_len != 0 && edit.block_shown; }

void mark_block(uint8_t*& mark)
{
    mark = edit.cursor;
    uint16_t len = edit.block_begin < edit.block_end ? uint16_t(edit.block_end - edit.block_begin) : 0;
    if (len != edit.block_len || !edit.block_shown) redraw_flags = redraw_all;
    edit.block_len = len;
    edit.block_shown = 1;
}

// 1 when p stands between the CR and the LF of a line end.
int inside_line_end(const uint8_t* p) { return p > edit.text_start && p[-1] == byte_cr && p[0] == byte_lf; }

// Line ends of [a, b) together with those that span its edges: a change of
// this count tells that bytes moved in or out of it joined or split a CR LF.
uint16_t breaks_across(uint8_t* a, uint8_t* b) { return count_breaks(a > edit.text_start ? a - 1 : a, b); }

// Keeps the window on the same text when the block, with d line ends, leaves
// the text above the cursor.
void shift_view_for_block(uint16_t d)
{
    uint8_t* first = lines_back(edit.line_start, edit.cursor_row);
    if (edit.block_begin < first && edit.block_end >= first) {
        edit.top_line = uint16_t(edit.top_line - count_breaks(edit.block_begin, first));
        edit.cursor_row = count_breaks(edit.block_end, edit.cursor);
    } else if (edit.block_begin < first) {
        edit.top_line = uint16_t(edit.top_line - d);
    } else {
        edit.cursor_row = d < edit.cursor_row ? uint16_t(edit.cursor_row - d) : 0;
    }
    mark_changed();
}

// Puts the cursor on p of the line whose index top_line and cursor_row give.
// When line ends were joined or split at the edges of the moved text, the
// index is counted from the text start instead.
void put_cursor(uint8_t* p, bool recount)
{
    if (inside_line_end(p)) {
        --p;
        recount = true;
    }
    edit.line_start = lines_back(p, 0);
    edit.goal_column = uint16_t(p - edit.line_start);
    if (recount)
        place_line(count_breaks(edit.text_start, edit.line_start), p);
    else
        set_column(edit.goal_column);
}

// Rotates [lo, hi) so that its first `front` bytes go to its end, through a
// small buffer: no free room in the document is needed.
void rotate(uint8_t* lo, uint8_t* hi, uint16_t front)
{
    uint8_t held[block_move_chunk];
    size_t size = size_t(hi - lo);
    while (front) {
        uint16_t n = front < block_move_chunk ? front : block_move_chunk;
        std::memcpy(held, lo, n);
        std::memmove(lo, lo + n, size - n);
        std::memcpy(hi - n, held, n);
        front = uint16_t(front - n);
    }
}

// The copy of len bytes just put at c becomes the block; breaks and split are
// what breaks_across and inside_line_end gave at c before the gap opened.
void copy_becomes_block(uint8_t* c, uint16_t len, uint16_t breaks, int split)
{
    edit.line_count = uint16_t(edit.line_count + breaks_across(c, c + len) - breaks);
    edit.block_begin = c;
    edit.block_end = c + len;
    edit.block_len = len;
    edit.block_shown = 1;
    redraw_flags = redraw_all;
    if (split != inside_line_end(c)) put_cursor(c, true);
}

// The other window's shown block, copied to the cursor; with one window ^K O
// is the plain copy.
void copy_other_block()
{
    const EditState& other = parked_window.edit;
    if (window_count != 2) {
        copy_block();
        return;
    }
    if (other.block_len == 0 || !other.block_shown) return;
    uint8_t* c = edit.cursor;
    uint16_t breaks = breaks_across(c, c);
    int split = inside_line_end(c);
    if (!open_gap(other.block_len, ' ')) return;
    std::memcpy(c, other.block_begin, other.block_len);
    copy_becomes_block(c, other.block_len, breaks, split);
}

}  // namespace

void mark_block_begin() { mark_block(edit.block_begin); }

void mark_block_end() { mark_block(edit.block_end); }

void toggle_block()
{
    edit.block_shown = !edit.block_shown;
    if (edit.block_len) redraw_flags = redraw_all;
}

void copy_block()
{
    uint8_t* c = edit.cursor;
    if (!block_active() || (edit.block_begin < c && c < edit.block_end)) return;
    uint16_t len = edit.block_len;
    uint16_t breaks = breaks_across(c, c);
    int split = inside_line_end(c);
    if (!open_gap(len, ' ')) return;
    // The gap moved the marks that lie after the cursor; the block's text ends at block_end.
    std::memcpy(c, edit.block_end - len, len);
    copy_becomes_block(c, len, breaks, split);
}

void move_block()
{
    uint8_t* c = edit.cursor;
    if (!block_active() || (edit.block_begin <= c && c < edit.block_end)) return;
    uint16_t len = edit.block_len;
    uint8_t *lo, *hi;
    uint16_t front;
    if (edit.block_end <= c) {
        // The block goes to the end of [block_begin, cursor).
        shift_view_for_block(count_breaks_near(edit.block_begin, edit.block_end));
        lo = edit.block_begin;
        hi = c;
        front = len;
        edit.block_begin += c - edit.block_end;
    } else {
        // The text between the cursor and the block goes behind the block.
        lo = c;
        hi = edit.block_end;
        front = uint16_t(edit.block_begin - c);
        edit.block_begin = c;
    }
    uint16_t before = breaks_across(lo, hi);
    note_overwrite(lo, uint16_t(hi - lo));
    rotate(lo, hi, front);
    uint16_t after = breaks_across(lo, hi);
    edit.line_count = uint16_t(edit.line_count + after - before);
    edit.block_end = edit.block_begin + len;
    redraw_flags = redraw_all;
    mark_changed();
    put_cursor(edit.block_begin, after != before);
}

void delete_block()
{
    if (!block_active()) return;
    uint8_t* begin = edit.block_begin;
    uint16_t len = edit.block_len;
    uint16_t d = count_breaks_near(begin, edit.block_end);
    uint8_t* c = edit.cursor;
    if (begin < c && c < edit.block_end) {
        move_to(begin);
        c = begin;
    } else if (c >= edit.block_end) {
        shift_view_for_block(d);
        c -= len;  // the same character once the block is gone
    }
    uint16_t lines = edit.line_count;
    edit.cursor = begin;
    delete_bytes(len);
    edit.cursor = c;
    redraw_flags = redraw_all;
    // A lone CR before the block and a lone LF behind it now make one line end.
    put_cursor(c, uint16_t(lines - edit.line_count) != d);
}

void block_command(uint8_t letter)
{
    switch (letter) {
    case 'B': mark_block_begin(); break;
    case 'K': mark_block_end(); break;
    case 'H': toggle_block(); break;
    case 'C': copy_block(); break;
    case 'O': copy_other_block(); break;
    case 'V': move_block(); break;
    case 'Y': delete_block(); break;
    case 'R': read_block_file(); break;
    case 'W': write_block_file(); break;
    default: break;
    }
}

}  // namespace kevo
