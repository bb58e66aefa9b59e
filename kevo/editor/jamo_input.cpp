#include "editor/jamo_input.h"

#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "hangul/hangul_automaton.h"

namespace kevo {

namespace {

void store_code(uint16_t code)
{
    note_overwrite(edit.cursor, 2);
    edit.cursor[0] = uint8_t(code >> 8);
    edit.cursor[1] = uint8_t(code);
    keep_marks_whole(edit.cursor, edit.cursor + 2);
    mark_changed();
}

// Overwrite mode, before a new syllable: a 2-byte code that the syllable will
// cut loses its second byte, and at a line end two bytes are opened.
int prepare_overwrite()
{
    uint8_t* c = edit.cursor;
    if (at_line_end(c)) return open_gap(2, ' ');
    if (!is_pair(c) && is_pair(c + 1)) {
        note_overwrite(c + 2, 1);
        c[2] = ' ';
    }
    return 1;
}

// Writes code over the two bytes at the cursor; a line end right behind the
// cursor gets one more byte first, so that the CR LF survives.
int overwrite_code(uint16_t code)
{
    if (at_line_end(edit.cursor + 1) && !open_gap(1, ' ')) return 0;
    store_code(code);
    return 1;
}

// A new syllable at the cursor, in either mode.
int start_syllable(uint16_t code)
{
    if (insert_mode) {
        if (!open_gap(2, ' ')) return 0;
        store_code(code);
        return 1;
    }
    if (!prepare_overwrite() || !overwrite_code(code)) return 0;
    redraw_flags |= redraw_cursor_row;
    return 1;
}

}  // namespace

void jamo_key(uint16_t jamo)
{
    // The syllable in progress always stands before the end of the text.
    if (composing && edit.cursor >= edit.text_end) end_composition();
    HangulStep step = hangul_step(jamo);
    if (composing && step.completed) {
        store_code(step.completed);
        redraw_flags |= redraw_cursor_row;
        cursor_right();
    } else if (composing) {
        store_code(step.now);
        redraw_flags |= redraw_cursor_cell;
        return;
    }
    // A full buffer ends the composition too: the syllable in progress has no
    // place in the text, and the next jamo must not write over what follows.
    if (!start_syllable(step.now)) {
        end_composition();
        return;
    }
    composing = 1;
}

void composing_backspace()
{
    if (!composing) return;
    uint16_t code = backspace_step();
    if (code) {
        store_code(code);
        redraw_flags |= redraw_cursor_cell;
        return;
    }
    composing = 0;
    if (insert_mode) {
        delete_bytes(2);
        redraw_flags |= redraw_cursor_row;
        return;
    }
    note_overwrite(edit.cursor, 2);
    edit.cursor[0] = edit.cursor[1] = ' ';
    mark_changed();
    bool leaves_line = edit.cursor == edit.line_start && edit.cursor != edit.text_start;
    cursor_left();
    // The blanked line is then the one below the cursor's.
    redraw_flags |= leaves_line ? redraw_cursor_row | redraw_next_row : redraw_cursor_row;
}

void finish_syllable()
{
    if (!composing) return;
    cursor_right();
    end_composition();
}

}  // namespace kevo
