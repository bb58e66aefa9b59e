// Glyphs of every character class: Hangul composed from jamo pieces, English,
// control glyphs and special symbols, drawn through invert_mask.
#pragma once

#include <cstdint>

#include "font_layout.h"

namespace shared {

// Filled once by the font container, read-only afterwards.
extern uint8_t* hangul_font_area;
extern uint8_t* english_font_area;
extern uint8_t* symbol_font_area;

// [font][part]: the first glyph set of the part (0 initial, 1 medial, 2 final).
extern const uint8_t* font_part_table[3][3];
extern uint16_t part_stride[3];

// The work buffer every glyph is assembled in before it is stored.
extern uint8_t glyph_buffer[32];

// Glyph indices of the 5-bit Johab field codes; 0 means the part is absent.
inline constexpr uint8_t initial_index_table[32] = {20, 0,  1,  2,  3,  4,  5,  6,  7, 8, 9, 10, 11, 12, 13, 14,
                                                    15, 16, 17, 18, 19, 21, 22, 23, 0, 0, 0, 0,  0,  0,  0,  0};
inline constexpr uint8_t medial_index_table[32] = {0, 0, 0,  1,  2,  3,  4,  5,  0, 0, 6,  7,  8,  9,  10, 11,
                                                   0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 22, 23};
inline constexpr uint8_t final_index_table[32] = {28, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                  15, 16, 29, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 31, 30};

// Per screen Hangul font: final sets (columns 0-3), medial sets (4-7),
// initial sets without a final (8-12) and with one (13-17).
inline constexpr uint8_t font_set_table[3][20] = {
    {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0},
    {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 2, 3, 3, 4, 5, 5, 6, 6, 0, 0},
    {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 0, 0},
};

// By medial glyph index: the column of the initial set and of the final set.
inline constexpr uint8_t initial_set_column[24] = {8,  8, 8,  8,  8,  8,  8,  8, 8,  9, 11, 11,
                                                   11, 9, 10, 12, 12, 12, 10, 9, 11, 8, 9,  11};
inline constexpr uint8_t final_set_column[24] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2,
                                                 1, 3, 3, 1, 2, 1, 3, 3, 1, 1, 3, 1};

// The jamo of a Johab syllable and the glyph set chosen for each.
struct JamoChoice {
    uint8_t initial, medial, final;  // glyph indices I, M, F
    uint8_t initial_set, medial_set, final_set;
};

constexpr JamoChoice choose_jamo_sets(uint8_t high, uint8_t low, int font)
{
    JamoChoice c{};
    c.initial = initial_index_table[(high & 0x7F) >> 2];
    c.medial = medial_index_table[((high & 3) << 3) | (low >> 5)];
    c.final = final_index_table[low & 0x1F];
    const uint8_t* row = font_set_table[font];
    if (c.medial != 0 || c.final != 0) c.initial_set = row[initial_set_column[c.medial] + (c.final > 0 ? 5 : 0)];
    c.final_set = row[final_set_column[c.medial]];
    c.medial_set = row[4 + (c.initial == 1 || c.initial == 16 ? 0 : 1) + (c.final > 0 ? 2 : 0)];
    return c;
}

// Sets font_part_table from hangul_font_area, and part_stride.
void set_font_part_table();

// 16-dot glyphs take `mode`: 2 the whole glyph at x/8 and x/8 + 1, 0 its
// left half at x/8, 1 its right half at x/8 + 1. x in dots, y in lines.
void draw_english_glyph(uint16_t x, uint16_t y, uint8_t c, int font);
void draw_control_glyph(uint16_t x, uint16_t y, uint8_t c);
// Composes the syllable into glyph_buffer (not inverted).
void compose_hangul_glyph(uint8_t high, uint8_t low, int font);
void draw_hangul_glyph(uint16_t x, uint16_t y, uint8_t high, uint8_t low, int font, int mode);
void draw_symbol_glyph(uint16_t x, uint16_t y, uint8_t low, int mode);
// Inverts glyph_buffer when invert_mask is 0xFF and stores it by `mode`.
void store_glyph16(uint16_t x, uint16_t y, int mode);

}  // namespace shared
