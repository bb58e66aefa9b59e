/*
 * Fetches keystrokes and turns them into key codes, blinking a cursor and keeping the clock
 * current while it waits. In document mode read_key first catches up on pending redraws; it then
 * waits for a key word, fetches the shift flags and sorts the key into special, extended, plain or
 * Hangul codes. Keys come through key_available and next_key_entry, so a macro can stand in for
 * typing.
 */
#include "input/key_reader.h"

#include "buffer/far_buffers.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "delay.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_macros.h"
#include "raster.h"

namespace kevo {

namespace {

// Up to 30 steps of 20 units, ending as soon as a key can be read.
void blink_pause()
{
    // The key check comes before each delay, so a waiting key ends the pause within one step.
    for (int step = 0; step < 30 && !key_available(); ++step) shared::busy_delay(20);
}

void tone(uint32_t hz, uint16_t units)
{
    dos::speaker_on(hz);
    shared::busy_delay(units);
}

}  // namespace

uint16_t wait_key(uint16_t x, uint16_t y, int kind)
{
    const uint8_t* under = nullptr;
    if (kind == read_document)
        under = edit.line_start + edit.horizontal_offset + (x / 8 - window_left);
    else if (kind == read_prompt)
        under = prompt_cursor_char;
    uint16_t cells = under && is_pair(under) ? 2 : 1;
    check_buffer_guards();
    note_texts_for_rescue();
    for (;;) {
        if (key_available()) return next_key_entry(entry_key_word);
        // Inversions come in pairs and a key is returned only at the top of the loop, so no
        // inverted cells stay behind.
        if (kind) shared::invert_cells(x, y, cells);
        blink_pause();
        if (kind) shared::invert_cells(x, y, cells);
        blink_pause();
        if (shared::show_clock) show_time();
    }
}

// A playing macro counts as a waiting key, so drawing is put off at least until its playback ends.
void catch_up_view()
{
    // While keys wait, every request is collected into one full redraw.
    if (redraw_flags && key_available())
        redraw_flags = redraw_all;
    else if (redraw_flags)
        redraw_view();
    if (position_stale && !key_available()) show_position();
    if (name_stale && !key_available()) show_document_name();
}

uint16_t read_key(int mode)
{
    uint16_t word;
    if (mode == read_document) {
        catch_up_view();
        word = wait_key(uint16_t((window_left + edit.cursor_column) * 8), uint16_t(edit.cursor_row * 16), 1);
    } else if (mode == read_prompt) {
        word = wait_key(prompt_cursor_x, prompt_cursor_y, 2);
    } else {
        word = wait_key(0, 0, 0);
    }
    // Fetched for every key word, before any return, because a macro stores the two alternately
    // and would otherwise play back out of step.
    int shifted = next_key_entry(entry_shift_flags) & 3;
    uint8_t ascii = uint8_t(word), scan = uint8_t(word >> 8);
    if (scan == shared::scan::space && shifted) return key_toggle_hangul;
    // Must come before the test for extended keys, which would return Ins without its shift state.
    if (word == uint16_t(shared::scan::ins << 8) && shifted) return key_shift_ins;
    if (ascii == 0) {
        macro_check(uint16_t(key::extended + scan));
        return uint16_t(key::extended + scan);
    }
    if (ascii <= 0x20) return ascii;
    if (!hangul_mode || mode == read_plain || (mode == read_prompt && !prompt_hangul)) return ascii;
    return layout_key_code(scan, ascii, shifted, keyboard_layout);
}

void toggle_hangul_mode()
{
    tone(540, 15);
    tone(1880, 10);
    dos::speaker_off();
    hangul_mode = !hangul_mode;
    show_input_mode();
}

void toggle_layout()
{
    tone(370, 25);
    tone(1340, 5);
    dos::speaker_off();
    keyboard_layout = keyboard_layout == layout_three_set ? layout_two_set : layout_three_set;
    if (hangul_mode) show_input_mode();
}

void toggle_clock()
{
    // The flag still has its old value here, so a visible clock is blanked and a hidden one is
    // drawn.
    if (shared::show_clock)
        draw_status_text(576, "        ");
    else
        show_time();
    shared::show_clock = !shared::show_clock;
}

}  // namespace kevo
