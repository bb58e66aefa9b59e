// The adapter dialog as it stands on the text screen when a choice is made: grey
// screen, the frame, the reversed title and the one bar on the chosen item.
#include <gtest/gtest.h>

#include <string>

#include "adapter.h"
#include "adapter_dialog.h"
#include "bios/boot.h"
#include "bios/push_key.h"
#include "dospc.h"

namespace {

struct Cell {
    uint8_t c, attribute;
};

Cell cell_at(int row, int column)
{
    const uint8_t* cell = shared::text_screen_memory() + (row * 80 + column) * 2;
    return {cell[0], cell[1]};
}

TEST(AdapterDialog, DrawsTheFrameTitleAndOneBarOnTheChoice)
{
    pc::BootOptions options;
    options.headless = false;
    ASSERT_NE(pc::boot_in_process(options), nullptr);
    // Down three times (item 4), ESC back to item 1, Up wraps to item 11, Enter.
    for (uint16_t key : {0x5000, 0x5000, 0x5000, 0x011B, 0x4800, 0x1C0D}) ASSERT_TRUE(pc::push_key(key));
    EXPECT_EQ(tepu::choose_adapter(), 11);

    // 0-based rows and columns: frame 28-48 by 6-18, title on row 5, items on rows 7-17.
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const Cell cell = cell_at(row, column);
            const bool in_frame = row >= 6 && row <= 18 && column >= 28 && column <= 48;
            const bool in_title = row == 5 && column >= 28 && column <= 49;
            if (in_title) {
                const char title[] = " Select Graphic Card  ";
                EXPECT_EQ(cell.c, uint8_t(title[column - 28]));
                EXPECT_EQ(cell.attribute, column < 49 ? 0x70 : 0x07);  // 22 cells reversed
            } else if (!in_frame) {
                EXPECT_EQ(cell.c, ' ');
                EXPECT_EQ(cell.attribute, 0x70);
            } else if (row == 6 || row == 18 || column == 28 || column == 48) {
                const bool corner = (row == 6 || row == 18) && (column == 28 || column == 48);
                const uint8_t expected = corner
                                             ? (row == 6 ? (column == 28 ? 0xD6 : 0xB7) : (column == 28 ? 0xD3 : 0xBD))
                                         : (row == 6 || row == 18) ? 0xC4
                                                                   : 0xBA;
                EXPECT_EQ(cell.c, expected);
                EXPECT_EQ(cell.attribute, 0x07);
            } else {
                const int item = row - 7;
                EXPECT_EQ(cell.c, uint8_t(tepu::adapter_texts[item][column - 29]));
                EXPECT_EQ(cell.attribute, item == 10 ? 0x70 : 0x07);  // the bar: 19 cells
            }
        }
    }
    uint8_t start = 0, end = 0;
    dos::video_get_cursor_shape(&start, &end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
}

}  // namespace
