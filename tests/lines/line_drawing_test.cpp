// Line drawing: the cells the pen draws, joins, erases and pads, the keys of
// the mode, the style picker, the ASCII conversion and the full buffer.
#include <string>
#include <vector>

#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "dialogs_fixture.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "editor/line_drawing.h"
#include "hangul/keyboard_layouts.h"
#include "johab_literal.h"
#include "machine/machine_state.h"
#include "screen_fixture.h"
#include "ui/editing_loop.h"
#include "ui/menu_bar.h"
#include "widgets/menus.h"

namespace dialogs_test {

namespace {

using namespace kevo;

// The box characters 0xD4B3 to 0xD4DA as they look.
const char* const box_glyphs[] = {
    "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞",
    "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌",
};

// Text bytes from a picture: box glyphs, ASCII, and line breaks for CR LF.
std::string bytes_of(const std::string& picture)
{
    std::string out;
    for (size_t i = 0; i < picture.size();) {
        bool box = false;
        for (int c = 0; c < 40 && !box; ++c)
            if (picture.compare(i, std::string(box_glyphs[c]).size(), box_glyphs[c]) == 0) {
                out += char(0xD4);
                out += char(0xB3 + c);
                i += std::string(box_glyphs[c]).size();
                box = true;
            }
        if (box) continue;
        out += picture[i] == '\n' ? std::string("\r\n") : std::string(1, picture[i]);
        ++i;
    }
    return out;
}

// The picture of text bytes; other 2-byte codes show as '?'.
std::string picture_of(const std::string& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = uint8_t(bytes[i]);
        auto next = i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0;
        if (b == 0xD4 && next >= 0xB3 && next <= 0xDA) {
            out += box_glyphs[next - 0xB3];
            ++i;
        } else if (b == '\r' && next == '\n') {
            out += '\n';
            ++i;
        } else {
            out += b < 0x80 ? char(b) : '?';
        }
    }
    return out;
}

std::vector<uint32_t> tones()
{
    const pc::SpeakerState& s = pc::machine()->speaker;
    std::vector<uint32_t> hz;
    for (uint32_t i = 0; i < s.log_count && i < pc::tone_log_size; ++i) hz.push_back(s.log_hz[i]);
    return hz;
}

bool sounded(uint32_t hz)
{
    for (uint32_t t : tones())
        if (t == hz) return true;
    return false;
}

class Lines : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        line_style = {};
        line_mode = line_draw;
        pending_key = 0;
    }

    // The document from a picture, the cursor at a line and byte column.
    static void start(const std::string& bytes, uint16_t line, uint16_t col)
    {
        set_text(bytes);
        move_to(lines_forward(edit.text_start, line) + col);
        redraw_flags = 0;
    }

    // Runs the mode on the keys, ESC last unless the keys leave it themselves.
    static void pen(const std::vector<const char*>& names, bool esc = true)
    {
        for (const char* k : names) keys({k});
        if (esc) keys({"Esc"});
        line_drawing_mode();
        EXPECT_TRUE(all_keys_used());
    }

    static uint16_t line() { return uint16_t(edit.top_line + edit.cursor_row); }
    static uint16_t column() { return uint16_t(edit.horizontal_offset + edit.cursor_column); }
};

struct PenCase {
    const char* start;
    uint16_t line, col;
    std::vector<const char*> keys;
    const char* expected;
    uint16_t end_line, end_col;
};

