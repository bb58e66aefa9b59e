/*
 * Turns a line of text with tilde codes in it into columns of 24 dots. render_print_line walks the
 * bytes: a code changes print_style, while a character is drawn into lower_row at byte p, altered
 * there by apply_styles and then noted by update_box_row. The rows are not cleared between lines,
 * so each cell overwrites its own columns, spacing included. The buffers from obtain_print_rows
 * must be held, and the sender has to clear upper_row_used and box_row_pending after each line.
 */
#include "bit_image_row.h"

#include "byte_buffers.h"
#include "char_classes.h"
#include "config_record.h"
#include "far_block.h"
#include "johab_glyphs.h"
#include "printer_fonts.h"

namespace kevo {

namespace {

using namespace shared;

// Sets of the printer's Hangul: finals (0-3), vowels (4-7), initials without
// a final (8-12) and with one (13-17), a final without vowel (15), an initial alone (19).
constexpr uint8_t print_set_table[20] = {0, 1, 1, 2, 0, 0, 1, 1, 0, 1, 2, 3, 3, 4, 5, 5, 6, 6, 0, 0};

// 32 columns is twice the widest English pitch that choose_spacing sets, 14 + 2. The static
// buffers of trace have this size, which is why it must run before the width is doubled.
constexpr uint16_t cell_bytes = 3 * 32;  // the widest cell before doubling

enum BoxKind { not_a_box, plain_box, downward_box };

bool has_right_stroke(uint8_t t) { return (t >= 0xC0 && t <= 0xD8) || t == 0xDA; }

bool has_downward_stroke(uint8_t t)
{
    switch (t) {
    case 0xBF:
    case 0xC2:
    case 0xC3:
    case 0xC5:
    case 0xC6:
    case 0xC7:
    case 0xC9:
    case 0xCB:
    case 0xCC:
    case 0xCE:
    case 0xD1:
    case 0xD2:
    case 0xD5:
    case 0xD6:
    case 0xD7:
    case 0xD8:
    case 0xDA: return true;
    default: return t >= 0xB3 && t <= 0xBB;
    }
}

// Clears the cell's columns right of a glyph of `glyph` columns.
void clear_spacing(uint16_t p, uint16_t glyph, uint16_t width)
{
    if (width > glyph) fill_bytes(lower_row + p + 3 * glyph, 0, uint16_t(3 * (width - glyph)));
}

void smear_right(uint8_t* cell, uint16_t w)
{
    // Going from the last column back, each column takes in a left neighbour that is still
    // unsmeared; going forward, one dot would spread to the cell's right edge.
    for (uint16_t j = w - 1; j > 0; --j) or_bytes(cell + 3 * j, cell + 3 * (j - 1), 3);
}

// cell = (shifted copies of it) and not cell; `outline` adds the four
// one-dot neighbours, else the shadow one dot down and down-right.
void trace(uint8_t* cell, uint16_t w, bool outline)
{
    static uint8_t glyph[cell_bytes], mask[cell_bytes];
    const uint16_t n = uint16_t(3 * w);
    copy_bytes(glyph, cell, n);
    fill_bytes(cell, 0, n);
    or_shift_down24(cell, glyph, w);
    if (outline) {
        or_shift_up24(cell, glyph, w);
        or_bytes(cell + 3, glyph, uint16_t(n - 3));
        or_bytes(cell, glyph + 3, uint16_t(n - 3));
    } else {
        static uint8_t down[cell_bytes];
        fill_bytes(down, 0, n);
        or_shift_down24(down, glyph, w);
        or_bytes(cell + 3, down, uint16_t(n - 3));
    }
    copy_inverted(mask, glyph, n);
    and_bytes(cell, mask, n);
}

// Writes every column twice, from the last one back, so in place.
void double_width_in_place(uint8_t* cell, uint16_t w)
{
    for (int j = w - 1; j >= 0; --j) {
        uint8_t col[3];
        copy_bytes(col, cell + 3 * j, 3);
        copy_bytes(cell + 6 * j, col, 3);
        copy_bytes(cell + 6 * j + 3, col, 3);
    }
}

// Every fourth column (by row byte position) gets dots 0, 8, 16 or 4, 12, 20 in turn.
void shade(uint8_t* cell, uint16_t p, uint16_t w)
{
    // At p = 84, 84 & 4 is not 0, so column 0 of the cell gets dots 0, 8 and 16, column 4 gets 4,
    // 12 and 20, and column 8 the first three again.
    uint8_t d = (p & 4) ? 0x80 : 0x08;
    for (uint16_t j = 0; j < w; ++j)
        if ((p + j) % 4 == 0) {
            or_fill(cell + 3 * j, d, 3);
            d = d == 0x80 ? 0x08 : 0x80;
        }
}

void invert_or_shade(uint8_t* cell, uint16_t p, uint16_t w)
{
    if (print_style.reverse)
        copy_inverted(cell, cell, uint16_t(3 * w));
    else if (print_style.shading)
        shade(cell, p, w);
}

// The styles on the cell just placed at p; returns its final width.
uint16_t apply_styles(uint16_t p, uint16_t w, BoxKind box)
{
    uint8_t* lower = lower_row + p;
    uint8_t* upper = upper_row + p;
    // These three work at single size, so the scaling below enlarges their dots too. With outline
    // and shadow both on, the shadow is traced from the outlined cell.
    if (print_style.bold) smear_right(lower, w);
    if (print_style.outline) trace(lower, w, true);
    if (print_style.shadow) trace(lower, w, false);
    if (print_style.double_height) {
        // The first double-height character clears the columns left of it, which may still hold an
        // earlier line. After it, each cell writes its own part of upper_row, blank at normal
        // height.
        if (!upper_row_used) {
            upper_row_used = true;
            fill_bytes(upper_row, 0, p);
        }
        for (uint16_t j = 0; j < w; ++j) {
            uint8_t tall[6];
            double_bits(tall, lower + 3 * j, 3);
            copy_bytes(upper + 3 * j, tall, 3);
            copy_bytes(lower + 3 * j, tall + 3, 3);
        }
        if (print_style.double_width) {
            double_width_in_place(upper, w);
            double_width_in_place(lower, w);
            w = uint16_t(2 * w);
        }
    } else {
        if (print_style.double_width) {
            double_width_in_place(lower, w);
            w = uint16_t(2 * w);
        }
        if (upper_row_used) fill_bytes(upper, 0, uint16_t(3 * w));
    }
    // Box characters skip underline, reverse and shading. The underline, dot 23, is set before the
    // inversion, so in reverse it comes out blank.
    if (box == not_a_box) {
        if (print_style.double_height) invert_or_shade(upper, p, w);
        if (print_style.underline)
            for (uint16_t j = 0; j < w; ++j) lower[3 * j + 2] |= 0x01;
        invert_or_shade(lower, p, w);
    }
    return w;
}

// Keeps the bottom byte of each column of a downward box character, for the bars printed in the
// gap below the line. The first one clears the columns before it and later cells of other kinds
// clear their own, so no old byte becomes a bar.
void update_box_row(uint16_t p, uint16_t w, BoxKind box)
{
    const uint16_t column = uint16_t(p / 3);
    if (box == downward_box) {
        if (!box_row_pending) {
            fill_bytes(box_row, 0, column);
            box_row_pending = true;
        }
        for (uint16_t j = 0; j < w; ++j) box_row[column + j] = lower_row[p + 3 * j + 2];
    } else if (box_row_pending) {
        fill_bytes(box_row + column, 0, w);
    }
}

}  // namespace

int obtain_print_rows()
{
    lower_row = far_alloc(print_row_size);
    upper_row = far_alloc(print_row_size);
    box_row = far_alloc(box_row_size);
    if (lower_row && upper_row && box_row) return 1;
    release_print_rows();
    return 0;
}

void release_print_rows()
{
    far_free(lower_row);
    far_free(upper_row);
    far_free(box_row);
    lower_row = upper_row = box_row = nullptr;
}

void reset_print_style() { print_style = {}; }

bool apply_print_code(uint8_t c)
{
    PrintStyle& s = print_style;
    if (c >= '0' && c <= '5') {
        s.english_font = uint8_t(c - '0');
        return true;
    }
    switch (c) {
    case '*': reset_print_style(); return true;
    case 'B':
    case 'b': s.bold = c == 'B'; return true;
    case 'D':
    case 'd': s.double_width = c == 'D'; return true;
    case 'F':
    case 'f': s.shading = c == 'F'; return true;
    case 'H':
    case 'h': s.outline = c == 'H'; return true;
    // The code that ends double height is k; j is none, so ~j prints a j.
    case 'J':
    case 'k': s.double_height = c == 'J'; return true;
    case 'R':
    case 'r': s.reverse = c == 'R'; return true;
    case 'S':
    case 's': s.shadow = c == 'S'; return true;
    case 'U':
    case 'u': s.underline = c == 'U'; return true;
    default: return false;
    }
}

void compose_print_hangul(uint8_t lead, uint8_t trail, uint16_t p, uint16_t width)
{
    // Below the top bit the pair holds three fields of 5 bits: 0x88 0x61 gives 2 for the initial,
    // 3 for the vowel and 1 for the final. The tables turn these into glyph numbers, 0 meaning no
    // such part.
    const uint8_t i = initial_index_table[(lead & 0x7F) >> 2];
    const uint8_t m = medial_index_table[((lead & 3) << 3) | (trail >> 5)];
    const uint8_t f = final_index_table[trail & 0x1F];
    const uint8_t initial_set =
        m == 0 ? print_set_table[f ? 15 : 19] : print_set_table[initial_set_column[m] + (f ? 5 : 0)];
    const uint8_t medial_set = print_set_table[(i == 1 || i == 16 ? 4 : 5) + (f ? 2 : 0)];
    const uint8_t final_set = print_set_table[final_set_column[m]];
    // Glyph numbers start at 1, hence the - 1. Seven sets of 23 initials at 72 bytes fill their
    // 11592 bytes; the vowels have 2 sets of 23, the finals 3 of 31.
    const uint8_t* parts[3] = {
        i ? print_initials + (initial_set * 23 + i - 1) * print_glyph_bytes : nullptr,
        m ? print_medials + (medial_set * 23 + m - 1) * print_glyph_bytes : nullptr,
        f ? print_finals + (final_set * 31 + f - 1) * print_glyph_bytes : nullptr,
    };
    uint8_t* cell = lower_row + p;
    fill_bytes(cell, 0, print_glyph_bytes);
    for (const uint8_t* part : parts)
        if (part) or_bytes(cell, part, print_glyph_bytes);
    clear_spacing(p, 24, width);
}

void place_print_hanja(uint8_t lead, uint8_t trail, uint16_t p, uint16_t width)
{
    read_hanja_print_glyph(lead, trail, lower_row + p);
    clear_spacing(p, 24, width);
}

void place_print_symbol(uint8_t trail, uint16_t p, uint16_t width)
{
    uint8_t* cell = lower_row + p;
    // 0xFF lies beyond the symbol page and prints blank.
    if (trail == 0xFF)
        fill_bytes(cell, 0, print_glyph_bytes);
    else
        copy_bytes(cell, print_symbols + (trail - 0x80) * print_glyph_bytes, print_glyph_bytes);
    clear_spacing(p, 24, width);
    // Repeats dots 8 to 15 of the last glyph column through the spacing, so that horizontal lines
    // reach the next cell; at a pitch of 28 this fills columns 24 to 27.
    if (has_right_stroke(trail))
        for (uint16_t j = 24; j < width; ++j) cell[3 * j + 1] = cell[3 * 23 + 1];
}

// Needs c to be 0x20 or more, the first of the 96 characters of a font: A in font 1 is glyph 96 +
// 0x41 - 0x20 = 129.
void place_print_english(uint8_t c, uint16_t p, uint16_t width)
{
    const uint8_t font = print_style.english_font < 6 ? print_style.english_font : 0;
    copy_bytes(lower_row + p, english_print_fonts + (font * 96 + c - 0x20) * english_glyph_bytes, english_glyph_bytes);
    clear_spacing(p, 14, width);
}

uint16_t render_print_line(const uint8_t* text, uint16_t length)
{
    // With double height on, an empty line still asks for an upper row, so it advances the paper
    // as far as a filled one.
    if (length == 0) {
        upper_row_used = print_style.double_height;
        return 0;
    }
    uint16_t p = 0, k = 0;
    while (k < length) {
        uint8_t b = text[k++];
        if (b == '~') {
            if (k == length) break;  // a tilde at the end prints nothing
            b = text[k++];
            // A character that is no code goes on and prints itself, so two tildes print one.
            if (apply_print_code(b)) continue;
        }
        if (b < 0x20) continue;
        const bool pair = shared::is_lead_byte(b);
        if (pair && k == length) break;  // a lead byte without its trail byte
        const uint8_t trail = pair ? text[k] : 0;
        const uint16_t w = pair ? hangul_pitch : english_pitch;
        const uint16_t wide = print_style.double_width ? uint16_t(2 * w) : w;
        // Tested with the doubled width before anything is written, so no cell runs past the end
        // of a row. The rest of the line is dropped, its print codes with it.
        if (p / 3 + wide > max_print_columns) break;
        BoxKind box = not_a_box;
        if (!pair) {
            place_print_english(b, p, w);
        } else {
            ++k;
            if (shared::is_hanja_code(b)) {
                place_print_hanja(b, trail, p, w);
            } else if (shared::is_symbol_code(b, trail)) {
                place_print_symbol(trail, p, w);
                if (shared::is_box_trail(trail)) box = has_downward_stroke(trail) ? downward_box : plain_box;
            } else {
                compose_print_hangul(b, trail, p, w);
            }
        }
        const uint16_t placed = apply_styles(p, w, box);
        update_box_row(p, placed, box);
        p = uint16_t(p + 3 * placed);
    }
    return p;
}

}  // namespace kevo
