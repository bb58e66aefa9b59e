// Hanja glyphs, read on demand from the Hanja font file through a cache of
// 1000 glyphs and a window of the last 32 glyphs read.
#pragma once

#include <cstdint>

namespace shared {

constexpr uint16_t hanja_count = 4888;
constexpr uint16_t hanja_cache_slots = 1000;
constexpr uint16_t hanja_cache_size = 43776;
// Layout of hanja_cache: index (16-bit per Hanja), glyph slots, owners (16-bit per slot).
constexpr uint16_t hanja_slots_offset = 9776;
constexpr uint16_t hanja_owners_offset = 41776;

extern uint8_t* hanja_cache;   // nullptr when absent
extern int hanja_font_handle;  // -1 when the font file is not open
extern uint8_t hanja_window[1024];
extern uint16_t hanja_window_base;
extern uint16_t hanja_next_slot;

// The number of the Hanja (high, low), 0-4887 for the valid codes.
constexpr int hanja_number(uint8_t high, uint8_t low)
{
    return (high & 0x1F) * 188 + (low >= 0x80 ? 110 : 0) + (low & 0x7F) - 49;
}

// Empties the cache's index and owners and forgets the window.
void reset_hanja_cache();
// Puts the glyph of Hanja (high, low) into glyph_buffer: from the cache, the
// window or the file, or the placeholder when it cannot be had.
void load_hanja_glyph(uint8_t high, uint8_t low);
void draw_hanja_glyph(uint16_t x, uint16_t y, uint8_t high, uint8_t low, int mode);

}  // namespace shared
