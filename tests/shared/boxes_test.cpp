// Boxes with their shadow and saved rectangle, frames, items and the bar.
#include <gtest/gtest.h>

#include <vector>

#include "boxes.h"
#include "dospc.h"
#include "far_block.h"
#include "raster.h"
#include "screen_fixture.h"

namespace {

using screen_test::BootedScreen;

class BoxTest : public BootedScreen {
protected:
    // The leftmost dot of a byte is its high bit, so dot 80 is bit 7 of column 10 and dot 175 is
    // bit 0 of column 21.
    int dot(int x, int y) const { return at(x / 8, y) >> (7 - x % 8) & 1; }
};

TEST_F(BoxTest, OpenDrawsFrameBackgroundAndShadowThenCloseRestores)
{
    for (int adapter : {1, 2}) {
        for (uint8_t mask : {uint8_t(0x00), uint8_t(0xFF)}) {
            SCOPED_TRACE(testing::Message() << "adapter " << adapter << " mask " << int(mask));
            enter(adapter, mask);
            // Only every third column gets the stripes, so the shadow is checked both over 0x81
            // (column 21) and over bare background (column 22).
            for (int y = 60; y < 140; ++y)  // something under the box: dots of the other colour
                for (int x = 0; x < 80; x += 3) shared::frame_buffer()[shared::line_offset(uint16_t(y)) + x] = 0x81;
            std::vector<uint8_t> before = screen_lines();
            uint32_t free_before = dos::mem_largest_free();

            // Columns 10-21 (dots 80-175), rows 20-27 (lines 80-111).
            uint8_t* saved = shared::open_box(10, 20, 12, 8);
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved[0] | saved[1] << 8, 14);
            EXPECT_EQ(saved[2] | saved[3] << 8, 11);
            int ink = mask ? 0 : 1;
            for (int x = 80; x <= 175; ++x) ASSERT_TRUE(dot(x, 80) == ink && dot(x, 111) == ink) << x;
            for (int y = 80; y <= 111; ++y) ASSERT_TRUE(dot(80, y) == ink && dot(175, y) == ink) << y;
            for (int y = 81; y <= 110; ++y)
                for (int x = 81; x <= 174; ++x) ASSERT_EQ(dot(x, y), 1 - ink) << x << "," << y;
            // The shadow: light background -> AND 0xAA/0x55, dark -> OR 0x55/0xAA, by line parity.
            auto shaded = [&](int column, int y) {
                uint8_t under = before[y * 80 + column];
                uint8_t p = (y % 2) ? (mask ? 0x55 : 0xAA) : (mask ? 0xAA : 0x55);
                return uint8_t(mask ? under & p : under | p);
            };
            // The right strip is column 22 alone, from eight lines below the box's top edge to
            // eight lines below its bottom edge.
            for (int y = 88; y <= 119; ++y) ASSERT_EQ(at(22, y), shaded(22, y)) << y;
            for (int column = 11; column <= 21; ++column)
                for (int y = 112; y <= 119; ++y) ASSERT_EQ(at(column, y), shaded(column, y)) << column << "," << y;
            // These bytes border the shadow above, below, left and right, and must keep what was
            // there.
            EXPECT_EQ(at(22, 87), before[87 * 80 + 22]);
            EXPECT_EQ(at(22, 120), before[120 * 80 + 22]);
            EXPECT_EQ(at(10, 112), before[112 * 80 + 10]);
            EXPECT_EQ(at(23, 100), before[100 * 80 + 23]);

            shared::close_box(10, 20, saved);
            EXPECT_EQ(screen_lines(), before);
            // An unchanged largest free block shows that closing also released the saved
            // rectangle.
            EXPECT_EQ(dos::mem_largest_free(), free_before);
        }
    }
}

TEST_F(BoxTest, NestedBoxesCloseInReverseOrder)
{
    enter(2);
    shared::fill_area(0, 0, 80, 120, 0x3C);
    std::vector<uint8_t> before = screen_lines();
    uint8_t* outer = shared::open_box(5, 5, 40, 30);
    std::vector<uint8_t> with_outer = screen_lines();
    uint8_t* inner = shared::open_box(20, 15, 30, 20);
    // The inner box overlaps the outer one, so its saved rectangle holds part of the outer
    // picture. Closing the outer box first would let the inner restore paint that part back.
    shared::close_box(20, 15, inner);
    EXPECT_EQ(screen_lines(), with_outer);
    shared::close_box(5, 5, outer);
    EXPECT_EQ(screen_lines(), before);
}

