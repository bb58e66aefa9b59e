// Entering and leaving graphics on every adapter, and the text-screen transitions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "adapter.h"
#include "dospc.h"
#include "far_block.h"
#include "machine/machine_state.h"
#include "random.h"
#include "raster.h"
#include "screen_fixture.h"

namespace {

using screen_test::BootedScreen;

// One table row: an adapter type and the state expected right after enter(). A negative bios_mode
// sends the checks to the Hercules registers, since there is then no BIOS mode number to compare.
struct AdapterCase {
    int type;
    int bios_mode;  // -1: Hercules, programmed through its ports
    // Three more rows of 16 lines must fit on the screen besides these: 22 rows give (22 + 3) * 16
    // = 400, an exact fit, and 18 give 336 of 350.
    int rows;
    int lines;  // lines the adapter shows
    bool linear;
    uint8_t palette0;  // palette register 0 after entering
    uint8_t port_3df;
};

class AdapterTest : public BootedScreen {};

TEST_F(AdapterTest, EachTypeEntersItsModeWithItsRowCountAndExtras)
{
    // clang-format off
    const AdapterCase cases[] = {
        {1, -1, 22, 400, false, 0, 0},    {2, 0x12, 27, 480, true, 1, 0},   {3, 0x10, 18, 350, true, 1, 0},
        {4, 0x0F, 18, 350, true, 0, 0},   {5, 0x69, 22, 400, false, 0, 0},  {6, 0x69, 22, 400, false, 0, 0},
        {7, 0x61, 22, 400, false, 0, 0},  {8, 0x74, 22, 400, false, 0, 0},  {9, 0x06, 22, 400, false, 0, 0},
        {10, 0x16, 22, 400, false, 0, 0xBE}, {11, 0x09, 22, 400, false, 0, 0},
    };
    // clang-format on
    for (const AdapterCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The framework has run SetUp once before the body. Running it again starts every row from
        // the fixture's state, not from what the previous adapter left.
        SetUp();
        // Cleared first, so that a 1 found in the register later can only come from entering
        // graphics.
        pc::machine()->video.palette[0] = 0;
        // Read before enter() changes the mode; it is compared with the saved mode and again after
        // leaving.
        int text_mode = dos::video_get_mode();
        // 0xFF is also the byte that the whole screen must hold when the clearing is checked
        // below.
        enter(c.type, 0xFF);
        // A reference, not a copy: the checks after leave_graphics() read the new register values
        // through it.
        const pc::VideoState& v = pc::machine()->video;
        EXPECT_EQ(shared::text_rows, c.rows);
        EXPECT_EQ(shared::last_row, c.rows + 1);
        EXPECT_EQ(shared::visible_lines(), c.lines);
        // The window, the status line under it, and no line of them below the lines shown.
        EXPECT_LE((c.rows + 3) * 16, c.lines);
        EXPECT_EQ(shared::linear_frame_buffer != 0, c.linear);
        EXPECT_EQ(shared::hercules != 0, c.type == 1);
        if (c.bios_mode >= 0) {
            EXPECT_EQ(dos::video_get_mode(), c.bios_mode);
            EXPECT_EQ(shared::saved_video_mode, text_mode);
        } else {
            const uint8_t graphics[12] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64, 0x65, 0x02, 0x03, 0x02, 0x01};
            EXPECT_EQ(0, std::memcmp(v.crtc, graphics, 12));
            EXPECT_EQ(v.herc_mode, 0x9E);
            EXPECT_EQ(v.herc_config, 3);
        }
        EXPECT_EQ(v.palette[0], c.palette0);
        EXPECT_EQ(v.port_3df, c.port_3df);
        // The whole screen is cleared to the background.
        for (uint8_t b : screen_lines()) ASSERT_EQ(b, 0xFF);

        // Leaving must undo the entry by the same route: the BIOS types return to the earlier text
        // mode, Hercules gets its text register values back.
        shared::leave_graphics();
        if (c.bios_mode >= 0) {
            EXPECT_EQ(dos::video_get_mode(), text_mode);
        } else {
            const uint8_t text[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
            EXPECT_EQ(0, std::memcmp(v.crtc, text, 12));
            EXPECT_EQ(v.herc_mode, 0x28);
        }
    }
}

TEST_F(AdapterTest, SetBiosModeRemembersRestoresOrIgnores)
{
    // Zeroed so that the 3 expected next must have been stored by the call.
    shared::saved_video_mode = 0;
    // With 1 the current mode is remembered before the new one is set: 3 is saved, then 0x12 is
    // active.
    shared::set_bios_mode(0x12, 1);
    EXPECT_EQ(shared::saved_video_mode, 3);
    EXPECT_EQ(dos::video_get_mode(), 0x12);
    // With 2 the request has no effect here, so the mode stays 0x12.
    shared::set_bios_mode(0x10, 2);
    EXPECT_EQ(dos::video_get_mode(), 0x12);
    // With 0 the remembered mode comes back and the first argument is not used: the result is 3,
    // not 0x10.
    shared::set_bios_mode(0x10, 0);
    EXPECT_EQ(dos::video_get_mode(), 3);
}

TEST_F(AdapterTest, FatalChecksEndTheProgramWithStatusOne)
{
    // The statement runs in a child process, so the adapter_type set there does not reach this
    // one. 12 and 0 lie just outside the types 1 to 11.
    EXPECT_EXIT(
        {
            shared::adapter_type = 12;
            shared::select_adapter();
        },
        ::testing::ExitedWithCode(1), "Fatal Error G1273 : Unknown graphic device.");
    // The cursor is hidden first, so the visible shape read afterwards must come from the program
    // that ended.
    shared::set_text_cursor(0);
    EXPECT_EXIT(
        {
            shared::adapter_type = 0;
            shared::select_adapter();
        },
        ::testing::ExitedWithCode(1), "Unknown graphic device");
    // The machine is shared with the program that ended: it left the cursor on.
    uint8_t start, end;
    dos::video_get_cursor_shape(&start, &end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
    EXPECT_EXIT(
        {
            dos::video_set_mode(0x12);
            shared::check_text_mode();
        },
        ::testing::ExitedWithCode(1), "video must be in 80 column text mode");
}

TEST_F(AdapterTest, TextModeSetsScreenSegmentAndCursorShape)
{
    // Modes 2 and 3 use the colour text segment, mode 7 the monochrome one, where the cursor sits
    // on lower scan lines.
    struct {
        int mode;
        uint16_t segment;
        uint8_t start, end;
    } cases[] = {{3, 0xB800, 7, 8}, {2, 0xB800, 7, 8}, {7, 0xB000, 11, 12}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        dos::video_set_mode(c.mode);
        shared::check_text_mode();
        EXPECT_EQ(shared::text_screen, c.segment);
        uint8_t start = 0, end = 0;
        shared::set_text_cursor(0);
        dos::video_get_cursor_shape(&start, &end);
        // Bit 5 of the start line hides the cursor.
        EXPECT_EQ(start, 0x20);
        shared::set_text_cursor(1);
        dos::video_get_cursor_shape(&start, &end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

// Starts each test with a known pattern on the text screen and a copy of it in saved.
class TextScreenTest : public BootedScreen {
protected:
    void SetUp() override
    {
        BootedScreen::SetUp();
        shared::check_text_mode();
        uint8_t* screen = shared::text_screen_memory();
        // Even bytes are characters, odd ones attributes. The letters repeat after 26 cells, so an
        // 80-column row starts two letters further on than the row above, and a shifted row shows.
        // No cell equals a blank one.
        for (int i = 0; i < shared::text_screen_bytes; ++i) screen[i] = uint8_t(i % 2 ? 0x1E : 'A' + i / 2 % 26);
        saved.resize(shared::text_screen_bytes);
        shared::save_text_screen(saved.data());
    }
    std::vector<uint8_t> current() const
    {
        const uint8_t* s = shared::text_screen_memory();
        return {s, s + shared::text_screen_bytes};
    }
    // Blank means a space with attribute 7 in every cell; a space in another colour does not
    // count.
    bool blank() const
    {
        const uint8_t* s = shared::text_screen_memory();
        for (int i = 0; i < shared::text_screen_bytes; i += 2)
            if (s[i] != 0x20 || s[i + 1] != 0x07) return false;
        return true;
    }
    std::vector<uint8_t> saved;
};

TEST_F(TextScreenTest, CurtainsOpenToBlankAndCloseToTheSavedScreen)
{
    // The virtual clock is read around the opening alone: 40 * 3 * 500 gives 60,000 microseconds.
    uint64_t before = pc::machine()->clock.virtual_us;
    shared::open_curtain(saved.data());
    EXPECT_TRUE(blank());
    uint8_t start = 0, end = 0;
    dos::video_get_cursor_shape(&start, &end);
    EXPECT_EQ(start, 0x20);
    // 40 steps of 3 units each.
    EXPECT_EQ(pc::machine()->clock.virtual_us - before, 40u * 3 * 500);

    shared::close_curtain(saved.data());
    EXPECT_EQ(current(), saved);
    dos::video_get_cursor_shape(&start, &end);
    EXPECT_EQ(start, 7);
}

TEST_F(TextScreenTest, CurtainStepsMoveTheHalvesColumnByColumn)
{
    // The character of a cell names its column; what each screen column shows after step i.
    std::vector<uint8_t> numbered(shared::text_screen_bytes);
    // The attribute holds the row, so a cell taken from the wrong row is noticed. Column 32 of row
    // 7 looks like a blank cell, so no case expects column 32.
    for (int cell = 0; cell < 2000; ++cell)
        numbered[2 * cell] = uint8_t(cell % 80), numbered[2 * cell + 1] = uint8_t(cell / 80);
    // Row 0 gives the answer and the other 24 rows must match it; -2 marks a disagreement and
    // equals no expected value.
    auto shows = [](int column) {  // -1 for a blank cell; rows must agree
        const uint8_t* s = shared::text_screen_memory();
        int c = s[2 * column] == 0x20 && s[2 * column + 1] == 0x07 ? -1 : s[2 * column];
        for (int row = 1; row < 25; ++row) {
            const uint8_t* cell = s + 2 * (row * 80 + column);
            int r = cell[0] == 0x20 && cell[1] == 0x07 ? -1 : cell[0];
            if (r != c || (c >= 0 && cell[1] != row)) return -2;
        }
        return c;
    };
    // clang-format off
    struct { bool open; int step; int column, shows; } cases[] = {
        {true, 0, 0, 1}, {true, 0, 38, 39}, {true, 0, 39, -1}, {true, 0, 40, -1}, {true, 0, 41, 40}, {true, 0, 79, 78},
        {true, 10, 0, 11}, {true, 10, 28, 39}, {true, 10, 29, -1}, {true, 10, 50, -1}, {true, 10, 51, 40}, {true, 10, 79, 68},
        {true, 39, 0, -1}, {true, 39, 79, -1},
        {false, 0, 0, 39}, {false, 0, 1, -1}, {false, 0, 78, -1}, {false, 0, 79, 40},
        {false, 5, 0, 34}, {false, 5, 5, 39}, {false, 5, 6, -1}, {false, 5, 74, 40}, {false, 5, 79, 45},
        {false, 39, 0, 0}, {false, 39, 79, 79},
    };
    // clang-format on
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.open ? "open" : "close") << " step " << c.step << " column " << c.column);
        // Each case starts afresh: opening from the full screen, closing from a blank one.
        shared::restore_text_screen(numbered.data());
        if (!c.open) shared::clear_text_screen();
        // Steps run from 0 in order, as in a whole curtain, so the result includes what earlier
        // steps left behind.
        for (int i = 0; i <= c.step; ++i) {
            // Opening at step i moves each half outwards by i + 1: at step 10 column 0 shows 11
            // and column 79 shows 68. Closing brings the halves in from the edges: at step 5
            // column 0 shows 39 - 5 = 34 and column 79 shows 45.
            if (c.open)
                shared::open_curtain_step(numbered.data(), i);
            else
                shared::close_curtain_step(numbered.data(), i);
        }
        EXPECT_EQ(shows(c.column), c.shows);
    }
}

TEST_F(TextScreenTest, DissolvesVisitEveryCell)
{
    // Fixed seeds make the run repeatable; the two dissolves use different ones, and the final
    // screen must not depend on them.
    shared::seed_random(1234);
    shared::dissolve_out();
    EXPECT_TRUE(blank());
    shared::seed_random(99);
    shared::dissolve_in(saved.data());
    EXPECT_EQ(current(), saved);
    shared::clear_text_screen();
    EXPECT_TRUE(blank());
    shared::restore_text_screen(saved.data());
    EXPECT_EQ(current(), saved);
}

TEST_F(TextScreenTest, DissolvesWithoutTheirTableBlankAndRestoreAtOnce)
{
    // Large blocks take most of the far memory and 16-byte ones the remaining gaps, until no block
    // of a screen's size can be had.
    std::vector<uint8_t*> hog;
    while (uint8_t* b = shared::far_alloc(4096)) hog.push_back(b);
    while (uint8_t* b = shared::far_alloc(16)) hog.push_back(b);
    ASSERT_EQ(shared::far_alloc(shared::text_screen_bytes), nullptr);

    // The end results must be the same as with memory to spare.
    shared::dissolve_out();
    EXPECT_TRUE(blank());
    shared::dissolve_in(saved.data());
    EXPECT_EQ(current(), saved);
    // Returned so that later tests can allocate again.
    for (uint8_t* b : hog) shared::far_free(b);
}

}  // namespace
