/*
 * Edits the document text in place and keeps the cursor, the view, the block marks and the line
 * count in step with it. The shared state is edit; open_gap and delete_bytes work at its cursor,
 * note the change for undo, shift the bytes and then the marks. Cursor moves end in set_column:
 * move_to and move_lines find the line and its start, place_line settles row and scrolling, and
 * set_column the column and the cursor pointer, so line_start must be right before either is
 * called. What must be drawn again is requested in redraw_flags.
 */
#include "buffer/text_buffer.h"

#include <cstring>

#include "adapter.h"
#include "buffer/redraw_flags.h"
#include "buffer/undo_log.h"
#include "char_classes.h"
#include "hangul/hangul_automaton.h"
#include "widgets/errors.h"

namespace kevo {

void mark_changed()
{
    if (edit.doc_clean) name_stale = true;
    edit.doc_clean = 0;
}

namespace {

// A mark behind the insertion point moves with its text; one exactly at the
// insertion point stays, so that text typed there joins the block.
void mark_after_insert(uint8_t*& mark, uint16_t n)
{
    if (mark > edit.cursor) mark += n;
}

// A mark inside the removed range [c, d) moves to c, one behind it moves down.
void mark_after_delete(uint8_t*& mark, uint8_t* c, uint8_t* d)
{
    if (mark >= d)
        mark -= d - c;
    else if (mark > c)
        mark = c;
}

void recompute_block_len()
{
    edit.block_len = edit.block_begin < edit.block_end ? uint16_t(edit.block_end - edit.block_begin) : 0;
}

bool ends_line_break(const uint8_t* q) { return q[-2] == byte_cr && q[-1] == byte_lf; }

// Start of the line that contains p, searching back no further than limit.
uint8_t* line_begin(uint8_t* p, uint8_t* limit)
{
    while (p > limit && !(p - limit >= 2 && ends_line_break(p))) --p;
    return p;
}

// 1 when a CR LF pair spans the bytes just before and at p.
int pair_at_seam(const uint8_t* p) { return p > edit.text_start && p[-1] == byte_cr && p[0] == byte_lf; }

}  // namespace

// A high byte before a space, a control byte or the terminator counts as a single character, so a
// pair never swallows a line end.
int is_pair(const uint8_t* p) { return (p[0] & 0x80) && p[1] > 0x20; }

int is_line_pair(const uint8_t* p) { return shared::is_symbol_code(p[0], p[1]); }

int is_box_code(uint8_t b)
{
    b &= 0x7F;
    return b >= 0x33 && b <= 0x5A;
}

// Counts the unbroken run of high bytes before col; an odd run leaves a first byte without its
// second. In B8 61 BF A2, column 3 follows a run of one (BF) and splits a code, column 4 a run of
// two and does not.
int splits_pair(const uint8_t* line, uint16_t col)
{
    if (col == 0 || line[col - 1] < 0x80) return 0;
    uint16_t run = 0;
    for (int i = col - 1; i >= 0 && line[i] >= 0x80; --i) ++run;
    return run & 1;
}

// 0x1A, the DOS end-of-file character, and 0 end the text even before text_end.
int at_text_end(const uint8_t* p) { return p == edit.text_end || *p == 0x1A || *p == 0; }

int at_line_end(const uint8_t* p)
{
    if (at_text_end(p)) return 1;
    return p[0] == byte_cr && p[1] == byte_lf;
}

uint16_t line_length(const uint8_t* p)
{
    const uint8_t* q = p;
    while (!at_line_end(q)) ++q;
    return uint16_t(q - p);
}

// A pair belongs to the range that holds its CR: cr[1] may be the byte at b, so b must be
// readable. Adjoining ranges thus count each pair once.
uint16_t count_breaks(const uint8_t* a, const uint8_t* b)
{
    uint16_t n = 0;
    while (a < b) {
        auto cr = static_cast<const uint8_t*>(std::memchr(a, byte_cr, size_t(b - a)));
        if (!cr) break;
        if (cr[1] == byte_lf) ++n;
        a = cr + 1;
    }
    return n;
}

// Scans whichever is shorter, the range or the text around it; in the second case the breaks
// outside are taken from line_count, which must still match the text.
uint16_t count_breaks_near(const uint8_t* a, const uint8_t* b)
{
    long range = b - a;
    long rest = (edit.text_end - edit.text_start) - range;
    if (range < rest) return count_breaks(a, b);
    return uint16_t(edit.line_count - count_breaks(edit.text_start, a) - count_breaks(b, edit.text_end));
}

uint8_t* lines_back(uint8_t* p, uint16_t n, uint8_t* limit)
{
    p = line_begin(p, limit);
    while (n-- && p > limit) p = line_begin(p - 2, limit);
    // p - 2 is the CR that ends the line above, so the next search begins at that line's end. With
    // n = 0 the result is the start of p's own line.
    return p;
}

uint8_t* lines_back(uint8_t* p, uint16_t n) { return lines_back(p, n, edit.text_start); }

uint8_t* lines_forward(uint8_t* p, uint16_t n, uint8_t* limit)
{
    while (n && p < limit) {
        auto cr = static_cast<uint8_t*>(std::memchr(p, byte_cr, size_t(limit - p)));
        if (!cr) return limit;
        p = cr + 1;
        if (*p == byte_lf) {
            ++p;
            --n;
        }
    }
    // p can be one past limit when the last CR stands just before it and its LF at limit.
    return p < limit ? p : limit;
}

uint8_t* lines_forward(uint8_t* p, uint16_t n) { return lines_forward(p, n, edit.text_end); }

// With a block, an end mark at q + 1 moves to q + 2; without one it moves to q, so that two marks
// meeting inside a code still meet and no block appears.
void keep_marks_whole(uint8_t* from, const uint8_t* to)
{
    auto inside = [&](const uint8_t* mark) { return mark > from && mark <= to; };
    if (!inside(edit.block_begin) && !inside(edit.block_end)) return;
    bool block = edit.block_len != 0;
    for (uint8_t* q = from; q < to; ++q) {
        if (!is_pair(q)) continue;
        if (edit.block_begin == q + 1) edit.block_begin = q;
        if (edit.block_end == q + 1) edit.block_end = block ? q + 2 : q;
        ++q;
    }
    recompute_block_len();
}

int open_gap(uint16_t n, uint8_t ch)
{
    // The sum is taken in 32 bits, since 65500 + n would wrap in 16. A refusal leaves the text
    // untouched.
    if (uint32_t(edit.text_end - edit.text_start) + n > text_limit) {
        show_error(error_no_memory);
        return 0;
    }
    if (n == 0) return 1;
    uint8_t* c = edit.cursor;
    note_change(c, 0, n);
    // The extra byte carries the terminator along.
    std::memmove(c + n, c, size_t(edit.text_end - c) + 1);
    // The gap holds spaces until the caller writes it: never a stale byte,
    // and never a 0 that would read as the end of the text.
    std::memset(c, ' ', n);
    c[0] = ch;
    if (ch == byte_cr && n >= 2) {
        c[1] = byte_lf;
        ++edit.line_count;
    } else {
        redraw_flags |= redraw_cursor_row;
    }
    edit.text_end += n;
    mark_changed();
    mark_after_insert(edit.block_begin, n);
    mark_after_insert(edit.block_end, n);
    recompute_block_len();
    return 1;
}

int delete_bytes(uint16_t n)
{
    uint8_t* c = edit.cursor;
    if (c >= edit.text_end || n == 0) return 0;
    // Never past the terminator.
    if (n > edit.text_end - c) n = uint16_t(edit.text_end - c);
    uint8_t* d = c + n;
    // The change is noted and the breaks are counted while the removed bytes still stand at c; the
    // memmove overwrites them.
    note_change(c, n, 0);
    uint16_t k = count_breaks_near(c, d);
    int pair_before = pair_at_seam(c);
    if (!k) redraw_flags |= redraw_cursor_row;
    std::memmove(c, d, size_t(edit.text_end - d) + 1);
    edit.text_end -= n;
    // A lone CR before the range and a lone LF behind it now make a line end.
    int pair_after = pair_at_seam(c);
    // k covers pairs whose CR is removed, pair_before one that loses only its LF. Removing X from
    // A CR X LF gives k = 0, before = 0, after = 1: one line more, and the cursor steps back from
    // column 2 to the CR at column 1.
    edit.line_count = uint16_t(edit.line_count - k - pair_before + pair_after);
    if (pair_after && !pair_before) set_column(uint16_t(c - edit.line_start - 1));
    mark_changed();
    mark_after_delete(edit.block_begin, c, d);
    mark_after_delete(edit.block_end, c, d);
    recompute_block_len();
    return 1;
}

// Counts breaks from the nearest known place: the cursor, the start or the end of the text. With
// the cursor at 30000 of 60000 bytes and p at 59000, the 1000 bytes to the end are scanned, not
// the 29000 from the cursor.
void move_to(uint8_t* p)
{
    uint16_t here = uint16_t(edit.top_line + edit.cursor_row);
    uint16_t line;
    if (p > edit.cursor) {
        if (p - edit.cursor < edit.text_end - p)
            line = uint16_t(here + count_breaks(edit.cursor, p));
        else
            line = uint16_t(edit.line_count - count_breaks(p, edit.text_end));
    } else {
        if (p - edit.text_start < edit.cursor - p)
            line = count_breaks(edit.text_start, p);
        else
            line = uint16_t(here - count_breaks(p, edit.cursor));
    }
    edit.line_start = lines_back(p, 0);
    edit.goal_column = uint16_t(p - edit.line_start);
    place_line(line, p);
}

void place_line(uint16_t line, uint8_t* p)
{
    uint16_t rows = shared::text_rows;
    if (line >= edit.top_line && line <= edit.top_line + rows) {
        edit.cursor_row = uint16_t(line - edit.top_line);
    } else {
        // A one-row scroll is requested only if it can be combined with what is already pending; a
        // second scroll in the same direction turns into a full redraw.
        if (edit.cursor_row == 0 && line + 1 == edit.top_line) {
            // One line above the first row: scroll down and draw row 0.
            if ((redraw_flags & redraw_all) || redraw_flags == (redraw_first_row | scroll_all_down))
                redraw_flags |= redraw_all;
            else
                redraw_flags |= redraw_first_row | scroll_all_down;
        } else if (edit.cursor_row == rows && line == edit.top_line + rows + 1) {
            // One line below the cursor's last row: scroll up and draw the last row.
            if (redraw_flags == 0)
                redraw_flags = redraw_last_row | scroll_all_up;
            else if (redraw_flags & (redraw_all | 0x480 | 0x110))
                redraw_flags = redraw_all;
            else
                redraw_flags = redraw_cursor_row | scroll_up_after_end;
        } else {
            redraw_flags = redraw_all;
        }
        if (line < edit.cursor_row && line < edit.top_line) edit.cursor_row = line;
        edit.top_line = uint16_t(line - edit.cursor_row);
    }
    uint16_t col = uint16_t(p - edit.line_start);
    // A column carried over from another line may fall inside a 2-byte code here.
    if (splits_pair(edit.line_start, col)) --col;
    set_column(col);
}

// Keeps horizontal_offset + cursor_column equal to col, which cursor_left and cursor_right rely
// on. At width 80 and offset 0, column 79 gives cursor_column 78 and offset 1, or 77 and 2 if
// offset 1 would split a code.
void set_column(uint16_t col)
{
    uint16_t last = uint16_t(window_width - 2);
    if (col < edit.horizontal_offset || (col != 0 && col > edit.horizontal_offset + last)) {
        edit.cursor_column = col < edit.horizontal_offset ? 0 : last;
        edit.horizontal_offset = uint16_t(col - edit.cursor_column);
        // The window never begins on the second byte of a 2-byte code.
        if (edit.horizontal_offset != 0 && edit.cursor_column != 0 &&
            splits_pair(edit.line_start, edit.horizontal_offset)) {
            --edit.cursor_column;
            ++edit.horizontal_offset;
        }
        redraw_flags = redraw_all;
    } else {
        edit.cursor_column = uint16_t(col - edit.horizontal_offset);
    }
    edit.cursor = edit.line_start + col;
    position_stale = true;
}

// Clamps to the first and last line and goes to place_line, not move_to, so goal_column survives:
// with goal 20, a 5-byte line puts the cursor at 5 and a longer one below it at 20 again.
void move_lines(int n)
{
    int here = edit.top_line + edit.cursor_row;
    int line;
    if (n > 0) {
        if (n > edit.line_count - here) n = edit.line_count - here;
        edit.line_start = lines_forward(edit.line_start, uint16_t(n), edit.text_end);
        line = here + n;
    } else {
        line = here + n < 0 ? 0 : here + n;
        edit.line_start = lines_back(edit.line_start, uint16_t(here - line), edit.text_start);
    }
    uint16_t len = line_length(edit.line_start);
    uint16_t col = len < edit.goal_column ? len : edit.goal_column;
    place_line(uint16_t(line), edit.line_start + col);
}

void cursor_right()
{
    uint8_t* c = edit.cursor;
    if (at_text_end(c)) return;
    uint16_t here = uint16_t(edit.horizontal_offset + edit.cursor_column);
    // During composition the step is two bytes, whatever stands at the cursor.
    if (!composing && !is_pair(c)) {
        if (c[0] == byte_cr && c[1] == byte_lf) {
            move_to(c + 2);
        } else {
            edit.goal_column = uint16_t(here + 1);
            set_column(edit.goal_column);
        }
        return;
    }
    edit.goal_column = uint16_t(here + 2);
    set_column(edit.goal_column);
}

void cursor_left()
{
    if (edit.cursor == edit.text_start) return;
    if (edit.cursor == edit.line_start) {
        // The two bytes before a line start are its CR LF, so this lands at the end of the line
        // above.
        move_to(edit.cursor - 2);
        return;
    }
    uint16_t col = uint16_t(edit.horizontal_offset + edit.cursor_column - 1);
    if (splits_pair(edit.line_start, col)) --col;
    edit.goal_column = col;
    set_column(col);
}

void reset_document()
{
    uint8_t* start = edit.text_start;
    edit.text_end = edit.cursor = edit.line_start = edit.block_begin = edit.block_end = start;
    *start = 0;
    edit.top_line = edit.cursor_row = edit.horizontal_offset = edit.cursor_column = 0;
    edit.goal_column = edit.line_count = edit.block_len = 0;
    edit.block_shown = 1;
    edit.doc_clean = 1;
    edit.format = {};
    forget_changes();
    end_composition();
}

void start_document(uint8_t* buffer)
{
    // text_start must be set first, because reset_document derives the other pointers from it.
    edit.text_start = buffer;
    edit.undo_log = nullptr;
    reset_document();
}

// Returns a pointer into path itself; a path ending in "\" gives an empty string, not null.
const char* base_name(const char* path)
{
    if (!path || !*path) return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':') name = p + 1;
    return name;
}

}  // namespace kevo
