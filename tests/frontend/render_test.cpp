// The screen the front ends show, drawn from known frame buffer contents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "frontend/cp437_font.h"
#include "frontend/frontend.h"

namespace {

using pc::Machine;
using pc::Screen;

struct FreeMachine {
    void operator()(Machine* m) const { std::free(m); }
};

class RenderTest : public testing::Test {
protected:
    std::unique_ptr<Machine, FreeMachine> machine{static_cast<Machine*>(std::calloc(1, sizeof(Machine)))};
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    Machine& m = *machine;

    uint32_t pixel(int x, int y) const { return screen->pixels[640 * y + x]; }

    // The 8 dots at (x, y) read back as a byte: 1 where the dot has colour `lit`.
    uint8_t byte_at(int x, int y, uint32_t lit) const
    {
        uint8_t b = 0;
        for (int i = 0; i < 8; ++i)
            if (pixel(x + i, y) == lit) b |= uint8_t(0x80 >> i);
        return b;
    }

    void put_cell(uint32_t segment_base, int row, int col, uint8_t ch, uint8_t attr)
    {
        m.mem[segment_base + (row * 80 + col) * 2] = ch;
        m.mem[segment_base + (row * 80 + col) * 2 + 1] = attr;
    }
};

TEST_F(RenderTest, TextCellsUseFontAndAttributeColours)
{
    struct Case {
        uint8_t mode;
        uint8_t attr;
        uint32_t fg, bg;
        bool underline;
    };
    // clang-format off
    const Case cases[] = {
        {3, 0x1E, 0xFFFF55, 0x0000AA, false},   // yellow on blue
        {3, 0x9E, 0xFFFF55, 0x0000AA, false},   // blink bit: shown steady
        {2, 0x07, 0xAAAAAA, 0x000000, false},
        {7, 0x07, 0xAAAAAA, 0x000000, false},   // mono normal
        {7, 0x0F, 0xFFFFFF, 0x000000, false},   // intense
        {7, 0x70, 0x000000, 0xAAAAAA, false},   // reverse
        {7, 0x01, 0xAAAAAA, 0x000000, true},    // underline
        {7, 0x00, 0x000000, 0x000000, false},   // invisible
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " attr " << int(c.attr));
        std::memset(m.mem + 0xB0000, 0, 0x10000);
        m.video.mode = c.mode;
        m.video.cursor_start = 0x20;
        put_cell(c.mode == 7 ? 0xB0000 : 0xB8000, 2, 5, 'A', c.attr);
        pc::render_screen(m, screen.get(), true);
        ASSERT_EQ(screen->width, 640);
        ASSERT_EQ(screen->height, 400);
        for (int y = 0; y < 16; ++y) {
            uint8_t bits = (c.underline && y == 14) ? 0xFF : pc::cp437_font['A'][y];
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(pixel(40 + x, 32 + y), (bits & (0x80 >> x)) ? c.fg : c.bg) << "dot " << x << "," << y;
        }
    }
}