int reports = 0;
void count_report() { ++reports; }

TEST_F(BoxTest, NoMemoryGivesNoBoxAndOneReport)
{
    enter(2);
    // The 40 by 10 box needs 4 + 42 * 13 * 4 = 2188 bytes, by the margins seen above. A gap that
    // refuses 4096 bytes could still hold that, so the second loop uses up the small gaps too.
    std::vector<uint8_t*> hog;
    while (uint8_t* b = shared::far_alloc(4096)) hog.push_back(b);
    while (uint8_t* b = shared::far_alloc(16)) hog.push_back(b);
    std::vector<uint8_t> before = screen_lines();
    reports = 0;
    shared::box_memory_error = count_report;
    EXPECT_EQ(shared::open_box(20, 39, 40, 10), nullptr);
    EXPECT_EQ(reports, 1);
    // The silent variant fails in the same way but leaves the counter at 1.
    EXPECT_EQ(shared::open_box_silent(20, 39, 40, 10), nullptr);
    EXPECT_EQ(reports, 1);
    // With no handler set, a failed open must still return null instead of calling through the
    // pointer.
    shared::box_memory_error = nullptr;
    EXPECT_EQ(shared::open_box(20, 39, 40, 10), nullptr);
    EXPECT_EQ(screen_lines(), before);
    shared::close_box(20, 39, nullptr);
    for (uint8_t* b : hog) shared::far_free(b);
}

TEST_F(BoxTest, InvertBarUsesPartialMasksAndUndoesItself)
{
    // clang-format off
    struct { int x, width; std::vector<uint8_t> bytes; } cases[] = {
        {3, 10, {0x1F, 0xF8, 0x00}}, {8, 8, {0x00, 0xFF, 0x00}}, {9, 1, {0x00, 0x40, 0x00}},
        {5, 22, {0x07, 0xFF, 0xFF, 0xE0, 0x00}}, {162, 159, {}},
    };
    // clang-format on
    for (auto& c : cases) {
        enter(1);
        std::vector<uint8_t> before = screen_lines();
        shared::invert_bar(uint16_t(c.x), 178, uint16_t(c.width));
        // The expected bytes start at column 0. A bar at dot 3 of width 10 covers dots 3-12: five
        // dots of column 0 (0x1F) and five of column 1 (0xF8). The widest case lists no bytes and
        // relies on the dot count, 159 * 16 = 2544.
        for (size_t i = 0; i < c.bytes.size(); ++i)
            for (int y : {178, 193}) EXPECT_EQ(at(int(i), y), c.bytes[i]) << c.x << " " << i;
        EXPECT_EQ(at(0, 177), 0);
        EXPECT_EQ(at(c.x / 8, 194), 0);
        int dots = lit_dots();
        EXPECT_EQ(dots, c.width * 16);
        shared::invert_bar(uint16_t(c.x), 178, uint16_t(c.width));
        EXPECT_EQ(screen_lines(), before);
    }
}

TEST_F(BoxTest, ItemsSitAtTheirOffsets)
{
    screen_test::load_synthetic_fonts();
    enter(2);
    // Items are zero-filled slots of 15 bytes: AB at 0, C at 15, D at 30. The offsets are in lines
    // and are added to the starting line, which puts C at 18 + 24 = 42.
    const char items[] = "AB\0\0\0\0\0\0\0\0\0\0\0\0\0C\0\0\0\0\0\0\0\0\0\0\0\0\0\0D";
    const uint8_t offsets[3] = {0, 24, 40};
    shared::draw_items(16, 18, 3, items, offsets);
    EXPECT_EQ(at(2, 18), 'A');
    EXPECT_EQ(at(3, 18), 'B');
    EXPECT_EQ(at(2, 42), 'C');
    EXPECT_EQ(at(2, 58), 'D');
    EXPECT_EQ(at(3, 42), 0);
    // Without an offset table the items follow each other at 16 lines, here 74 and 90.
    shared::draw_items(240, 74, 2, items, nullptr);
    EXPECT_EQ(at(30, 74), 'A');
    EXPECT_EQ(at(30, 90), 'C');
}

}  // namespace
