/*
 * Reads and writes the one-bit-per-dot frame buffer: glyphs, patterns, rectangles, scrolling, dots
 * and lines. Drawing goes through line_offset, which hides whether the lines are linear, in four
 * banks, or in four banks shown in another order. Glyph and pattern routines take x in bytes and y
 * in lines; the rectangle and scroll routines count y and height in units of four lines; the cell
 * routines and put_dot take x in dots. Nothing is clipped, so callers must keep coordinates on the
 * screen.
 */
#include "raster.h"

#include <cstring>

#include "adapter.h"
#include "dospc.h"

namespace shared {

// The code here tests only for 0xFF; any other value draws normally.
uint8_t invert_mask = 0x00;

uint8_t* frame_buffer() { return dos::far_ptr(linear_frame_buffer ? 0xA000 : 0xB800, 0); }

// The adapter that shows its banks in the order 0, 2, 1, 3 shows memory line
// m at line m with bits 01 and 10 exchanged; the same exchange finds the
// memory line of a screen line.
static inline uint16_t mighty_line(uint16_t y) { return (y & 3u) == 1 || (y & 3u) == 2 ? uint16_t(y ^ 3u) : y; }

uint32_t line_offset(uint16_t y)
{
    if (linear_frame_buffer) return 80u * y;
    if (adapter_type == mighty_adapter) y = mighty_line(y);
    return 0x2000u * (y & 3u) + 80u * (y >> 2);
}

// One line down: +80 when linear; banked, +0x2000, or back 0x5FB0 from bank 3.
static inline uint32_t next_line(uint32_t offset)
{
    if (linear_frame_buffer) return offset + 80;
    return offset >= 0x6000 ? offset - 0x5FB0 : offset + 0x2000;
}

// Linear: line after line 80 bytes apart; banked: the four banks 0x2000
// apart. The loops are unrolled per layout, with no branch per line.
template <int width> static inline void store_lines(uint16_t x, uint16_t y, const uint8_t* glyph, int stride, int first)
{
    uint8_t* fb = frame_buffer();
    uint32_t o = line_offset(y) + x;
    if (linear_frame_buffer) {
        for (int i = 0; i < 16; ++i) std::memcpy(fb + o + 80 * i, glyph + stride * i + first, width);
        return;
    }
    if (adapter_type == mighty_adapter) {
        // Its glyphs hold their rows reordered in groups of four: row i shows at line y + mighty_line(i),
        // wherever the glyph starts.
        for (int i = 0; i < 16; ++i)
            std::memcpy(fb + line_offset(uint16_t(y + mighty_line(uint16_t(i)))) + x, glyph + stride * i + first,
                        width);
        return;
    }
    for (int i = 0; i < 16; ++i, o = next_line(o)) std::memcpy(fb + o, glyph + stride * i + first, width);
}

void put_glyph8(uint16_t x, uint16_t y, const uint8_t* glyph) { store_lines<1>(x, y, glyph, 1, 0); }

void put_glyph16(uint16_t x, uint16_t y, const uint8_t* glyph) { store_lines<2>(x, y, glyph, 2, 0); }

void put_glyph16_half(uint16_t x, uint16_t y, const uint8_t* glyph, int half) { store_lines<1>(x, y, glyph, 2, half); }

enum class Combine { or_bits, and_bits, xor_bits };

// Applies the pattern to one byte column over 16 lines, the low byte on the even steps and the
// high byte on the odd ones. The parity counts from y, not from the top of the screen.
template <Combine op> static void column_pattern(uint16_t x, uint16_t y, uint16_t pattern)
{
    uint8_t* fb = frame_buffer();
    uint32_t o = line_offset(y) + x;
    const bool mighty = adapter_type == mighty_adapter;
    for (int i = 0; i < 16; ++i, o = mighty ? line_offset(uint16_t(y + i)) + x : next_line(o)) {
        uint8_t p = (i & 1) ? uint8_t(pattern >> 8) : uint8_t(pattern);
        if constexpr (op == Combine::or_bits) fb[o] |= p;
        if constexpr (op == Combine::and_bits) fb[o] &= p;
        if constexpr (op == Combine::xor_bits) fb[o] ^= p;
    }
}

void or_column_pattern(uint16_t x, uint16_t y, uint16_t p) { column_pattern<Combine::or_bits>(x, y, p); }
void and_column_pattern(uint16_t x, uint16_t y, uint16_t p) { column_pattern<Combine::and_bits>(x, y, p); }
void xor_column_pattern(uint16_t x, uint16_t y, uint16_t p) { column_pattern<Combine::xor_bits>(x, y, p); }

// Width is in bytes and height in units of four lines, so a height of 4 covers one 16-line text
// row.
void fill_area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t value)
{
    uint8_t* fb = frame_buffer();
    for (uint32_t line = 4u * y; line < 4u * (y + height); ++line)
        std::memset(fb + line_offset(uint16_t(line)) + x, value, width);
}

