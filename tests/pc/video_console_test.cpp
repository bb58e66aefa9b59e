// Video modes and the memory each clears, the adapter ports, and the console
// as a BIOS teletype on the text screen.
#include <gtest/gtest.h>

#include <string>

#include "machine_fixture.h"

namespace {

// A cell is two bytes, character then attribute, so the index steps by 2 and a row spans 160
// bytes: row 1 of the default base starts at 0xB80A0. Trailing blanks are dropped, so a cleared
// row gives "".
std::string row_text(int row, uint32_t base = 0xB8000)
{
    std::string s;
    for (int c = 0; c < 80; c++) s += char(dos::memory()[base + (row * 80 + c) * 2]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

using VideoTest = MachineTest;

TEST_F(VideoTest, ModeSetClearsItsOwnMemoryAndSetsTheCursorShape)
{
    struct Case {
        int mode;
        uint32_t cleared, size;
        uint8_t fill;
        uint8_t cursor_start, cursor_end;
    };
    // clang-format off
    static constexpr Case cases[] = {
        {3, 0xB8000, 0x4000, 0x20, 6, 7},     {2, 0xB8000, 0x4000, 0x20, 6, 7},
        {7, 0xB0000, 0x1000, 0x20, 11, 12},   {0x12, 0xA0000, 38400, 0, 6, 7},
        {0x10, 0xA0000, 28000, 0, 6, 7},      {0x0F, 0xA0000, 28000, 0, 6, 7},
        {0x69, 0xB8000, 0x8000, 0, 6, 7},     {0x61, 0xB8000, 0x8000, 0, 6, 7},
        {0x74, 0xB8000, 0x8000, 0, 6, 7},     {0x06, 0xB8000, 0x8000, 0, 6, 7},
        {0x16, 0xB8000, 0x8000, 0, 6, 7},     {0x09, 0xB8000, 0x8000, 0, 6, 7},
    };
    // clang-format on
    uint8_t* mem = dos::memory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Fills 0xA0000 to 0xBFFFF, so a byte still 0x77 afterwards was not touched. The palette
        // and cursor are moved off zero too, so the checks below see a real reset.
        memset(mem + 0xA0000, 0x77, 0x20000);
        dos::video_set_palette_register(0, 1);
        dos::video_set_cursor_pos(5, 5);
        uint32_t generation = m->video.generation;
        dos::video_set_mode(c.mode);
        EXPECT_EQ(dos::video_get_mode(), c.mode);
        EXPECT_GT(m->video.generation, generation);
        EXPECT_EQ(mem[c.cleared], c.fill);
        // The last character cell: for mode 3 that is 0xB8000 + 0x3FFE, and the byte after it
        // holds the attribute.
        EXPECT_EQ(mem[c.cleared + c.size - 2], c.fill);
        if (c.fill) { EXPECT_EQ(mem[c.cleared + 1], 0x07); }
        // The other adapters' memory is left alone.
        uint32_t other = c.cleared == 0xA0000 ? 0xB8000 : 0xA0000;
        EXPECT_EQ(mem[other], 0x77);
        uint8_t s, e;
        dos::video_get_cursor_shape(&s, &e);
        EXPECT_EQ(s, c.cursor_start);
        EXPECT_EQ(e, c.cursor_end);
        int row, col;
        dos::video_get_cursor_pos(&row, &col);
        EXPECT_EQ(row * 100 + col, 0);
        EXPECT_EQ(m->video.palette[0], 0);
    }
    // Bit 7 of the mode keeps the memory.
    mem[0xB8000] = 'K';
    // 0x83 is mode 3 plus bit 7; a clearing mode set would turn the K into a space.
    dos::video_set_mode(0x83);
    EXPECT_EQ(dos::video_get_mode(), 3);
    EXPECT_EQ(mem[0xB8000], 'K');
}

TEST_F(VideoTest, PortsRecordTheHerculesAndAdapterRegisters)
{
    dos::port_out(0x3BF, 3);
    dos::port_out(0x3B8, 0);
    // 0x3B4 picks a register and 0x3B5 fills it. Register r gets 0x30 + r, so register 11 must
    // hold 0x3B.
    for (int r = 0; r < 12; r++) {
        dos::port_out(0x3B4, uint8_t(r));
        dos::port_out(0x3B5, uint8_t(0x30 + r));
    }
    // 0x9E has bit 1 set, which gives the mode 7 check at the end something to clear.
    dos::port_out(0x3B8, 0x9E);
    dos::port_out(0x3DF, 0xBE);
    EXPECT_EQ(m->video.herc_config, 3);
    EXPECT_EQ(m->video.herc_mode, 0x9E);
    EXPECT_EQ(m->video.crtc[0], 0x30);
    EXPECT_EQ(m->video.crtc[11], 0x3B);
    EXPECT_EQ(m->video.port_3df, 0xBE);
    dos::port_out(0x3B4, 4);
    EXPECT_EQ(dos::port_in(0x3B5), 0x34);
    // The Hercules status port shows retrace changing, as a card does.
    EXPECT_NE(dos::port_in(0x3BA) & 0x80, dos::port_in(0x3BA) & 0x80);
    dos::video_set_overscan(1);
    EXPECT_EQ(m->video.overscan, 1);
    dos::video_set_mode(7);
    EXPECT_EQ(m->video.herc_mode & 0x02, 0);  // a BIOS mode set leaves graphics
}

// The teletype itself: DOS writes on handle 1 without translation.
static void teletype(const std::string& text) { dos::console_write(text.data(), text.size()); }

TEST_F(VideoTest, ConsoleWritesAsATeletypeAndCopiesToStandardError)
{
    testing::internal::CaptureStderr();
    // AB fills row 0 and CR LF moves to row 1. C lands in column 0, the tab goes to column 8, D is
    // written there, and the backspace lets E replace it. The last CR lets X replace C, leaving
    // the cursor at row 1, column 1.
    teletype("AB\r\nC\tD\bE\rX");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "AB\r\nC\tD\bE\rX");
    EXPECT_EQ(row_text(0), "AB");
    EXPECT_EQ(row_text(1), "X       E");
    int row, col;
    dos::video_get_cursor_pos(&row, &col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);

    // A line longer than 80 wraps; the 26th line scrolls the screen up.
    testing::internal::CaptureStderr();
    std::string long_line(85, 'L');
    teletype("\r\n" + long_line);
    for (int i = 0; i < 22; i++) teletype("\r\nline " + std::to_string(i));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(row_text(0), "X       E");
    EXPECT_EQ(row_text(1), std::string(80, 'L'));
    EXPECT_EQ(row_text(24), "line 21");
    teletype("\r\n");
    EXPECT_EQ(row_text(0), std::string(80, 'L'));
    EXPECT_EQ(row_text(23), "line 21");
    EXPECT_EQ(row_text(24), "");
    EXPECT_EQ(dos::memory()[0xB8000 + 24 * 160 + 1], 0x07);

    // BEL sounds through the speaker instead of appearing.
    uint32_t tones = m->speaker.log_count;
    testing::internal::CaptureStderr();
    dos::console_print("\a");
    testing::internal::GetCapturedStderr();
    // The beep logs two entries, a frequency and then 0 for silence. The count keeps growing past
    // the log's size, so the index is taken modulo tone_log_size.
    EXPECT_EQ(m->speaker.log_count, tones + 2);
    EXPECT_GT(m->speaker.log_hz[tones % pc::tone_log_size], 0u);
    EXPECT_EQ(m->speaker.log_hz[(tones + 1) % pc::tone_log_size], 0u);
    EXPECT_EQ(row_text(24), "");
}

TEST_F(VideoTest, ModeSevenConsoleWritesToMonochromeMemory)
{
    dos::video_set_mode(7);
    testing::internal::CaptureStderr();
    dos::console_print("mono");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(row_text(0, 0xB0000), "mono");
    EXPECT_EQ(row_text(0, 0xB8000), "");
}

TEST_F(VideoTest, ConsolePrintEndsEachLineWithCarriageReturnAndLineFeed)
{
    testing::internal::CaptureStderr();
    // Unlike console_write, this call adds a CR before each LF; without it "two" would start in
    // column 3.
    dos::console_print("one\ntwo\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one\r\ntwo\r\n");
    EXPECT_EQ(row_text(0), "one");
    EXPECT_EQ(row_text(1), "two");
    int row, col;
    dos::video_get_cursor_pos(&row, &col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
}