TEST_F(Lines, PenDrawsEachCellJoinedToTheLinesAround)
{
    // clang-format off
    const PenCase cases[] = {
        // From an empty last line: lines grow with spaces, new lines are added.
        {"", 0, 0, {"Right", "Right", "Down", "Down"}, "──┐\n    │\n    │", 2, 4},
        {"", 0, 0, {"Right", "Down", "Left", "Up"}, "┌┐\n└┘", 0, 0},
        // Crossing a vertical line, in each weight against each style.
        {"  │\n\n  │", 1, 0, {"Right", "Right"}, "  │\n─┼─\n  │", 1, 4},
        {"  │\n\n  │", 1, 0, {"2", "Right", "Right"}, "  │\n═╪═\n  │", 1, 4},
        {"  ║\n\n  ║", 1, 0, {"Right", "Right"}, "  ║\n─╫─\n  ║", 1, 4},
        {"  ║\n\n  ║", 1, 0, {"4", "Right", "Right"}, "  ║\n═╬═\n  ║", 1, 4},
        {"", 0, 0, {"3", "Down", "Down"}, "║\n║\n║", 2, 0},
        // A horizontal line ending on a double vertical one makes its T.
        {"  ║\n\n  ║", 1, 0, {"Right"}, "  ║\n─╢\n  ║", 1, 2},
        // The erasers: crossings keep the strokes that are left.
        {"  │\n─┼─\n  │", 1, 0, {"Space", "Space", "Right", "Right"}, "  │\n  │  \n  │", 1, 4},
        {"  ║\n─╫─\n  ║", 1, 0, {"Space", "Space", "Right", "Right"}, "  ║\n  ║  \n  ║", 1, 4},
        {"  │\n═╪═\n  │", 0, 2, {"Space", "Space", "Down", "Down"}, "    \n═══\n    ", 2, 2},
        // A cell left with a single stroke is blank: no stub of a line stays.
        {"──┐\n    │", 0, 4, {"Space", "Space", "Left"}, "─    \n    │", 0, 2},
        // Moving only: the last character keeps its column, the line grows behind it.
        {"ab", 0, 0, {"Space", "Right", "Right", "Right"}, "ab   ", 0, 3},
        {"ab", 0, 0, {"Space", "Down"}, "ab\n  ", 1, 0},
        {"x\nab", 1, 0, {"Space", "Left"}, "x\nab", 1, 0},
        // Home goes to column 0, End behind the line's trailing spaces too.
        {"ab  \nx", 0, 1, {"Space", "End"}, "ab  \nx", 0, 4},
        {"ab  \nx", 0, 3, {"Space", "Home"}, "ab  \nx", 0, 0},
        // Left from column 3 into the second byte of a 2-byte code blanks it.
        {"\x88\x61" "ab", 0, 3, {"Left"}, " ──", 0, 1},
    };
    // clang-format on
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.start + std::string(" / ") + c.expected);
        start(bytes_of(c.start), c.line, c.col);
        line_style = {};
        pen(c.keys);
        EXPECT_EQ(picture_of(text()), c.expected);
        EXPECT_EQ(line(), c.end_line);
        EXPECT_EQ(column(), c.end_col);
        EXPECT_EQ(edit.line_count, count_breaks(edit.text_start, edit.text_end));
    }
}

TEST_F(Lines, LeftFromColumnOneSoundsAndLandsOnColumnZero)
{
    start("abc", 0, 1);
    pc::machine()->speaker.log_count = 0;
    pen({"Left"});
    EXPECT_EQ(picture_of(text()), "─ ");
    EXPECT_EQ(column(), 0);
    EXPECT_EQ(tones(), (std::vector<uint32_t>{432, 835, 0}));
}

TEST_F(Lines, AGoalInsideATwoByteCodeBlanksItUnlessOnlyMoving)
{
    const std::string ga = JOHAB("가");
    start("abc\r\n" + ga + ga, 0, 1);
    pen({"Down"});
    // The pen stops on the code's first byte, turns it into spaces, and steps
    // on to the goal, where the cut code after it loses its second byte.
    EXPECT_EQ(picture_of(text()), "a│\n │ ");
    EXPECT_EQ(column(), 1);

    start("abc\r\n" + ga + ga, 0, 1);
    pen({"Space", "Down"});
    EXPECT_EQ(text(), "abc\r\n" + ga + ga);
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(column(), 0);
}

TEST_F(Lines, ModeKeysBeepOrLeaveForTheMenusAndRestoreHangulInput)
{
    hangul_mode = 1;
    start("ab", 0, 0);
    pc::machine()->speaker.log_count = 0;
    // A key of no meaning beeps; a menu shortcut ends the mode and waits for the editor.
    pen({"x", "Space", "F3"}, false);
    EXPECT_TRUE(sounded(1176));
    EXPECT_EQ(pending_key, 256 + 0x3D);
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(line_mode, line_move);
    EXPECT_EQ(hangul_mode, 1);

    // Every entry starts drawing again.
    pending_key = 0;
    hangul_mode = 0;
    start("", 0, 0);
    pen({"Right"});
    EXPECT_EQ(picture_of(text()), "──");
}

TEST_F(Lines, EditorAndMenuEnterTheMode)
{
    start("", 0, 0);
    keys({"Right", "Esc"});
    EXPECT_EQ(dispatch_key(256 + 0x26), 0);  // Alt-L
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(picture_of(text()), "──");

    EXPECT_EQ(run_menu_item(0, 5), 1);
    EXPECT_EQ(deferred_command, deferred_line_drawing);
    keys({"Down", "Esc"});
    run_deferred(deferred_command);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(deferred_command, 0);
    EXPECT_EQ(picture_of(text()), "─┐\n  │");
}

struct StyleCase {
    LineStyle before;
    std::vector<const char*> keys;
    LineStyle after;
    uint16_t pending;
};

