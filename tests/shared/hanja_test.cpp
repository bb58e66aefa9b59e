// Hanja glyphs through the cache, the file window and the placeholder.
#include <gtest/gtest.h>

#include "dospc.h"
#include "far_block.h"
#include "hanja_glyphs.h"
#include "johab_glyphs.h"
#include "screen_fixture.h"

namespace {

using screen_test::BootedScreen;

// The code of Hanja number n (the inverse of the numbering).
void hanja_code(int n, uint8_t* high, uint8_t* low)
{
    // Each high byte covers 188 numbers: 78 with low bytes 0x31-0x7E, then 110 with 0x91-0xFE.
    // Number 300 leaves 112, so its code is 0xE1 0xB3.
    int r = n % 188;
    *high = uint8_t(0xE0 + n / 188);
    *low = uint8_t(r <= 77 ? r + 0x31 : r - 78 + 0x91);
}

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The cache begins with one word per Hanja number: 0 when it is not cached, otherwise 0x8000 plus
// its slot. The high bit tells slot 0 from no slot.
uint16_t index_of(int n) { return get16(shared::hanja_cache + 2 * n); }
// The reverse table: one word per slot, 0x8000 plus the number of the Hanja held there.
uint16_t owner_of(int s) { return get16(shared::hanja_cache + shared::hanja_owners_offset + 2 * s); }

class HanjaTest : public BootedScreen {
protected:
    void SetUp() override
    {
        BootedScreen::SetUp();
        screen_test::load_synthetic_fonts();
        // The placeholder is symbol 127 ORed with symbol 7.
        std::fill(shared::symbol_font_area + 127 * 32, shared::symbol_font_area + 128 * 32, 0xF0);
        // The made-up symbols 127 and 7 would OR to plain 127 and hide the second one. With these
        // values both show in 0xF3, which no glyph of the made-up font contains as a first byte:
        // those reach at most 0xB3.
        std::fill(shared::symbol_font_area + 7 * 32, shared::symbol_font_area + 8 * 32, 0x03);
        shared::hanja_cache = shared::far_alloc(shared::hanja_cache_size);
        shared::reset_hanja_cache();
        shared::hanja_font_handle = screen_test::open_hanja_font(screen_test::synthetic_hanja_dir());
        ASSERT_NE(shared::hanja_font_handle, -1);
    }
    // The glyph buffer holds Hanja n of the made-up font.
    bool holds(int n) const
    {
        // Each row of a made-up glyph spells its number, high part first: number 2000 is 0xA7,
        // 0xD0.
        for (int i = 0; i < 32; i += 2)
            if (shared::glyph_buffer[i] != (0xA0 | n >> 8) || shared::glyph_buffer[i + 1] != (n & 0xFF)) return false;
        return true;
    }
    bool holds_placeholder() const
    {
        for (uint8_t b : shared::glyph_buffer)
            if (b != 0xF3) return false;
        return true;
    }
    void load(int n)
    {
        uint8_t high, low;
        hanja_code(n, &high, &low);
        shared::load_hanja_glyph(high, low);
    }
};

// The numbering itself has no upper limit at the end of the font: 0xFA 0x31 gives 4888, and it is
// the glyph loader that answers it with the placeholder. Only a low byte outside the ranges gives
// -1.
TEST(HanjaNumbers, CountInCodeOrder)
{
    // clang-format off
    struct { uint8_t high, low; int n; } cases[] = {
        {0xE0, 0x31, 0}, {0xE0, 0x7E, 77}, {0xE0, 0x91, 78}, {0xE0, 0xFE, 187},
        {0xE1, 0x31, 188}, {0xF9, 0xFE, 4887}, {0xFA, 0x31, 4888}, {0xE0, 0x30, -1},
    };
    // clang-format on
    for (auto& c : cases) EXPECT_EQ(shared::hanja_number(c.high, c.low), c.n) << std::hex << int(c.high) << int(c.low);
}

TEST_F(HanjaTest, GlyphsComeFromTheFileThroughAnAlignedWindow)
{
    for (int n : {0, 40, 4887, 31, 77, 78, 2000}) {
        load(n);
        EXPECT_TRUE(holds(n)) << n;
        // The window starts at a multiple of 16, so 40 gives 32 and 4887 gives 4880.
        EXPECT_EQ(shared::hanja_window_base, n / 16 * 16) << n;
    }
    // Neighbours within the window are taken from it, without reading the file.
    load(2010);
    // With the file closed, a glyph can come only from the window or the cache.
    dos::file_close(shared::hanja_font_handle);
    load(2031);
    // 2031 lies 31 glyphs past the base 2000 and had not been loaded before, so the window had to
    // supply it.
    EXPECT_TRUE(holds(2031));
    load(1999);  // outside the window: the closed file cannot give it
    EXPECT_TRUE(holds_placeholder());
    // A failed load must not be entered in the cache, or the placeholder would stand for that
    // Hanja from then on.
    EXPECT_EQ(index_of(1999), 0);
    // Cached glyphs need neither.
    load(40);
    EXPECT_TRUE(holds(40));
}

TEST_F(HanjaTest, TheThousandAndFirstGlyphReusesTheOldestSlot)
{
    // A thousand different numbers fill the slots in order, number 4 * s in slot s, and bring the
    // next slot back to 0.
    for (int n = 0; n < 1000; ++n) load(n * 4);
    EXPECT_EQ(shared::hanja_next_slot, 0);
    EXPECT_EQ(index_of(0), 0x8000);
    EXPECT_EQ(index_of(4), 0x8001);
    // 4001 is no multiple of 4, so it cannot be cached yet and has to take slot 0.
    load(4001);
    EXPECT_TRUE(holds(4001));
    // The evicted number's entry must be cleared, or asking for 0 would show the glyph of 4001.
    EXPECT_EQ(index_of(0), 0);
    EXPECT_EQ(index_of(4001), 0x8000);
    EXPECT_EQ(owner_of(0), 0x8000 | 4001);
    EXPECT_EQ(shared::hanja_next_slot, 1);
    // Asking for the evicted one again brings it back into the next slot.
    load(0);
    EXPECT_TRUE(holds(0));
    EXPECT_EQ(index_of(0), 0x8001);
    EXPECT_EQ(index_of(4), 0);
    load(4);
    EXPECT_TRUE(holds(4));
}

TEST_F(HanjaTest, PlaceholderWithoutFontCacheOrValidNumber)
{
    shared::load_hanja_glyph(0xFA, 0x31);
    EXPECT_TRUE(holds_placeholder());
    shared::load_hanja_glyph(0xE0, 0x21);
    EXPECT_TRUE(holds_placeholder());

    // The handle is put back afterwards, so that the next check fails for want of the cache alone.
    int handle = shared::hanja_font_handle;
    shared::hanja_font_handle = -1;
    load(5);
    EXPECT_TRUE(holds_placeholder());
    shared::hanja_font_handle = handle;

    uint8_t* cache = shared::hanja_cache;
    shared::hanja_cache = nullptr;
    load(5);
    EXPECT_TRUE(holds_placeholder());
    shared::hanja_cache = cache;
    // The failed attempts must leave nothing behind that spoils a normal load of the same number.
    load(5);
    EXPECT_TRUE(holds(5));
}

TEST_F(HanjaTest, ShortFontFileGivesPlaceholdersPastItsEnd)
{
    dos::file_close(shared::hanja_font_handle);
    shared::hanja_font_handle = screen_test::open_hanja_font(screen_test::synthetic_hanja_dir(100));
    // The window for 99 starts at 96 and runs past the end of the 100 glyphs, so a partial read
    // must still yield those it did get.
    load(99);
    EXPECT_TRUE(holds(99));
    // 100 belongs to the same window but was never in the file.
    load(100);
    EXPECT_TRUE(holds_placeholder());
    EXPECT_EQ(index_of(100), 0);
    load(3000);
    EXPECT_TRUE(holds_placeholder());
}

TEST_F(HanjaTest, DrawnInvertedOnAWhiteBackground)
{
    enter(1, 0xFF);
    uint8_t high, low;
    hanja_code(300, &high, &low);
    shared::draw_hanja_glyph(16, 32, high, low, 2);
    // 300 is 0x12C, so the left byte 0xA1 shows as 0x5E and the right byte 0x2C as 0xD3.
    EXPECT_EQ(at(2, 32), uint8_t(~(0xA0 | 300 >> 8)));
    EXPECT_EQ(at(3, 47), uint8_t(~(300 & 0xFF)));
    // The cached copy stays uninverted.
    load(300);
    // Drawing inverts only on the way to the screen. An inverted copy in the cache would come out
    // wrong at the next use.
    EXPECT_TRUE(holds(300));
}

}  // namespace
