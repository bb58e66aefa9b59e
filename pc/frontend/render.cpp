// Draws the screen the video state describes: text modes from an 8x16 font,
// the graphics layouts of every adapter from their frame buffers.
#include <algorithm>
#include <cstring>

#include "frontend/cp437_font.h"
#include "frontend/frontend.h"

namespace pc {

namespace {

constexpr uint32_t text_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t light_grey = 0xAAAAAA;
constexpr uint32_t black = 0x000000;

// An EGA palette register value (bits rgbRGB, the low three at 2/3 strength) as a colour.
uint32_t ega_colour(uint8_t value)
{
    uint32_t r = ((value >> 2) & 1) * 0xAA + ((value >> 5) & 1) * 0x55;
    uint32_t g = ((value >> 1) & 1) * 0xAA + ((value >> 4) & 1) * 0x55;
    uint32_t b = (value & 1) * 0xAA + ((value >> 3) & 1) * 0x55;
    return (r << 16) | (g << 8) | b;
}

// One 640-dot line from 80 bytes, most significant bit leftmost.
void draw_line(const uint8_t* bytes, uint32_t* out, uint32_t lit, uint32_t unlit)
{
    for (int i = 0; i < 80; ++i) {
        uint8_t b = bytes[i];
        for (int bit = 0; bit < 8; ++bit) out[bit] = (b & (0x80 >> bit)) ? lit : unlit;
        out += 8;
    }
}

void draw_linear(const Machine& m, Screen* s, int lines, uint32_t lit, uint32_t unlit)
{
    s->height = lines;
    const uint8_t* base = m.mem + 0xA0000;
    for (int y = 0; y < lines; ++y) draw_line(base + 80 * y, s->pixels + 640 * y, lit, unlit);
}

// 640x400 in four banks of 0x2000 bytes; bank_of_line[y % 4] is the bank shown.
void draw_banked(const uint8_t* base, Screen* s, const int bank_of_line[4], int lines)
{
    s->height = lines;
    for (int y = 0; y < lines; ++y)
        draw_line(base + 0x2000 * bank_of_line[y % 4] + 80 * (y / 4), s->pixels + 640 * y, white, black);
}

struct CellColours {
    uint32_t fg, bg;
    bool underline;
};

CellColours colour_cell(uint8_t attr)
{
    // Bit 7 is blink, which is shown steady: the background takes the low three bits.
    return {text_colours[attr & 0x0F], text_colours[(attr >> 4) & 0x07], false};
}

CellColours mono_cell(uint8_t attr)
{
    uint32_t fg = (attr & 0x08) ? white : light_grey;
    switch (attr & 0x77) {
    case 0x00: return {black, black, false};       // invisible
    case 0x70: return {black, light_grey, false};  // reverse
    case 0x77: return {light_grey, light_grey, false};
    case 0x01: return {fg, black, true};  // underline
    default: return {fg, black, false};
    }
}

bool cursor_in_screen(const VideoState& v)
{
    return !(v.cursor_start & 0x20) && v.cursor_row < 25 && v.cursor_col < 80;
}

bool hercules_graphics(const VideoState& v)
{
    // The mode-control port has graphics (0x02) and video on (0x08).
    return (v.herc_mode & 0x0A) == 0x0A;
}

void draw_text(const Machine& m, Screen* s, bool mono, bool cursor_on)
{
    s->height = 400;
    const uint8_t* cells = m.mem + (mono ? 0xB0000 : 0xB8000);
    const VideoState& v = m.video;
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            uint8_t ch = cells[(row * 80 + col) * 2];
            uint8_t attr = cells[(row * 80 + col) * 2 + 1];
            CellColours c = mono ? mono_cell(attr) : colour_cell(attr);
            const uint8_t* glyph = cp437_font[ch];
            uint32_t* out = s->pixels + 640 * 16 * row + 8 * col;
            for (int y = 0; y < 16; ++y, out += 640) {
                uint8_t bits = (c.underline && y == 14) ? 0xFF : glyph[y];
                for (int bit = 0; bit < 8; ++bit) out[bit] = (bits & (0x80 >> bit)) ? c.fg : c.bg;
            }
        }
    }
    if (!cursor_on || !cursor_in_screen(v)) return;
    // Cursor lines count in the adapter's own cell: 8 lines on colour, 14 on mono.
    int start = v.cursor_start & 0x1F, end = v.cursor_end & 0x1F;
    if (start > end) return;
    int top = mono ? start * 16 / 14 : start * 2;
    int bottom = mono ? (end + 1) * 16 / 14 - 1 : end * 2 + 1;
    if (bottom > 15) bottom = 15;
    uint8_t attr = cells[(v.cursor_row * 80 + v.cursor_col) * 2 + 1];
    uint32_t fg = mono ? mono_cell(attr).fg : colour_cell(attr).fg;
    if (mono && (attr & 0x77) == 0x70) fg = black;
    uint32_t* out = s->pixels + 640 * (16 * v.cursor_row + top) + 8 * v.cursor_col;
    for (int y = top; y <= bottom; ++y, out += 640)
        for (int x = 0; x < 8; ++x) out[x] = fg;
}

}  // namespace

