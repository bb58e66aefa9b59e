#include "input/key_macros.h"

#include "boxes.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "johab_glyphs.h"
#include "key_codes.h"
#include "raster.h"

namespace kevo {

namespace {

constexpr uint8_t glyph_recording = 26, glyph_playing = 27, glyph_full_slot = 4, glyph_empty_slot = 5;
constexpr uint16_t x_recording_mark = 0, x_playing_mark = 8;

void draw_mark(uint16_t x, uint8_t glyph)
{
    shared::draw_control_glyph(x, status_y(), glyph);
    keep_status_rule(x, uint16_t(x + 8));
}

void erase_mark(uint16_t x) { draw_status_text(x, " "); }

void stop_recording()
{
    macro_recording = 0;
    erase_mark(x_recording_mark);
}

void stop_playing()
{
    macro_playing = 0;
    erase_mark(x_playing_mark);
}

// The keystroke just recorded is the macro key itself, not part of the macro.
void drop_last_keystroke()
{
    uint8_t& len = macro_len[macro_rec_slot];
    len = len >= 2 ? uint8_t(len - 2) : 0;
}

// The slot picker: a window with one mark per slot; Alt-1 to Alt-5 chooses.
// Returns the slot, or -1 for any other key.
int pick_slot()
{
    uint8_t* saved = shared::open_box(0, 0, 15, 11);
    if (saved) {
        shared::draw_text(8, 4, "ALT_1 ~ ALT_5");
        shared::draw_line(1, 21, 118, 21);
        for (int s = 0; s < macro_slots; ++s)
            shared::draw_control_glyph(uint16_t(8 + 24 * s), 24, macro_len[s] ? glyph_full_slot : glyph_empty_slot);
    }
    uint16_t word = dos::key_read();  // raw: neither recorded nor played
    shared::close_box(0, 0, saved);
    uint8_t scan = uint8_t(word >> 8);
    if ((word & 0xFF) == 0 && scan >= shared::scan::alt_1 && scan < shared::scan::alt_1 + macro_slots)
        return scan - shared::scan::alt_1;
    return -1;
}

void start_recording(int slot)
{
    // A slot cannot be played and rewritten at once: its playback ends.
    if (macro_playing && macro_play_slot == slot) stop_playing();
    macro_len[slot] = 0;
    macro_rec_slot = uint8_t(slot);
    macro_recording = 1;
    draw_mark(x_recording_mark, glyph_recording);
}

void play(int slot)
{
    if (macro_recording) {
        drop_last_keystroke();
        if (slot == macro_rec_slot) stop_recording();
    }
    if (macro_len[slot] == 0) {
        // An empty slot called from a playing macro ends that playback too.
        if (macro_playing) stop_playing();
        return;
    }
    macro_playing = 1;
    macro_play_slot = uint8_t(slot);
    macro_pos = 0;
    draw_mark(x_playing_mark, glyph_playing);
}

}  // namespace

int key_available()
{
    if (macro_playing) {
        dos::key_flush();
        return 1;
    }
    uint16_t word = 0;
    return dos::key_peek(&word);
}

uint16_t next_key_entry(int what)
{
    uint16_t entry;
    if (macro_playing) {
        entry = macro_keys[macro_play_slot][macro_pos++];
        if (macro_pos >= macro_len[macro_play_slot]) stop_playing();
    } else {
        entry = what == entry_key_word ? dos::key_read() : dos::key_shift_flags();
    }
    if (macro_recording) {
        uint8_t& len = macro_len[macro_rec_slot];
        if (len >= macro_entries)
            stop_recording();
        else
            macro_keys[macro_rec_slot][len++] = entry;
    }
    return entry;
}

void macro_check(uint16_t key)
{
    if (key == shared::key::alt_b) {
        if (macro_recording) {
            drop_last_keystroke();
            stop_recording();
            return;
        }
        int slot = pick_slot();
        if (slot >= 0) start_recording(slot);
        return;
    }
    if (key >= shared::key::alt_1 && key < shared::key::alt_1 + macro_slots) play(key - shared::key::alt_1);
}

}  // namespace kevo
