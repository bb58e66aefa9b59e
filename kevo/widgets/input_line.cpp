/*
 * Edits one line of text inside a prompt. edit_line works on a copy of the caller's text, reads
 * keys through next_key and hands each to edit_key until Enter, ESC or a menu hot key goes to
 * finish, which writes the copy back on Enter only. While a syllable is being composed, its two
 * bytes are already in the line and counted in n, but the cursor p stays in front of them.
 */
#include "widgets/input_line.h"

#include <cstring>

#include "buffer/text_buffer.h"
#include "delay.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "editor/clipboard_commands.h"
#include "editor/hanja_conversion.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "raster.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"
#include "widgets/symbol_picker.h"

namespace kevo {

namespace {

// The line being edited: its bytes (terminated), length and cursor.
struct Line {
    uint8_t text[line_max + 2];
    // n counts bytes, not characters; 0 <= p <= n <= max, and text[n] is 0.
    uint16_t n, p;
    uint16_t x, y, max;
};

void draw_line_text(const Line& l)
{
    shared::draw_text(l.x, l.y, reinterpret_cast<const char*>(l.text));
    // One byte takes one column of 8 dots, and the blanks up to max wipe what a longer line left.
    // The divisions need x as a multiple of 8 and y of 4.
    if (l.n < l.max)
        shared::fill_area(uint16_t(l.x / 8 + l.n), uint16_t(l.y / 4), uint16_t(l.max - l.n), 4, shared::invert_mask);
}

void open_bytes(Line& l, uint16_t count)
{
    // The + 1 moves the terminator along. The caller checks the room: n + count must not exceed
    // max.
    std::memmove(l.text + l.p + count, l.text + l.p, size_t(l.n - l.p) + 1);
    l.n = uint16_t(l.n + count);
}

void remove_bytes(Line& l, uint16_t at, uint16_t count)
{
    std::memmove(l.text + at, l.text + at + count, size_t(l.n - at - count) + 1);
    l.n = uint16_t(l.n - count);
}

void store_code(Line& l, uint16_t code)
{
    l.text[l.p] = uint8_t(code >> 8);
    l.text[l.p + 1] = uint8_t(code);
}

void insert_code(Line& l, uint16_t code)
{
    open_bytes(l, 2);
    store_code(l, code);
}

// A character needs one byte, and one more in Hangul input mode.
bool has_room(const Line& l) { return l.n + (hangul_mode ? 1 : 0) < l.max; }

void jamo(Line& l, uint16_t value)
{
    if (!has_room(l)) return;
    HangulStep step = hangul_step(value);
    if (!composing) {
        if (l.n + 1 < l.max) {
            // p does not advance here, so the next step can overwrite the syllable.
            insert_code(l, step.now);
            composing = 1;
        } else {
            end_composition();
        }
        return;
    }
    if (!step.completed) {
        store_code(l, step.now);
        return;
    }
    // The key finished one syllable and began another: the finished one is stored, p passes it,
    // and the new one opens at p.
    store_code(l, step.completed);
    l.p = uint16_t(l.p + 2);
    if (l.n + 1 < l.max)
        insert_code(l, step.now);
    else
        end_composition();
}

void backspace(Line& l)
{
    if (composing) {
        uint16_t code = backspace_step();
        if (code) {
            store_code(l, code);
        } else {
            remove_bytes(l, l.p, 2);
            end_composition();
        }
        return;
    }
    if (l.p == 0) {
        dos::key_flush();
        dos::speaker_on(200);
        shared::busy_delay(200);
        dos::speaker_off();
        return;
    }
    // With a pair in bytes 0 and 1 and p = 2, position 1 lies inside the pair, so p goes back 2
    // and both bytes are removed.
    uint16_t back = l.p >= 2 && splits_pair(l.text, uint16_t(l.p - 1)) ? 2 : 1;
    l.p = uint16_t(l.p - back);
    remove_bytes(l, l.p, back);
}

// Finishes the syllable in composition as typed and puts the cursor after it.
void step_past_syllable(Line& l)
{
    // Without this step an ASCII character typed next would land in front of the syllable.
    if (composing) l.p = uint16_t(l.p + 2);
    end_composition();
}

// Handles one key; false when the display stays as it is.
bool edit_key(Line& l, uint16_t key)
{
    switch (key) {
    case key::home:
        end_composition();
        l.p = 0;
        return false;
    case key::end:
        end_composition();
        l.p = l.n;
        return false;
    case key::left:
        end_composition();
        if (l.p > 0) {
            --l.p;
            if (splits_pair(l.text, l.p)) --l.p;
        }
        return false;
    case key::right:
        end_composition();
        if (l.p < l.n) l.p = uint16_t(l.p + (is_pair(l.text + l.p) ? 2 : 1));
        return false;
    case key::del:
        end_composition();
        if (l.p < l.n) remove_bytes(l, l.p, is_pair(l.text + l.p) ? 2 : 1);
        return true;
    case key::backspace: backspace(l); return true;
    case key::ctrl_y:
        end_composition();
        l.n = l.p = 0;
        l.text[0] = 0;
        return true;
    case key::alt_k:
        if (!prompt_hangul) return false;
        step_past_syllable(l);
        toggle_layout();
        return false;
    case key_toggle_hangul:
        if (!prompt_hangul) return false;
        step_past_syllable(l);
        toggle_hangul_mode();
        return false;
    case key::f8:
        end_composition();
        if (prompt_hangul && l.n + 1 < l.max) {
            if (uint16_t code = choose_symbol()) {
                insert_code(l, code);
                l.p = uint16_t(l.p + 2);
            }
        }
        return true;
    case key_shift_ins: {
        // The clipboard's first line at the cursor, as much as the line has room for.
        end_composition();
        uint8_t pasted[line_max + 2];
        uint32_t left_out = 0;
        uint16_t n = clipboard_first_line(pasted, uint16_t(l.max - l.n), &left_out);
        open_bytes(l, n);
        std::memcpy(l.text + l.p, pasted, n);
        l.p = uint16_t(l.p + n);
        if (left_out) show_left_out(1, left_out);
        return true;
    }
    case key::f9:
        if (!prompt_hangul) return false;
        end_composition();
        // The two bytes are overwritten in place, so n and p stay; a code of 0 changes nothing.
        if (uint16_t code = hanja_lookup(l.text + l.p)) store_code(l, code);
        return true;
    }
    if (key & jamo_key_bit) {
        jamo(l, uint16_t(key & 0x7FFF));
        return true;
    }
    if (key >= 32 && key <= 127) {
        // Tested before the syllable is ended, so a refused key leaves the composition running.
        if (!has_room(l)) return false;
        step_past_syllable(l);
        open_bytes(l, 1);
        l.text[l.p++] = uint8_t(key);
        return true;
    }
    return false;
}

// Enter, ESC or a menu hot key: the line ends.
int finish(Line& l, uint16_t key, char* text)
{
    end_composition();
    // Reset at each exit, so a caller that wants Hangul has to set it again before the next
    // edit_line.
    prompt_hangul = 0;
    if (key == key::enter) {
        // The caller's buffer must hold max + 1 bytes.
        std::memcpy(text, l.text, size_t(l.n) + 1);
        return 1;
    }
    if (key != key::esc) pending_key = key;
    return 0;
}

uint16_t next_key(const Line& l)
{
    prompt_cursor_x = uint16_t(l.x + 8 * l.p);
    prompt_cursor_y = l.y;
    prompt_cursor_char = l.text + l.p;
    return read_key(read_prompt);
}

}  // namespace

int edit_line(uint16_t x, uint16_t y, uint16_t max, uint16_t pos, int select, char* text)
{
    Line l{};
    l.x = x, l.y = y;
    l.max = max > line_max ? line_max : max;
    size_t given = std::strlen(text);
    l.n = uint16_t(given > l.max ? l.max : given);
    std::memcpy(l.text, text, l.n);
    l.text[l.n] = 0;
    // A cut between the two bytes of a pair drops the first one too: three pairs with max 5 are
    // cut to 5 bytes and then to 4.
    if (l.n < given && splits_pair(l.text, l.n)) --l.n;
    l.text[l.n] = 0;
    l.p = pos > l.n ? l.n : pos;

    // Keys typed before the prompt appeared must not edit it.
    dos::key_flush();
    end_composition();
    show_input_mode();
    draw_line_text(l);
    if (select) shared::invert_cells(x, y, l.n);

    uint16_t key = next_key(l);
    if (select) {
        // A paste replaces the proposal as typing does.
        bool typed =
            (key >= 32 && key <= 127) || ((key & jamo_key_bit) && key != key_toggle_hangul) || key == key_shift_ins;
        if (typed && !is_menu_hotkey(key)) {
            // The line is emptied first; the loop below then enters this same key.
            l.n = l.p = 0;
            l.text[0] = 0;
            draw_line_text(l);
        } else {
            // Inverting again takes the highlight off, and has to come before edit_key can change
            // n.
            shared::invert_cells(x, y, l.n);
        }
    }
    for (;;) {
        if (key == key::enter || key == key::esc || is_menu_hotkey(key)) return finish(l, key, text);
        if (edit_key(l, key)) draw_line_text(l);
        key = next_key(l);
    }
}

}  // namespace kevo
