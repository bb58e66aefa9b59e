/*
 * Turns a two-byte Hanja code into a 16x16 glyph in glyph_buffer, trying the cache first, then a
 * 32-glyph window, then the font file. The index maps a Hanja number to its slot and the owner
 * table maps the slot back, so both must change together. Slots are reused in turn, the one filled
 * longest ago first.
 */
#include "hanja_glyphs.h"

#include "adapter.h"
#include "byte_buffers.h"
#include "dospc.h"
#include "johab_glyphs.h"
#include "mighty_reorder.h"

namespace shared {

uint8_t* hanja_cache = nullptr;
int hanja_font_handle = -1;
uint8_t hanja_window[1024];
// 8000 lies above every Hanja number (hanja_count is 4888), so the first lookup misses the window.
uint16_t hanja_window_base = 8000;
uint16_t hanja_next_slot = 0;

// Glyphs of the window that the last read really delivered (a short file gives fewer).
static uint16_t window_glyphs = 0;

constexpr uint8_t placeholder_face = 127;
constexpr uint8_t placeholder_bullet = 7;

static uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
static void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

static uint8_t* index_entry(int n) { return hanja_cache + 2 * n; }
static uint8_t* slot_glyph(int s) { return hanja_cache + hanja_slots_offset + 32 * s; }
static uint8_t* owner_entry(int s) { return hanja_cache + hanja_owners_offset + 2 * s; }

void reset_hanja_cache()
{
    if (hanja_cache) {
        // The glyph slots keep their bytes: nothing reaches them once the index is zero.
        fill_bytes(hanja_cache, 0, hanja_slots_offset);
        fill_bytes(hanja_cache + hanja_owners_offset, 0, 2 * hanja_cache_slots);
    }
    hanja_window_base = 8000;
    hanja_next_slot = 0;
    window_glyphs = 0;
}

static void placeholder()
{
    copy_bytes(glyph_buffer, symbol_font_area + placeholder_face * 32, 32);
    or_bytes(glyph_buffer, symbol_font_area + placeholder_bullet * 32, 32);
}

// Reads the 32 glyphs from the 16-aligned number below n; 0 when the file fails.
static int read_window(int n)
{
    // For n = 100 the window starts at 96 and spans 96 to 127.
    hanja_window_base = uint16_t(n / 16 * 16);
    window_glyphs = 0;
    uint32_t position = 0, done = 0;
    if (dos::file_seek(hanja_font_handle, 32 * hanja_window_base, dos::seek_set, &position) != 0 ||
        dos::file_read(hanja_font_handle, hanja_window, sizeof hanja_window, &done) != 0) {
        hanja_window_base = 8000;
        return 0;
    }
    window_glyphs = uint16_t(done / 32);
    return 1;
}

void load_hanja_glyph(uint8_t high, uint8_t low)
{
    int n = hanja_number(high, low);
    if (n < 0 || n >= hanja_count || hanja_font_handle == -1 || !hanja_cache) {
        placeholder();
        return;
    }
    // Bit 15 marks a filled entry, because slot 0 is a valid slot and a plain 0 must mean absent.
    uint16_t entry = get16(index_entry(n));
    if (entry & 0x8000) {
        copy_bytes(glyph_buffer, slot_glyph(entry & 0x7FFF), 32);
        return;
    }
    if (n < hanja_window_base || n > hanja_window_base + 31) {
        if (!read_window(n)) {
            placeholder();
            return;
        }
    }
    if (n - hanja_window_base >= window_glyphs) {  // beyond the end of a short file
        placeholder();
        return;
    }
    uint16_t s = hanja_next_slot;
    copy_bytes(slot_glyph(s), hanja_window + 32 * (n - hanja_window_base), 32);
    // Only the slot copy is reordered; the window keeps the file's row order, so a glyph taken
    // from it again is not exchanged twice.
    if (adapter_type == mighty_adapter) mighty_reorder_glyph(slot_glyph(s));
    uint16_t previous = get16(owner_entry(s));
    // Without this the evicted Hanja would still point at slot s and show the new glyph.
    if (previous & 0x8000) put16(index_entry(previous & 0x7FFF), 0);
    put16(owner_entry(s), uint16_t(0x8000 | n));
    put16(index_entry(n), uint16_t(0x8000 | s));
    hanja_next_slot = uint16_t((s + 1) % hanja_cache_slots);
    copy_bytes(glyph_buffer, slot_glyph(s), 32);
}

void draw_hanja_glyph(uint16_t x, uint16_t y, uint8_t high, uint8_t low, int mode)
{
    load_hanja_glyph(high, low);
    store_glyph16(x, y, mode);
}

}  // namespace shared
