// Frame-buffer addressing, glyph stores, rectangles, lines and cell patterns.
#include <gtest/gtest.h>

#include <vector>

#include "adapter.h"
#include "bios/push_key.h"
#include "byte_buffers.h"
#include "dospc.h"
#include "raster.h"
#include "screen_fixture.h"

namespace {

using screen_test::BootedScreen;

class RasterTest : public BootedScreen {};

TEST_F(RasterTest, DotsLandAtTheLayoutsAddresses)
{
    // clang-format off
    struct { int adapter, x, y; uint16_t segment, offset; uint8_t bit; } cases[] = {
        {2, 0, 0, 0xA000, 0, 0x80},        {2, 639, 479, 0xA000, 80 * 479 + 79, 0x01},
        {3, 9, 351, 0xA000, 80 * 351 + 1, 0x40},
        {5, 0, 1, 0xB800, 0x2000, 0x80},   {5, 7, 3, 0xB800, 0x6000, 0x01},
        {1, 8, 4, 0xB800, 81, 0x80},       {11, 639, 399, 0xB800, 0x6000 + 80 * 99 + 79, 0x01},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adapter << " " << c.x << "," << c.y);
        enter(c.adapter);
        shared::put_dot(uint16_t(c.x), uint16_t(c.y), 1);
        EXPECT_EQ(*dos::far_ptr(c.segment, c.offset), c.bit);
        // Counting the whole screen catches a stray write that the check of one byte would miss.
        EXPECT_EQ(lit_dots(), 1);
        shared::put_dot(uint16_t(c.x), uint16_t(c.y), 0);
        EXPECT_EQ(lit_dots(), 0);
    }
}

TEST_F(RasterTest, GlyphStoresStepAcrossBanksAndHalves)
{
    uint8_t glyph[32];
    // The bytes are distinct and not zero, so a skipped, repeated or misplaced row shows.
    for (int i = 0; i < 32; ++i) glyph[i] = uint8_t(i + 1);
    for (int adapter : {2, 1}) {
        SCOPED_TRACE(adapter);
        enter(adapter);
        // y = 2 starts in bank 2, so rows pass bank 3 -> bank 0 several times.
        shared::put_glyph16(10, 2, glyph);
        shared::put_glyph8(20, 3, glyph);
        // The last argument 1 picks the right half, the odd bytes of the 16-dot glyph.
        shared::put_glyph16_half(30, 5, glyph, 1);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(at(10, 2 + i), i * 2 + 1);
            EXPECT_EQ(at(11, 2 + i), i * 2 + 2);
            EXPECT_EQ(at(20, 3 + i), i + 1);
            EXPECT_EQ(at(30, 5 + i), i * 2 + 2);
        }
        // The line after the sixteenth row must stay empty.
        EXPECT_EQ(at(10, 18), 0);
        EXPECT_EQ(at(20, 19), 0);
    }
}

// A line has one dot for each step along its longer axis, plus one: from 10,300 to 13,100 that is
// 200 + 1. Some cases run up or to the left, so the order of the ends must not matter to the
// count.
TEST_F(RasterTest, LinesIncludeBothEndsAndUseTheInk)
{
    // clang-format off
    struct { int x0, y0, x1, y1, dots; } cases[] = {
        {100, 50, 100, 50, 1},  {0, 7, 639, 7, 640},  {5, 0, 5, 399, 400},
        {320, 191, 0, 0, 321},  {320, 191, 639, 374, 320}, {10, 300, 13, 100, 201},
    };
    // clang-format on
    for (uint8_t mask : {uint8_t(0x00), uint8_t(0xFF)}) {
        for (auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
            enter(5, mask);
            shared::draw_line(uint16_t(c.x0), uint16_t(c.y0), uint16_t(c.x1), uint16_t(c.y1));
            // On a white background ink is dark, so the line's dots are those missing from the
            // full 640 * 400.
            int on = mask ? 640 * 400 - lit_dots() : lit_dots();
            EXPECT_EQ(on, c.dots);
            auto ink = [&](int x, int y) { return ((at(x / 8, y) >> (7 - x % 8)) & 1) != (mask ? 1 : 0); };
            EXPECT_TRUE(ink(c.x0, c.y0));
            EXPECT_TRUE(ink(c.x1, c.y1));
        }
    }
    enter(2);
    shared::draw_line(0, 7, 639, 7);
    for (int x = 0; x < 80; ++x) EXPECT_EQ(at(x, 7), 0xFF);
}

TEST_F(RasterTest, LineStepsOnTheDiagonalAndNearIt)
{
    enter(1);
    shared::draw_line(0, 0, 15, 15);
    // On an exact diagonal each line holds one dot, so the whole byte is compared.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(at(i / 8, i), 0x80 >> (i % 8)) << i;
    enter(1);
    // A shallow line rises by one line half way along.
    shared::draw_line(0, 10, 7, 11);
    EXPECT_EQ(at(0, 10), 0xF0);
    EXPECT_EQ(at(0, 11), 0x0F);
}

