/*
 * Walks the text from the word at the cursor, collects runs of Hangul syllables, and stops at
 * those the dictionary service rejects so that the user can skip, ignore or replace them.
 * check_spelling drives the loop: next_unknown_word finds a run, ask_about shows it as the block
 * with a picker filled by spelling_choices, and the answer decides where the next search starts.
 * The text stays Johab and becomes UTF-8 only for the dictionary calls. Ignored words live in a
 * fixed table that lasts across calls until forget_ignored_words resets its count.
 */
#include "editor/spelling.h"

#include <cstdio>
#include <cstring>

#include "boxes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "display/document_view.h"
#include "dospc.h"
#include "draw_text.h"
#include "editor/jamo_input.h"
#include "johab_literal.h"
#include "raster.h"
#include "text_encoding.h"
#include "widgets/grid_chooser.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

constexpr uint16_t longest_word = 80;  // Johab bytes; a longer run is not checked
constexpr int ignored_max = 64;
constexpr int skip_choice = 0, ignore_choice = 1, first_suggestion = 2;

// The words ignored for as long as the program runs, as Johab.
char ignored[ignored_max][longest_word + 1];
int ignored_count = 0;

// Only pairs led by 0x84 to 0xD3 are Hangul syllables; a pair led by 0xD4 or above ends a word.
int is_syllable(const uint8_t* p) { return is_pair(p) && p[0] >= 0x84 && p[0] < 0xD4; }

int is_ignored(const uint8_t* w, uint16_t n)
{
    for (int i = 0; i < ignored_count; ++i)
        if (std::strlen(ignored[i]) == n && std::memcmp(ignored[i], w, n) == 0) return 1;
    return 0;
}

void ignore(const uint8_t* w, uint16_t n)
{
    // A full table drops the word without notice, so it is asked about again when next met.
    if (ignored_count == ignored_max || n > longest_word) return;
    std::memcpy(ignored[ignored_count], w, n);
    ignored[ignored_count++][n] = 0;
}

// The word's UTF-8 bytes in out (room for 3 bytes per 2 Johab bytes).
uint32_t as_utf8(const uint8_t* w, uint16_t n, char* out, uint32_t capacity)
{
    return shared::johab_to_utf8(w, n, reinterpret_cast<uint8_t*>(out), capacity, 0, 0).length;
}

int known(const uint8_t* w, uint16_t n)
{
    // Overlong and ignored words count as known. The length test also bounds the buffer below: 80
    // Johab bytes are 40 syllables, or 120 UTF-8 bytes, and it holds 124.
    if (n > longest_word || is_ignored(w, n)) return 1;
    char utf8[longest_word * 3 / 2 + 4];
    return dos::spell_check(utf8, as_utf8(w, n, utf8, sizeof utf8));
}

// The word at the cursor starts where its run of syllables does.
uint8_t* word_start(uint8_t* p)
{
    // The bytes alone cannot tell a lead byte from the second half of an earlier pair, so
    // splits_pair checks the offset from the line start. The walk stays within the cursor's line.
    while (p - edit.line_start >= 2 && is_syllable(p - 2) &&
           !splits_pair(edit.line_start, uint16_t(p - 2 - edit.line_start)))
        p -= 2;
    return p;
}

char items[spelling_choices_max][grid_slot];

// Shows the word as the block and lets the user choose; the choice, or -1
// for ESC. The user's own block comes back afterwards.
int ask_about(uint8_t* w, uint16_t n)
{
    int count = spelling_choices(w, n, items, spelling_choices_max);
    uint8_t *begin = edit.block_begin, *end = edit.block_end;
    uint16_t len = edit.block_len, shown = edit.block_shown;
    edit.block_begin = w;
    edit.block_end = w + n;
    edit.block_len = n;
    edit.block_shown = 1;
    move_to(w);
    redraw_flags = redraw_all;
    // Drawn before the box opens over it, so the highlighted word is already on the screen behind
    // the picker.
    redraw_window(0);
    // Stays -1 when the box cannot be opened, which ends the check just as ESC does.
    int chosen = -1;
    constexpr uint16_t col = 10, row = 33;
    if (uint8_t* saved = shared::open_box(col, row, 61, 43)) {
        shared::draw_line(81, 150, 566, 150);
        shared::draw_text(96, 134, JOHAB("맞춤법"));
        // The chooser keeps its position in these globals; they start at the first choice here and
        // are put back for its other users.
        int top = grid_top, pos = grid_pos;
        grid_top = grid_pos = 0;
        chosen = grid_choose(88, 156, &items[0][0], count, 0);
        grid_top = top, grid_pos = pos;
        shared::close_box(col, row, saved);
    }
    edit.block_begin = begin;
    edit.block_end = end;
    edit.block_len = len;
    edit.block_shown = shown;
    redraw_flags = redraw_all;
    return chosen;
}