void render_screen(const Machine& m, Screen* s, bool cursor_on)
{
    static constexpr int straight[4] = {0, 1, 2, 3};
    static constexpr int mighty[4] = {0, 2, 1, 3};
    const VideoState& v = m.video;
    s->width = 640;
    if (hercules_graphics(v)) {
        const uint8_t* page = m.mem + ((v.herc_mode & 0x80) ? 0xB8000 : 0xB0000);
        int lines = v.crtc[6] * ((v.crtc[9] & 0x1F) + 1);
        if (lines <= 0 || lines > 400) lines = 400;
        draw_banked(page, s, straight, lines);
        return;
    }
    switch (v.mode) {
    case 0x02:
    case 0x03: draw_text(m, s, false, cursor_on); return;
    case 0x07: draw_text(m, s, true, cursor_on); return;
    case 0x12: draw_linear(m, s, 480, white, ega_colour(v.palette[0])); return;
    case 0x10: draw_linear(m, s, 350, white, ega_colour(v.palette[0])); return;
    case 0x0F: draw_linear(m, s, 350, light_grey, black); return;
    case 0x06: draw_banked(m.mem + 0xB8000, s, mighty, 400); return;
    case 0x69:
    case 0x61:
    case 0x74:
    case 0x16:
    case 0x09: draw_banked(m.mem + 0xB8000, s, straight, 400); return;
    default:
        // A mode no adapter of this PC has: the monitor shows nothing.
        s->height = 400;
        std::memset(s->pixels, 0, sizeof(uint32_t) * 640 * 400);
        return;
    }
}

bool text_cursor_shown(const Machine& m)
{
    const VideoState& v = m.video;
    bool text = v.mode == 0x02 || v.mode == 0x03 || v.mode == 0x07;
    return text && !hercules_graphics(v) && cursor_in_screen(v);
}

void render_with_border(const Machine& m, Screen* s, bool cursor_on)
{
    render_screen(m, s, cursor_on);
    uint32_t border = ega_colour(m.video.overscan);
    if (border == black) return;
    // Each line moves to its place inside the frame, the last first: no line
    // is overwritten before it has moved.
    int inner_width = s->width, inner_height = s->height;
    int width = inner_width + 2 * border_dots, height = inner_height + 2 * border_dots;
    for (int y = inner_height - 1; y >= 0; --y) {
        uint32_t* line = s->pixels + width * (y + border_dots);
        std::memmove(line + border_dots, s->pixels + inner_width * y, sizeof(uint32_t) * size_t(inner_width));
        std::fill(line, line + border_dots, border);
        std::fill(line + border_dots + inner_width, line + width, border);
    }
    std::fill(s->pixels, s->pixels + width * border_dots, border);
    std::fill(s->pixels + width * (border_dots + inner_height), s->pixels + width * height, border);
    s->width = width;
    s->height = height;
}

}  // namespace pc