// Every line of text row r holds the byte r + 1 in every column.
static void mark_rows(int rows)
{
    // fill_area counts vertically in units of four lines, so a text row is four units. The values
    // start at 1 to differ from an empty screen.
    for (int r = 0; r < rows; ++r) shared::fill_area(0, uint16_t(4 * r), 80, 4, uint8_t(r + 1));
}

TEST_F(RasterTest, ScrollsMoveWholeRowsOfTheWindow)
{
    for (int adapter : {2, 3, 5}) {
        SCOPED_TRACE(adapter);
        enter(adapter);
        int n = shared::text_rows;
        mark_rows(n + 3);
        // The block starts at unit 4, which is row 1, and moves up onto row 0; row r then holds
        // the mark of row r + 1, which is r + 2.
        shared::scroll_up_row(0, 4, 80, uint16_t((n + 1) * 4));
        for (int r = 0; r <= n; ++r)
            for (int line : {0, 7, 15}) ASSERT_EQ(at(r % 80, 16 * r + line), r + 2) << r;
        EXPECT_EQ(at(0, 16 * (n + 1)), n + 2);  // the last row keeps its picture
        EXPECT_EQ(at(0, 16 * (n + 2)), n + 3);  // the status line is untouched

        // The marks are drawn again because the first scroll shifted them.
        mark_rows(n + 3);
        // Rows 0 to N down by one: the block ends at the last line of row N.
        shared::scroll_down_row(3, uint16_t(4 * n), 70, uint16_t((n + 1) * 4));
        // Nothing moves into row 0, so it keeps its own picture.
        EXPECT_EQ(at(3, 0), 1);
        for (int r = 1; r <= n + 1; ++r) {
            // Row r now holds the mark of the row above it. Columns 3 and 72 are the first and
            // last of the 70 moved.
            ASSERT_EQ(at(3, 16 * r + 5), r) << r;
            ASSERT_EQ(at(72, 16 * r + 15), r) << r;
        }
        EXPECT_EQ(at(2, 16 * 1), 2);  // columns outside the window stay
        EXPECT_EQ(at(73, 16 * 1), 2);
    }
}

TEST_F(RasterTest, SavedRectangleKeepsLinesTopDownAndRestores)
{
    for (int adapter : {1, 2}) {
        SCOPED_TRACE(adapter);
        enter(adapter);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 80; ++x)
                shared::frame_buffer()[shared::line_offset(uint16_t(y)) + x] = uint8_t(y * 7 + x);
        std::vector<uint8_t> before = screen_lines();
        // Four bytes of header, then 7 columns by 5 units of four lines.
        std::vector<uint8_t> saved(4 + 7 * 5 * 4);
        shared::save_area(3, 9, 7, 5, saved.data());
        EXPECT_EQ(saved[0] | saved[1] << 8, 7);
        EXPECT_EQ(saved[2] | saved[3] << 8, 5);
        for (int k = 0; k < 20; ++k)
            for (int x = 0; x < 7; ++x) ASSERT_EQ(saved[4 + 7 * k + x], at(3 + x, 36 + k)) << k;
        shared::fill_area(3, 9, 7, 5, 0xAA);
        for (int k = 0; k < 20; ++k) EXPECT_EQ(at(3, 36 + k), 0xAA);
        EXPECT_EQ(at(10, 36), before[36 * 80 + 10]);  // one past the width
        EXPECT_EQ(at(3, 56), before[56 * 80 + 3]);    // one past the height
        // No size is passed: the restore has to take it from the header.
        shared::restore_area(3, 9, saved.data());
        EXPECT_EQ(screen_lines(), before);
    }
}

// On black, dimming ANDs and shading ORs with 0x55 on even and 0xAA on odd lines; on white the
// operations and the two patterns change places. The last two cases show that shading leaves full
// ink alone and dimming leaves bare background alone.
TEST_F(RasterTest, CellPatternsForBothBackgrounds)
{
    // Starting from all-ink and all-background cells, what even and odd lines become.
    // clang-format off
    struct { void (*op)(uint16_t, uint16_t, uint16_t); uint8_t mask, start, even, odd; } cases[] = {
        {shared::invert_cells, 0x00, 0x00, 0xFF, 0xFF}, {shared::invert_cells, 0xFF, 0x0F, 0xF0, 0xF0},
        {shared::dim_cells, 0x00, 0xFF, 0x55, 0xAA},    {shared::dim_cells, 0xFF, 0x00, 0xAA, 0x55},
        {shared::shade_cells, 0x00, 0x00, 0x55, 0xAA},  {shared::shade_cells, 0xFF, 0xFF, 0xAA, 0x55},
        {shared::shade_cells, 0x00, 0xFF, 0xFF, 0xFF},  {shared::dim_cells, 0x00, 0x00, 0x00, 0x00},
    };
    // clang-format on
    for (auto& c : cases) {
        enter(1, c.mask);
        shared::fill_area(0, 0, 80, 100, c.start);
        c.op(17, 6, 3);  // dot 17 is in column 2; line 6 is even
        for (int col = 2; col < 5; ++col)
            for (int i = 0; i < 16; ++i) ASSERT_EQ(at(col, 6 + i), i % 2 ? c.odd : c.even) << col << " " << i;
        // The neighbours left, right, above and below the three cells must keep the starting byte.
        EXPECT_EQ(at(1, 6), c.start);
        EXPECT_EQ(at(5, 6), c.start);
        EXPECT_EQ(at(2, 5), c.start);
        EXPECT_EQ(at(2, 22), c.start);
    }
}

