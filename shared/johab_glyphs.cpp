/*
 * Builds each character in glyph_buffer from the three font areas, inverts it there when
 * invert_mask is 0xFF, and hands it to the raster routines. Hangul is the only class put together
 * from pieces, found through font_part_table, so set_font_part_table must run after
 * hangul_font_area is set and before any syllable is composed. The buffer is shared, so each draw
 * overwrites the glyph of the one before.
 */
#include "johab_glyphs.h"

#include <cstring>

#include "byte_buffers.h"
#include "raster.h"

namespace shared {

uint8_t* hangul_font_area = nullptr;
uint8_t* english_font_area = nullptr;
uint8_t* symbol_font_area = nullptr;
const uint8_t* font_part_table[3][3] = {};
uint16_t part_stride[3] = {set_bytes[0], set_bytes[1], set_bytes[2]};
uint8_t glyph_buffer[32];

constexpr uint8_t empty_syllable_symbol = 127;

void set_font_part_table()
{
    for (int f = 0; f < 3; ++f)
        for (int p = 0; p < 3; ++p) font_part_table[f][p] = hangul_font_area + hangul_part_offset(f, p);
    for (int p = 0; p < 3; ++p) part_stride[p] = uint16_t(set_bytes[p]);
}

// The index is 1-based, so callers must rule out 0 (absent) first. Medial 3 of set 2 lies 2 * 736
// + 2 * 32 = 1536 bytes past the start of its part.
static const uint8_t* jamo_glyph(int font, int part, int set, int index)
{
    return font_part_table[font][part] + set * part_stride[part] + (index - 1) * 32;
}

// The inversion changes glyph_buffer itself, so a second call without reloading the buffer would
// turn the glyph back to normal.
void store_glyph16(uint16_t x, uint16_t y, int mode)
{
    if (invert_mask == 0xFF) copy_inverted(glyph_buffer, glyph_buffer, 32);
    if (mode == 2)
        put_glyph16(uint16_t(x / 8), y, glyph_buffer);
    else
        put_glyph16_half(uint16_t(x / 8 + (mode == 1)), y, glyph_buffer, mode == 1);
}

void draw_english_glyph(uint16_t x, uint16_t y, uint8_t c, int font)
{
    // A configured font outside 0-5 would read past the English fonts.
    if (font < 0 || font >= english_font_count) font = 0;
    // Codes from 0x80 up share one set whatever the font. For 'A' (0x41) in font 1 the offset is
    // 512 + 1536 + 33 * 16 = 2576.
    uint32_t offset = c >= 0x80 ? english_high_offset + (c - 0x80) * glyph8_size : english_glyph_offset(font, c);
    copy_bytes(glyph_buffer, english_font_area + offset, 16);
    if (invert_mask == 0xFF) copy_inverted(glyph_buffer, glyph_buffer, 16);
    put_glyph8(uint16_t(x / 8), y, glyph_buffer);
}

void draw_control_glyph(uint16_t x, uint16_t y, uint8_t c)
{
    // The 32 control glyphs fill the 512 bytes in front of the English fonts, so c indexes from
    // the start of the area.
    copy_bytes(glyph_buffer, english_font_area + c * 16u, 16);
    if (invert_mask == 0xFF) copy_inverted(glyph_buffer, glyph_buffer, 16);
    put_glyph8(uint16_t(x / 8), y, glyph_buffer);
}

// A 16x16 glyph held in two vector registers while its parts are merged.
using GlyphHalf = uint8_t __attribute__((vector_size(16)));
struct GlyphBits {
    GlyphHalf top, bottom;
};

static inline GlyphBits load_glyph(const uint8_t* p)
{
    GlyphBits g;
    std::memcpy(&g.top, p, 16);
    std::memcpy(&g.bottom, p + 16, 16);
    return g;
}

static inline void merge_glyph(GlyphBits& g, const uint8_t* p)
{
    GlyphBits part = load_glyph(p);
    g.top |= part.top;
    g.bottom |= part.bottom;
}

// The parts are combined by OR, so each piece must already sit at its final place in the 16x16
// cell. Code 0x8861 gives initial 1, medial 1 and no final, hence two merged pieces; 0x8441 gives
// no part at all and shows the symbol glyph instead.
void compose_hangul_glyph(uint8_t high, uint8_t low, int font)
{
    // A configured font outside 0-2 has no row in the set table.
    if (font < 0 || font > 2) font = 0;
    JamoChoice j = choose_jamo_sets(high, low, font);
    GlyphBits g;
    if (j.initial > 0) {
        g = load_glyph(jamo_glyph(font, 0, j.initial_set, j.initial));
        if (j.medial > 0) merge_glyph(g, jamo_glyph(font, 1, j.medial_set, j.medial));
        if (j.final > 0) merge_glyph(g, jamo_glyph(font, 2, j.final_set, j.final));
    } else if (j.medial > 0) {
        g = load_glyph(jamo_glyph(font, 1, j.medial_set, j.medial));
        if (j.final > 0) merge_glyph(g, jamo_glyph(font, 2, j.final_set, j.final));
    } else if (j.final > 0) {
        g = load_glyph(jamo_glyph(font, 2, j.final_set, j.final));
    } else {
        g = load_glyph(symbol_font_area + empty_syllable_symbol * 32);
    }
    std::memcpy(glyph_buffer, &g.top, 16);
    std::memcpy(glyph_buffer + 16, &g.bottom, 16);
}

void draw_hangul_glyph(uint16_t x, uint16_t y, uint8_t high, uint8_t low, int font, int mode)
{
    compose_hangul_glyph(high, low, font);
    store_glyph16(x, y, mode);
}

void draw_symbol_glyph(uint16_t x, uint16_t y, uint8_t low, int mode)
{
    // The mask keeps the index within the 128 glyphs of the symbol block.
    copy_bytes(glyph_buffer, symbol_font_area + (low & 0x7F) * 32, 32);
    store_glyph16(x, y, mode);
}

}  // namespace shared