TEST_F(RenderTest, TextScreenComesFromTheModesSegment)
{
    m.video.mode = 7;
    m.video.cursor_start = 0x20;
    put_cell(0xB8000, 0, 0, 0xDB, 0x0F);  // colour memory: not shown in mode 7
    put_cell(0xB0000, 0, 1, 0xDB, 0x0F);
    pc::render_screen(m, screen.get(), true);
    EXPECT_EQ(pixel(0, 5), 0x000000u);
    EXPECT_EQ(pixel(8, 5), 0xFFFFFFu);
    m.video.mode = 3;
    pc::render_screen(m, screen.get(), true);
    EXPECT_EQ(pixel(0, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(8, 5), 0x000000u);
}

TEST_F(RenderTest, CursorFollowsShapeAndHides)
{
    struct Case {
        uint8_t mode, start, end;
        bool cursor_on;
        int top, bottom;  // lit lines of the cell, -1 for none
    };
    // clang-format off
    const Case cases[] = {
        {3, 0x07, 0x08, true, 14, 15},    // the program's colour cursor
        {3, 0x06, 0x07, true, 12, 15},    // BIOS default
        {3, 0x00, 0x07, true, 0, 15},     // full block
        {7, 0x0B, 0x0C, true, 12, 13},    // mono cursor in a 14-line cell
        {3, 0x27, 0x08, true, -1, -1},    // start bit 5: hidden
        {3, 0x07, 0x08, false, -1, -1},   // blink phase off
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.start) << "-" << int(c.end));
        std::memset(m.mem + 0xB0000, 0, 0x10000);
        m.video.mode = c.mode;
        m.video.cursor_row = 3;
        m.video.cursor_col = 10;
        m.video.cursor_start = c.start;
        m.video.cursor_end = c.end;
        put_cell(c.mode == 7 ? 0xB0000 : 0xB8000, 3, 10, ' ', 0x07);
        pc::render_screen(m, screen.get(), c.cursor_on);
        for (int y = 0; y < 16; ++y) {
            bool lit = y >= c.top && y <= c.bottom;
            ASSERT_EQ(pixel(80 + 3, 48 + y), lit ? 0xAAAAAAu : 0u) << "line " << y;
        }
    }
}

// Each adapter's frame buffer: every line gets a byte naming its bank and row,
// and the drawn line y must show the one its adapter puts there.
TEST_F(RenderTest, FourBankLayoutsShowEveryLineInTheirOrder)
{
    struct Case {
        const char* what;
        uint8_t mode, herc_mode;
        uint32_t base;
        int order[4];
    };
    const Case cases[] = {
        {"PC24/AT&T", 0x69, 0, 0xB8000, {0, 1, 2, 3}},       {"Corona", 0x61, 0, 0xB8000, {0, 1, 2, 3}},
        {"Toshiba", 0x74, 0, 0xB8000, {0, 1, 2, 3}},         {"SPC", 0x16, 0, 0xB8000, {0, 1, 2, 3}},
        {"Televideo", 0x09, 0, 0xB8000, {0, 1, 2, 3}},       {"Mighty", 0x06, 0, 0xB8000, {0, 2, 1, 3}},
        {"Hercules page 1", 3, 0x9E, 0xB8000, {0, 1, 2, 3}}, {"Hercules page 0", 7, 0x0A, 0xB0000, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(m.mem + 0xB0000, 0, 0x10000);
        m.video.mode = c.mode;
        m.video.herc_mode = c.herc_mode;
        m.video.crtc[6] = 0x64;  // Hercules graphics: 100 rows of 4 lines
        m.video.crtc[9] = 0x03;
        for (int bank = 0; bank < 4; ++bank)
            for (int row = 0; row < 100; ++row) {
                m.mem[c.base + 0x2000 * bank + 80 * row] = uint8_t(bank << 6 | (row & 0x3F));
                m.mem[c.base + 0x2000 * bank + 80 * row + 79] = 0x01;
            }
        pc::render_screen(m, screen.get(), true);
        ASSERT_EQ(screen->height, 400);
        for (int y = 0; y < 400; ++y) {
            uint8_t expected = uint8_t(c.order[y % 4] << 6 | ((y / 4) & 0x3F));
            ASSERT_EQ(byte_at(0, y, 0xFFFFFF), expected) << "line " << y;
            ASSERT_EQ(pixel(639, y), 0xFFFFFFu) << "line " << y;
            ASSERT_EQ(pixel(638, y), 0x000000u) << "line " << y;
        }
    }
}

TEST_F(RenderTest, LinearLayoutsShowTheirLinesAndColours)
{
    struct Case {
        uint8_t mode, palette0;
        int lines;
        uint32_t lit, unlit;
    };
    // clang-format off
    const Case cases[] = {
        {0x12, 0, 480, 0xFFFFFF, 0x000000},
        {0x12, 1, 480, 0xFFFFFF, 0x0000AA},   // palette register 0 = blue
        {0x10, 0, 350, 0xFFFFFF, 0x000000},
        {0x10, 1, 350, 0xFFFFFF, 0x0000AA},
        {0x0F, 1, 350, 0xAAAAAA, 0x000000},   // monochrome: no palette colour
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " palette " << int(c.palette0));
        std::memset(m.mem + 0xA0000, 0, 0x10000);
        m.video.mode = c.mode;
        m.video.palette[0] = c.palette0;
        for (int y = 0; y < 480; ++y) m.mem[0xA0000 + 80 * y + (y % 80)] = uint8_t(y * 7 + 1);
        pc::render_screen(m, screen.get(), true);
        ASSERT_EQ(screen->height, c.lines);
        for (int y = 0; y < c.lines; ++y) {
            ASSERT_EQ(byte_at(8 * (y % 80), y, c.lit), uint8_t(y * 7 + 1)) << "line " << y;
            ASSERT_EQ(pixel(8 * ((y + 1) % 80), y), c.unlit) << "line " << y;
        }
    }
}

