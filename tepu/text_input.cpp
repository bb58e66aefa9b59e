/*
 * Shows a boxed prompt and edits one line of text under it. The editor works on a private copy,
 * reading keys through the blinking cursor and redrawing the field after each change, and writes
 * the caller's text only on Enter, so ESC leaves it untouched.
 */
#include "text_input.h"

#include <cstring>

#include "boxes.h"
#include "config_keys.h"
#include "config_maker.h"
#include "dospc.h"
#include "draw_text.h"
#include "raster.h"

namespace tepu {

namespace {

bool printable(uint16_t key) { return key >= 32 && key <= 126; }

// Clears the field and draws the text in it.
void draw_field(uint16_t x, uint16_t y, const char* text)
{
    // The area is given in units of 8 dots and 4 lines: (48, 280) becomes (6, 70). Other positions
    // round down, away from where the text is drawn.
    shared::fill_area(uint16_t(x / 8), uint16_t(y / 4), input_room, 4, shared::invert_mask);
    shared::draw_text(x, y, text);
}

}  // namespace

uint16_t wait_key_blinking(uint16_t x, uint16_t y)
{
    // Half a blink: up to 22 x 10 ms, over as soon as a key is there.
    auto wait_half = [] {
        for (int i = 0; i < 22 && !shared::key_waiting(); ++i) dos::wait_ms(10);
    };
    // Inverting twice restores the dots, and a key only shortens the waits, so the cursor is
    // always gone before the key is read.
    while (!shared::key_waiting()) {
        shared::invert_bar(x, y, 8);
        wait_half();
        shared::invert_bar(x, y, 8);
        wait_half();
    }
    return read_config_key();
}

int input_text(uint16_t x, uint16_t y, char* text)
{
    dos::key_flush();
    char work[input_room + 1];
    std::strncpy(work, text, input_room);
    work[input_room] = 0;
    // e is the length and d the cursor position, with 0 <= d <= e <= input_room throughout.
    int e = int(std::strlen(work));
    int d = e;
    draw_field(x, y, work);

    uint16_t key = 0;
    if (e > 0) {
        // The proposal shows selected; a printable first key replaces it.
        shared::invert_bar(x, y, uint16_t(8 * e));
        key = wait_key_blinking(uint16_t(x + 8 * d), y);
        shared::invert_bar(x, y, uint16_t(8 * e));
        if (printable(key)) {
            d = e = 0;
            work[0] = 0;
            draw_field(x, y, work);
        }
    } else {
        key = wait_key_blinking(x, y);
    }

    // The first pass handles the key already read above, so a printable one is inserted into the
    // emptied field and Left or Backspace edits the proposal.
    for (;; key = wait_key_blinking(uint16_t(x + 8 * d), y)) {
        if (key == key::esc) return 0;
        if (key == key::enter) break;
        bool changed = true;
        if (key == key::backspace && d > 0) {
            // The count includes the terminating zero: in "abc" with d = 2, two bytes move down,
            // leaving "ac" with d = 1 and e = 2.
            std::memmove(work + d - 1, work + d, size_t(e - d + 1));
            --d, --e;
        } else if (key == key::ctrl_y) {
            d = e = 0;
            work[0] = 0;
        } else if (key == key::del && d < e) {
            std::memmove(work + d, work + d + 1, size_t(e - d));
            --e;
        } else if (printable(key) && e < input_room) {
            std::memmove(work + d + 1, work + d, size_t(e - d + 1));
            work[d++] = char(key);
            ++e;
        } else {
            // Typing into a full field also ends here and is ignored.
            changed = false;
            if (key == key::home)
                d = 0;
            else if (key == key::left && d > 0)
                --d;
            else if (key == key::right && d < e)
                ++d;
            else if (key == key::end)
                d = e;
        }
        if (changed) draw_field(x, y, work);
    }

    for (char* c = work; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
    if (std::strcmp(work, text) != 0) std::strcpy(text, work);
    return 1;
}

int ask_text(const char* prompt, char* text)
{
    constexpr uint16_t col = 5, row = 60;
    uint8_t* box = shared::open_box(col, row, 70, 16);
    if (!box) quit_config_maker();
    int length = int(std::strlen(prompt));
    // Rounding the half length up keeps x a multiple of 8: lengths 5 and 6 both start at 288.
    shared::draw_text(uint16_t(312 - 8 * ((length + 1) / 2)), 248, prompt);
    shared::draw_line(40, 272, 600, 272);
    int result = input_text(48, 280, text);
    shared::close_box(col, row, box);
    return result;
}

}  // namespace tepu