TEST(ByteBuffers, WideningShiftingAndMerging)
{
    uint8_t wide[6] = {0xA5, 0x0F, 0x80};
    // Each bit becomes two, so 0xA5 turns into 0xCC 0x33. In place, writing the pair for byte 0
    // before byte 1 is read would destroy byte 1, so the widening must not simply run forwards.
    shared::double_bits(wide, wide, 3);  // in place
    EXPECT_EQ(std::vector<uint8_t>(wide, wide + 6), (std::vector<uint8_t>{0xCC, 0x33, 0x00, 0xFF, 0xC0, 0x00}));

    // clang-format off
    struct { uint8_t src[3], dst[3], up[3], down[3]; } groups[] = {
        {{0x80, 0x00, 0x01}, {0, 0, 0}, {0x00, 0x00, 0x02}, {0x40, 0x00, 0x00}},
        {{0x01, 0x80, 0xFF}, {0, 0, 0}, {0x03, 0x01, 0xFE}, {0x00, 0xC0, 0x7F}},
        {{0x00, 0x00, 0x01}, {0x10, 0, 0}, {0x10, 0x00, 0x02}, {0x10, 0x00, 0x00}},
    };
    // clang-format on
    for (auto& g : groups) {
        uint8_t up[6], down[6];
        // The first group starts with the case's target bytes, to show that results are ORed in;
        // the second starts at zero.
        for (int i = 0; i < 3; ++i) up[i] = down[i] = g.dst[i], up[i + 3] = down[i + 3] = 0;
        uint8_t src[6] = {g.src[0], g.src[1], g.src[2], 0, 0, 1};
        // Three bytes form one 24-bit number, high byte first: 0x0180FF becomes 0x0301FE shifted
        // up and 0x00C07F shifted down. A bit pushed out at either end is lost.
        shared::or_shift_up24(up, src, 2);
        shared::or_shift_down24(down, src, 2);
        EXPECT_EQ(std::vector<uint8_t>(up, up + 3), std::vector<uint8_t>(g.up, g.up + 3));
        EXPECT_EQ(std::vector<uint8_t>(down, down + 3), std::vector<uint8_t>(g.down, g.down + 3));
        EXPECT_EQ(up[5], 2);  // groups are independent: no bit crosses into the next
        // The first source group ends in a set bit in all cases; shifted down, it would appear
        // here if groups were joined.
        EXPECT_EQ(down[3], 0);
    }

    uint8_t a[4] = {0x0F, 0xF0, 0x55, 0x00}, b[4] = {0x01, 0x11, 0xFF, 0x80};
    shared::or_bytes(a, b, 4);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 4), (std::vector<uint8_t>{0x0F, 0xF1, 0xFF, 0x80}));
    // The count is 3, so the fourth byte keeps 0x80 from the OR before.
    shared::and_bytes(a, b, 3);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 4), (std::vector<uint8_t>{0x01, 0x11, 0xFF, 0x80}));
    shared::copy_inverted(a, a, 2);
    EXPECT_EQ(a[0], 0xFE);
    // Only two bytes were inverted; this third one still has its value from the AND.
    EXPECT_EQ(a[2], 0xFF);
    shared::or_fill(a, 0x01, 4);
    shared::fill_bytes(b, 0x3C, 2);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 4), (std::vector<uint8_t>{0xFF, 0xEF, 0xFF, 0x81}));
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0x3C, 0x3C, 0xFF, 0x80}));
}

TEST_F(RasterTest, KeyWaitingLeavesTheKeyInTheBuffer)
{
    EXPECT_FALSE(shared::key_waiting());
    ASSERT_TRUE(pc::push_key(0x1E61));
    EXPECT_TRUE(shared::key_waiting());
    // Asked twice, because a test that consumed the key would answer false the second time and
    // leave nothing for the read below.
    EXPECT_TRUE(shared::key_waiting());
    EXPECT_EQ(dos::key_read(), 0x1E61);
}

}  // namespace
