#include "editor/commands.h"

#include <cstring>

#include "adapter.h"
#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "byte_buffers.h"
#include "config_record.h"
#include "delay.h"
#include "dospc.h"
#include "editor/jamo_input.h"
#include "far_block.h"
#include "hangul/hangul_automaton.h"
#include "raster.h"

namespace kevo {

namespace {

constexpr uint16_t join_redraw = 0x540;         // cursor line, rows below it up, last row
constexpr uint16_t line_gone_redraw = 0x120;    // rows below the cursor up, last row
constexpr uint16_t split_redraw = 0x4402;       // end of the line above, rows down, cursor line
constexpr uint16_t scroll_down_redraw = 0x801;  // rows down, first row
constexpr uint16_t scroll_up_redraw = 0x110;    // rows up, last row

uint16_t column() { return uint16_t(edit.horizontal_offset + edit.cursor_column); }

// A tab size of 0 from the configuration counts as 1.
uint16_t tab_distance() { return shared::tab_size ? shared::tab_size : 1; }

int at_cr_lf(const uint8_t* p) { return p[0] == byte_cr && p[1] == byte_lf; }

int is_separator(uint8_t b) { return b == 0 || std::strchr(" \r\n<>,:.()[]^'*+-/$[", b) != nullptr; }

// The byte at p belongs to a word; both bytes of a 2-byte code do.
int in_word(const uint8_t* line, const uint8_t* p)
{
    return splits_pair(line, uint16_t(p - line)) || !is_separator(*p);
}

// The cursor's column on the line after a vertical scroll moved it there.
void keep_goal_column()
{
    uint16_t len = line_length(edit.line_start);
    uint16_t col = len < edit.goal_column ? len : edit.goal_column;
    if (splits_pair(edit.line_start, col)) --col;
    set_column(col);
}

}  // namespace

int type_char(uint8_t c)
{
    finish_syllable();
    if ((insert_mode || at_line_end(edit.cursor)) && !open_gap(1, ' ')) return 0;
    uint8_t* p = edit.cursor;
    if (p >= edit.text_end) return 0;
    note_overwrite(p, is_pair(p) ? 2 : 1);
    if (is_pair(p)) p[1] = ' ';  // overwriting cuts the code
    *p = c;
    redraw_flags |= redraw_cursor_row;
    mark_changed();
    cursor_right();
    return 1;
}

void tab()
{
    finish_syllable();
    uint16_t size = tab_distance();
    bool spaces = insert_mode || at_line_end(edit.cursor);
    for (int i = 0; column() % size + 1 > i; ++i) {
        // A full buffer ends the tab at its first message.
        if (spaces || at_line_end(edit.cursor)) {
            if (!type_char(' ')) return;
        } else {
            cursor_right();
        }
    }
}

// To the previous multiple of the tab size (from 10 to 8, from 8 to 0).
void back_tab()
{
    uint16_t size = tab_distance();
    uint16_t target = column() == 0 ? 0 : uint16_t((column() - 1) / size * size);
    while (column() > target) cursor_left();
}

void enter()
{
    if (composing) cursor_right();
    if (!insert_mode) {
        edit.goal_column = 0;
        move_lines(1);
        set_column(0);
        return;
    }
    uint16_t indent = 0;
    if (indent_mode) {
        while (edit.line_start[indent] == ' ') ++indent;
        if (column() <= indent) indent = edit.horizontal_offset;
    }
    if (!open_gap(uint16_t(indent + 2), byte_cr)) return;
    redraw_flags |= split_redraw;
    move_to(edit.cursor + 2 + indent);
}

void backspace()
{
    if (composing) {
        composing_backspace();
        return;
    }
    if (edit.cursor == edit.text_start) {
        dos::key_flush();
        dos::speaker_on(200);
        shared::busy_delay(200);
        dos::speaker_off();
        return;
    }
    cursor_left();
    if (!insert_mode) return;
    delete_char();
    redraw_flags |= redraw_cursor_row;
}

void delete_char()
{
    uint8_t* c = edit.cursor;
    if (at_text_end(c)) return;
    if (!at_cr_lf(c)) {
        delete_bytes(is_pair(c) ? 2 : 1);
        return;
    }
    if (!delete_bytes(2)) return;
    if (redraw_flags & (redraw_all | join_redraw))
        redraw_flags |= redraw_all;
    else
        redraw_flags |= join_redraw;
}

void delete_word()
{
    if (!is_separator(*edit.cursor) && !at_text_end(edit.cursor)) {
        while (!at_text_end(edit.cursor) && !is_separator(*edit.cursor)) delete_char();
        return;
    }
    delete_char();
    while (!at_text_end(edit.cursor) && is_separator(*edit.cursor) && !at_line_end(edit.cursor)) delete_char();
}

void delete_line()
{
    edit.goal_column = 0;
    set_column(0);
    if (edit.top_line + edit.cursor_row == edit.line_count) {
        delete_to_eol();
        return;
    }
    if (!delete_bytes(uint16_t(line_length(edit.cursor) + 2))) return;
    if ((redraw_flags & redraw_all) || (redraw_flags & line_gone_redraw))
        redraw_flags |= redraw_all;
    else
        redraw_flags |= line_gone_redraw;
}

void delete_to_eol() { delete_bytes(line_length(edit.cursor)); }

void word_right()
{
    uint8_t* p = edit.cursor;
    while (!at_text_end(p) && (is_pair(p) || !is_separator(*p))) p += is_pair(p) ? 2 : 1;
    while (!at_text_end(p) && !is_pair(p) && is_separator(*p)) ++p;
    move_to(p);
}

void word_left()
{
    uint8_t* p = edit.cursor;
    uint8_t* line = edit.line_start;
    // First back over separators, then over the word before them.
    for (int want_word = 0; want_word < 2; ++want_word) {
        while (p > edit.text_start) {
            uint8_t* q = p - 1;
            if (q < line) line = lines_back(q, 0);
            if (in_word(line, q) != want_word) break;
            p = q;
        }
    }
    move_to(p);
}

void scroll_up()
{
    if (edit.top_line == 0) return;
    --edit.top_line;
    if ((redraw_flags & redraw_all) || redraw_flags == scroll_down_redraw)
        redraw_flags |= redraw_all;
    else
        redraw_flags |= scroll_down_redraw;
    if (edit.cursor_row < shared::text_rows) {
        ++edit.cursor_row;
        return;
    }
    edit.line_start = lines_back(edit.line_start, 1);
    keep_goal_column();
}

void scroll_down()
{
    if (edit.line_count - edit.top_line <= shared::text_rows) return;
    if (redraw_flags & (redraw_all | 0x480 | scroll_up_redraw))
        redraw_flags = redraw_all;
    else
        redraw_flags = scroll_up_redraw;
    ++edit.top_line;
    if (edit.cursor_row > 0) {
        --edit.cursor_row;
        return;
    }
    edit.line_start = lines_forward(edit.line_start, 1);
    keep_goal_column();
}

void go_to_line_number(const char* answer)
{
    uint32_t n = 0;
    for (const char* p = answer; *p; ++p)
        if (*p >= '0' && *p <= '9' && n < 100000) n = n * 10 + uint32_t(*p - '0');
    if (n == 0) return;
    if (n > 65535) n = 65535;
    move_to(lines_forward(edit.text_start, uint16_t(n - 1), edit.text_end));
}

void put_symbol(uint16_t code)
{
    finish_syllable();
    if (insert_mode || at_line_end(edit.cursor)) {
        if (!open_gap(2, ' ')) return;
    } else {
        uint8_t* c = edit.cursor;
        if (!is_pair(c) && is_pair(c + 1)) {
            note_overwrite(c + 2, 1);
            c[2] = ' ';
        }
        // A line end right behind the cursor survives the 2-byte code.
        if (at_line_end(c + 1) && !open_gap(1, ' ')) return;
    }
    note_overwrite(edit.cursor, 2);
    edit.cursor[0] = uint8_t(code >> 8);
    edit.cursor[1] = uint8_t(code);
    keep_marks_whole(edit.cursor, edit.cursor + 2);
    redraw_flags |= redraw_cursor_row;
    mark_changed();
    cursor_right();
}

void invert_screen()
{
    shared::invert_mask ^= 0xFF;
    dos::key_flush();
    uint16_t rows = uint16_t(shared::screen_units() / 4);
    uint32_t bytes = 80u * 16 * rows;
    uint8_t* copy = shared::far_alloc(bytes + 4);
    if (!copy) {
        for (uint16_t r = 0; r < rows; ++r) shared::invert_cells(0, uint16_t(16 * r), 80);
        return;
    }
    shared::save_area(0, 0, 80, uint16_t(4 * rows), copy);
    for (uint32_t i = 4; i < bytes + 4; ++i) copy[i] = uint8_t(~copy[i]);
    shared::restore_area(0, 0, copy);
    shared::far_free(copy);
}

}  // namespace kevo