// The buffer must hold 4 + 4 * width * height bytes: the size as two little-endian words, then the
// lines from top to bottom. restore_area takes the size from there, so its caller passes only a
// position.
void save_area(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t* buffer)
{
    const uint8_t* fb = frame_buffer();
    buffer[0] = uint8_t(width), buffer[1] = uint8_t(width >> 8);
    buffer[2] = uint8_t(height), buffer[3] = uint8_t(height >> 8);
    uint8_t* out = buffer + 4;
    for (uint32_t line = 4u * y; line < 4u * (y + height); ++line, out += width)
        std::memcpy(out, fb + line_offset(uint16_t(line)) + x, width);
}

void restore_area(uint16_t x, uint16_t y, const uint8_t* buffer)
{
    uint8_t* fb = frame_buffer();
    uint16_t width = uint16_t(buffer[0] | buffer[1] << 8);
    uint16_t height = uint16_t(buffer[2] | buffer[3] << 8);
    const uint8_t* in = buffer + 4;
    for (uint32_t line = 4u * y; line < 4u * (y + height); ++line, in += width)
        std::memcpy(fb + line_offset(uint16_t(line)) + x, in, width);
}

// Moves the lines up by 16, working from the top so that a line is read before it is overwritten.
// y must be at least 4, or the target line number would wrap.
void scroll_up_row(uint16_t x, uint16_t y, uint16_t width, uint16_t count)
{
    uint8_t* fb = frame_buffer();
    for (uint32_t line = 4u * y; line < 4u * (y + count); ++line)
        std::memcpy(fb + line_offset(uint16_t(line - 16)) + x, fb + line_offset(uint16_t(line)) + x, width);
}

void scroll_down_row(uint16_t x, uint16_t y, uint16_t width, uint16_t count)
{
    uint8_t* fb = frame_buffer();
    uint32_t last = 4u * y + 15;
    for (uint32_t line = last; line + 4u * count > last; --line)
        std::memcpy(fb + line_offset(uint16_t(line + 16)) + x, fb + line_offset(uint16_t(line)) + x, width);
}

void put_dot(uint16_t x, uint16_t y, int on)
{
    uint8_t& b = frame_buffer()[line_offset(y) + x / 8];
    // The leftmost dot is the top bit: x = 10 is bit 0x20 of byte 1.
    uint8_t bit = uint8_t(0x80 >> (x & 7));
    if (on)
        b |= bit;
    else
        b &= uint8_t(~bit);
}

// Steps along the longer axis and lets e collect the shorter one, moving sideways when e reaches
// steps. From (0,0) to (4,2) it sets (0,0), (1,1), (2,1), (3,2) and (4,2), both ends included. In
// inverted mode the dots are cleared instead.
void draw_line(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1)
{
    int sx = x1 >= x0 ? 1 : -1, dx = x1 >= x0 ? x1 - x0 : x0 - x1;
    int sy = y1 >= y0 ? 1 : -1, dy = y1 >= y0 ? y1 - y0 : y0 - y1;
    int steps = dx > dy ? dx : dy;
    int e = steps / 2;
    int x = x0, y = y0;
    int ink = invert_mask != 0xFF;
    for (int i = 0; i <= steps; ++i) {
        put_dot(uint16_t(x), uint16_t(y), ink);
        if (dx >= dy) {
            e += dy;
            if (e >= steps) e -= steps, y += sy;
            x += sx;
        } else {
            y += sy;
            e += dx;
            if (e >= steps) e -= steps, x += sx;
        }
    }
}

int key_waiting()
{
    uint16_t word = 0;
    return dos::key_peek(&word);
}

// A second call with the same arguments restores the cells. n counts 8-dot cells, each 16 lines
// high.
void invert_cells(uint16_t x, uint16_t y, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) xor_column_pattern(uint16_t(x / 8 + i), y, 0xFFFF);
}

// Moves half the dots in a checkerboard to the background: cleared normally, set when inverted.
void dim_cells(uint16_t x, uint16_t y, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) {
        if (invert_mask == 0xFF)
            or_column_pattern(uint16_t(x / 8 + i), y, 0x55AA);
        else
            and_column_pattern(uint16_t(x / 8 + i), y, 0xAA55);
    }
}

// The counterpart of dim_cells: the same checkerboards, but moving dots to the ink colour, so
// blank cells turn grey.
void shade_cells(uint16_t x, uint16_t y, uint16_t n)
{
    for (uint16_t i = 0; i < n; ++i) {
        if (invert_mask == 0xFF)
            and_column_pattern(uint16_t(x / 8 + i), y, 0x55AA);
        else
            or_column_pattern(uint16_t(x / 8 + i), y, 0xAA55);
    }
}

}  // namespace shared
