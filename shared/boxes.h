// Framed boxes with a drop shadow that keep what they cover, frames, item
// lists and the inverted highlight bar.
#pragma once

#include <cstdint>

namespace shared {

// Bytes of an item label's slot in a list, its terminator included.
constexpr int item_slot = 15;

// Item labels laid out in item_slot-byte slots, as draw_items takes them.
template <int N> struct Slots {
    char text[N * item_slot];
};

// Lays the labels out at compile time; a label keeps at most item_slot - 1 bytes.
template <int N> constexpr Slots<N> slots(const char* const (&labels)[N])
{
    Slots<N> s{};
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < item_slot - 1 && labels[i][j]; ++j) s.text[i * item_slot + j] = labels[i][j];
    return s;
}

// Reports a box that could not be had for lack of memory (the word processor
// points it at its error box; left null, nothing is shown).
extern void (*box_memory_error)();

// Grid units: columns of 8 dots, rows of 4 lines. Saves the box and its shadow
// margin (width + 2 columns, height + 3 rows), draws shadow, background and
// frame. Returns the saved rectangle, or nullptr (reported) when memory is short.
uint8_t* open_box(uint16_t col, uint16_t row, uint16_t width, uint16_t height);
// The same without the report, for the box that shows the report itself.
uint8_t* open_box_silent(uint16_t col, uint16_t row, uint16_t width, uint16_t height);
// Puts back what the box covered and frees the rectangle.
void close_box(uint16_t col, uint16_t row, uint8_t* saved);
// The lowest row at which a box of `height` rows shows its frame and shadow on
// the lines of the adapter.
uint16_t lowest_box_row(uint16_t height);

// A one-dot rectangle in ink, corners included (dots and lines).
void draw_frame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// Draws item i, a text in its item_slot-byte slot, at (x, y + offsets[i]); without
// offsets the items are 16 lines apart.
void draw_items(uint16_t x, uint16_t y, int count, const char* items, const uint8_t* offsets);
// Inverts dots x to x + width - 1 on the 16 lines from y.
void invert_bar(uint16_t x, uint16_t y, uint16_t width);

}  // namespace shared