TEST_F(RenderTest, HerculesNeedsGraphicsAndVideoOn)
{
    m.video.mode = 3;
    m.video.cursor_start = 0x20;
    m.mem[0xB8000] = 0xFF;  // as text: character 0xFF (blank) with attribute 0
    m.video.crtc[6] = 0x64;
    m.video.crtc[9] = 0x03;
    m.video.herc_mode = 0x82;  // graphics but video off: the text screen stays
    pc::render_screen(m, screen.get(), true);
    EXPECT_EQ(pixel(0, 0), 0u);
    m.video.herc_mode = 0x8A;
    pc::render_screen(m, screen.get(), true);
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    // Leaving graphics: the text register values (mode control 0x28) bring the text screen back.
    static constexpr uint8_t text_crtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
    std::memcpy(m.video.crtc, text_crtc, sizeof text_crtc);
    m.video.herc_mode = 0x28;
    pc::render_screen(m, screen.get(), true);
    EXPECT_EQ(screen->height, 400);
    EXPECT_EQ(pixel(0, 0), 0u);
}

// The border: a frame of border_dots on every side in the overscan colour
// around the picture, the same for text and every graphics layout; a black
// border leaves the picture as it is.
TEST_F(RenderTest, TheBorderFramesThePictureInTheOverscanColour)
{
    struct Case {
        const char* what;
        uint8_t mode, herc_mode, overscan;
        uint32_t colour;
    };
    const Case cases[] = {
        {"colour text", 3, 0, 4, 0xAA0000},   {"mono text", 7, 0x28, 1, 0x0000AA}, {"VGA", 0x12, 0, 4, 0xAA0000},
        {"EGA", 0x10, 0, 0x3C, 0xFF5555},     {"Hercules", 7, 0x8A, 4, 0xAA0000},  {"Mighty", 0x06, 0, 2, 0x00AA00},
        {"VGA, black border", 0x12, 0, 0, 0},
    };
    auto bare = std::make_unique<Screen>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t a = 0xA0000; a < 0xC0000; ++a) m.mem[a] = uint8_t(a * 37 >> 3);
        m.video.mode = c.mode;
        m.video.herc_mode = c.herc_mode;
        m.video.crtc[6] = 0x64;
        m.video.crtc[9] = 0x03;
        m.video.overscan = c.overscan;
        pc::render_screen(m, bare.get(), true);
        pc::render_with_border(m, screen.get(), true);
        int b = c.colour ? pc::border_dots : 0;
        ASSERT_EQ(screen->width, bare->width + 2 * b);
        ASSERT_EQ(screen->height, bare->height + 2 * b);
        for (int y = 0; y < screen->height; ++y)
            for (int x = 0; x < screen->width; ++x) {
                bool inside = x >= b && x < b + bare->width && y >= b && y < b + bare->height;
                uint32_t want = inside ? bare->pixels[bare->width * (y - b) + x - b] : c.colour;
                ASSERT_EQ(screen->pixels[screen->width * y + x], want) << "dot " << x << "," << y;
            }
    }
}

}  // namespace
