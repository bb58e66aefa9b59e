/*
 * Opens boxes over the graphics screen and puts back what they covered. open_box_silent hands the
 * caller a saved rectangle, which close_box needs with the same col and row and then frees, so
 * overlapping boxes must be closed in the reverse order of opening.
 */
#include "boxes.h"

#include "adapter.h"
#include "draw_text.h"
#include "far_block.h"
#include "raster.h"

namespace shared {

void (*box_memory_error)() = nullptr;

uint16_t lowest_box_row(uint16_t height)
{
    // The shadow's last line is 4 x (row + height) + 7.
    return uint16_t((visible_lines() - 8) / 4 - height);
}

uint8_t* open_box_silent(uint16_t col, uint16_t row, uint16_t width, uint16_t height)
{
    uint16_t w = uint16_t(width + 2), h = uint16_t(height + 3);
    uint8_t* saved = far_alloc(uint32_t(w) * h * 4 + 4);
    if (!saved) return nullptr;
    save_area(col, row, w, h, saved);
    // The bottom shadow starts two rows above the lower edge of the box; the later fill covers
    // that part, so the shading must come first.
    shade_cells(uint16_t((col + 1) * 8), uint16_t((row + height - 2) * 4), uint16_t(width - 1));
    for (int i = 3; i <= height - 1; ++i) shade_cells(uint16_t((col + width) * 8), uint16_t((row + i - 1) * 4), 1);
    fill_area(col, row, width, height, invert_mask);
    draw_frame(uint16_t(col * 8), uint16_t(row * 4), uint16_t(col * 8 + width * 8 - 1),
               uint16_t(row * 4 + height * 4 - 1));
    return saved;
}

uint8_t* open_box(uint16_t col, uint16_t row, uint16_t width, uint16_t height)
{
    uint8_t* saved = open_box_silent(col, row, width, height);
    if (!saved && box_memory_error) box_memory_error();
    return saved;
}

void close_box(uint16_t col, uint16_t row, uint8_t* saved)
{
    if (!saved) return;
    restore_area(col, row, saved);
    far_free(saved);
}

void draw_frame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    draw_line(x1, y1, x2, y1);
    draw_line(x1, y2, x2, y2);
    draw_line(x1, y1, x1, y2);
    draw_line(x2, y1, x2, y2);
}

void draw_items(uint16_t x, uint16_t y, int count, const char* items, const uint8_t* offsets)
{
    for (int i = 0; i < count; ++i) draw_text(x, uint16_t(y + (offsets ? offsets[i] : 16 * i)), items + item_slot * i);
}

void invert_bar(uint16_t x, uint16_t y, uint16_t width)
{
    if (width == 0) return;
    uint8_t* fb = frame_buffer();
    // For x 10 and width 10 this is 19: byte 1 gets mask 0x3F and byte 2 gets 0xF0. A bar within
    // one byte gets both cuts. As the masks are XORed in, a second call with the same arguments
    // removes the bar.
    uint32_t last = uint32_t(x) + width - 1;
    for (uint32_t column = x / 8u; column <= last / 8; ++column) {
        uint8_t mask = 0xFF;
        if (column == x / 8u) mask &= uint8_t(0xFF >> (x & 7));
        if (column == last / 8) mask &= uint8_t(0xFF << (7 - (last & 7)));
        for (uint16_t i = 0; i < 16; ++i) fb[line_offset(uint16_t(y + i)) + column] ^= mask;
    }
}

}  // namespace shared