TEST_F(Lines, StylePickerStartsOnTheCurrentStyle)
{
    // clang-format off
    const StyleCase cases[] = {
        {{0, 0}, {"Down", "Enter"}, {1, 0}, 0},
        {{0, 1}, {"Enter"}, {0, 1}, 0},
        {{1, 1}, {"Home", "Esc"}, {1, 1}, 0},
        {{0, 0}, {"End", "Enter"}, {1, 1}, 0},
        // Alt-L inside the picker changes nothing: the bar goes on where it was.
        {{0, 0}, {"Down", "Alt-L", "Down", "Enter"}, {0, 1}, 0},
        // Another shortcut leaves the picker and the mode for the menus.
        {{0, 0}, {"Down", "F2"}, {0, 0}, 256 + 0x3C},
    };
    // clang-format on
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.keys.size());
        line_style = c.before;
        pending_key = 0;
        for (const char* k : c.keys) keys({k});
        EXPECT_EQ(choose_line_style(), c.pending == 0);
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(line_style.horizontal_double, c.after.horizontal_double);
        EXPECT_EQ(line_style.vertical_double, c.after.vertical_double);
        EXPECT_EQ(pending_key, c.pending);
    }
    // Inside the mode the picker's style is the one drawn with.
    start("", 0, 0);
    line_style = {};
    pen({"Alt-L", "End", "Enter", "Right"});
    EXPECT_EQ(picture_of(text()), "══");
}

TEST_F(Lines, ScreensOfTheModeAndThePicker)
{
    start(bytes_of("┌─┬─┐ ╔═╦═╗ ╒═╤═╕ ╓─╥─╖\n├─┼─┤ ╠═╬═╣ ╞═╪═╡ ╟─╫─╢\n└─┴─┘ ╚═╩═╝ ╘═╧═╛ ╙─╨─╜"), 1, 2);
    draw_status_line();
    redraw_flags = redraw_all;
    redraw_view();
    snapshot_at_next_key("line_drawing");
    pen({});
    line_style = {1, 0};
    snapshot_at_next_key("line_style_picker");
    keys({"Esc"});
    choose_line_style();
    // The mode's text on the status line over the boxes; the picker on its
    // second style (double horizontal lines), the bar on it.
    for (const char* name : {"line_drawing", "line_style_picker"})
        screen_test::expect_like_golden(std::string(KEVO_SNAPSHOT_DIR) + "/" + name + ".png",
                                        std::string(KEVO_GOLDEN_DIR) + "/" + name + ".png");
}

TEST_F(Lines, AsciiConversionReplacesEveryBoxCharacterAfterYes)
{
    const std::string boxes = bytes_of("┌─┐│┤├┼╔═╗║╚╝╠╣╦╩╬\nab╒╕");
    start(boxes, 0, 0);
    keys({"Right", "Enter"});
    EXPECT_EQ(lines_to_ascii(), 0);
    EXPECT_EQ(text(), boxes);
    EXPECT_EQ(redraw_flags, 0);

    keys({"Enter"});
    EXPECT_EQ(lines_to_ascii(), 1);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(text(), "+---+ | * *-+-+---+ | +-+ *-* *-*-+-\r\nab+-+ ");
    EXPECT_EQ(redraw_flags, redraw_all);

    // Pairs are walked whole: the 0xD4 inside a syllable is no box character,
    // and a text without any asks for no redraw.
    const std::string hangul = "\x88\xD4\xC4\x41";
    start(hangul, 0, 0);
    keys({"Enter"});
    EXPECT_EQ(lines_to_ascii(), 0);
    EXPECT_EQ(text(), hangul);
    EXPECT_EQ(redraw_flags, 0);

    // F4 in the editor.
    start(bytes_of("──"), 0, 0);
    keys({"Enter"});
    dispatch_key(256 + 0x3E);
    EXPECT_EQ(text(), "----");
}

TEST_F(Lines, FullBufferStopsThePenWhereItIs)
{
    // Lines of 60 letters, exactly as long as the buffer allows.
    std::string full;
    while (full.size() < text_limit) full += full.size() % 62 == 60 ? "\r\n" : "x";
    full.resize(text_limit);
    const uint16_t last = count_breaks(reinterpret_cast<const uint8_t*>(full.data()),
                                       reinterpret_cast<const uint8_t*>(full.data()) + full.size());
    const uint16_t last_len = uint16_t(full.size() - full.rfind('\n') - 1);

    // At the line end there is no room for the pen's cell. Each time the
    // message box of the full buffer takes the first ESC.
    start(full, last, last_len);
    pen({"Right", "Esc"});
    EXPECT_EQ(text(), full);
    EXPECT_EQ(column(), last_len);

    // The cell is drawn, the new line below cannot be added.
    start(full, last, 0);
    pen({"Down", "Esc"});
    EXPECT_EQ(text().substr(0, text().size() - last_len), full.substr(0, full.size() - last_len));
    EXPECT_EQ(picture_of(text().substr(text().size() - last_len, 2)), "│");
    EXPECT_EQ(text().size(), full.size());
    EXPECT_EQ(line(), last);
}

}  // namespace

}  // namespace dialogs_test
