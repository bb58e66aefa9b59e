// The layout of the three font blocks: as fontgen writes them, the container hands them
// over and KEVO and TEPU draw from them.
#pragma once

#include <cstdint>

namespace shared {

constexpr uint32_t hangul_block_size = 30752;
constexpr uint32_t english_block_size = 11776;
constexpr uint32_t symbol_block_size = 4096;

constexpr int hangul_font_count = 3;
constexpr int initial_slots = 23;
constexpr int medial_slots = 23;
constexpr int final_slots = 31;
constexpr uint32_t glyph16_size = 32;
constexpr uint32_t glyph8_size = 16;

// Sets per part (initial, medial, final) of each screen Hangul font.
constexpr int set_counts[hangul_font_count][3] = {{10, 4, 4}, {7, 2, 2}, {6, 2, 2}};
// Bytes of one set of each part.
constexpr uint32_t set_bytes[3] = {initial_slots * glyph16_size, medial_slots* glyph16_size, final_slots* glyph16_size};

constexpr uint32_t hangul_font_size(int font)
{
    return set_counts[font][0] * set_bytes[0] + set_counts[font][1] * set_bytes[1] + set_counts[font][2] * set_bytes[2];
}
constexpr uint32_t hangul_font_offset(int font)
{
    return font == 0 ? 0 : hangul_font_offset(font - 1) + hangul_font_size(font - 1);
}
// Offset in the Hangul block of the first set of part p (0 initial, 1 medial, 2 final).
constexpr uint32_t hangul_part_offset(int font, int part)
{
    uint32_t at = hangul_font_offset(font);
    for (int p = 0; p < part; ++p) at += set_counts[font][p] * set_bytes[p];
    return at;
}
// Offset of the glyph with index k (1-based) in set s of part p.
constexpr uint32_t hangul_glyph_offset(int font, int part, int set, int k)
{
    return hangul_part_offset(font, part) + set * set_bytes[part] + (k - 1) * glyph16_size;
}
static_assert(hangul_part_offset(1, 1) == 19424 && hangul_part_offset(2, 2) == 28768);
static_assert(hangul_font_offset(3) == hangul_block_size);

constexpr int english_font_count = 6;
constexpr uint32_t english_fonts_offset = 512;
constexpr uint32_t english_font_size = 96 * glyph8_size;
constexpr uint32_t english_high_offset = 9728;
constexpr uint32_t english_glyph_offset(int font, int c)
{
    return english_fonts_offset + font * english_font_size + (c - 0x20) * glyph8_size;
}
static_assert(english_high_offset + 128 * glyph8_size == english_block_size);
static_assert(english_glyph_offset(6, 0x20) == english_high_offset);

}  // namespace shared