// The word at w becomes the chosen suggestion: one change of its own.
uint8_t* replace_word(uint8_t* w, uint16_t n, const char* by)
{
    begin_change(change_alone);
    uint16_t m = uint16_t(std::strlen(by));
    move_to(w);
    delete_bytes(n);
    if (m && !open_gap(m, ' ')) return w;
    std::memcpy(w, by, m);
    keep_marks_whole(w, w + m);
    redraw_flags = redraw_all;
    begin_change(change_alone);
    return w + m;
}

}  // namespace

int spelling_choices(const uint8_t* w, uint16_t n, char (*slots)[grid_slot], int max)
{
    std::snprintf(slots[skip_choice], grid_slot, "%s", JOHAB("건너뛰기"));
    std::snprintf(slots[ignore_choice], grid_slot, "%s", JOHAB("늘 건너뛰기"));
    char utf8[longest_word * 3 / 2 + 4];
    char list[2048];
    // Two slots are taken by the fixed choices, so 34 slots leave room for 32 suggestions.
    int found = dos::spell_suggest(utf8, as_utf8(w, n, utf8, sizeof utf8), list, sizeof list, max - first_suggestion);
    int count = first_suggestion;
    const char* s = list;
    // The suggestions lie one behind the other in list, each ended by a zero byte.
    for (int i = 0; i < found; ++i, s += std::strlen(s) + 1) {
        uint32_t len = uint32_t(std::strlen(s));
        auto* cell = reinterpret_cast<uint8_t*>(slots[count]);
        shared::Recoded r = shared::utf8_to_johab(reinterpret_cast<const uint8_t*>(s), len, cell, grid_slot - 1, 0, 0);
        // Dropped when Johab lacks a character, when the slot is too short for the whole text, or
        // when nothing results. count stays, so the next suggestion overwrites the slot.
        if (r.unconvertible || r.consumed != len || r.length == 0) continue;
        cell[r.length] = 0;
        ++count;
    }
    return count;
}

uint8_t* next_unknown_word(uint8_t* p, uint16_t* length)
{
    while (!at_text_end(p)) {
        if (!is_syllable(p)) {
            // Stepping over whole pairs keeps p on a character boundary; p must start on one too.
            p += is_pair(p) ? 2 : 1;
            continue;
        }
        uint8_t* w = p;
        while (!at_text_end(p) && is_syllable(p)) p += 2;
        uint16_t n = uint16_t(p - w);
        if (!known(w, n)) {
            *length = n;
            return w;
        }
    }
    return nullptr;
}

void check_spelling()
{
    finish_syllable();
    if (!dos::spell_available()) {
        message_box(JOHAB("맞춤법 사전이 없습니다"));
        return;
    }
    uint8_t* p = word_start(edit.cursor);
    for (;;) {
        uint16_t n = 0;
        uint8_t* w = next_unknown_word(p, &n);
        if (!w) {
            message_box(JOHAB("맞춤법 검사를 마쳤습니다"));
            return;
        }
        int choice = ask_about(w, n);
        // ESC leaves the cursor at the word, where ask_about moved it.
        if (choice < 0) return;
        if (choice == ignore_choice) ignore(w, n);
        // The search goes on behind the word or its replacement, so a chosen suggestion is not
        // checked again: 6 bytes replaced by 8 continue at w + 8.
        p = choice >= first_suggestion ? replace_word(w, n, items[choice]) : w + n;
        move_to(p);
    }
}

// Entries at or above the count are never read, so the table itself need not be cleared.
void forget_ignored_words() { ignored_count = 0; }

}  // namespace kevo
