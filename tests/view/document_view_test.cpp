// The document window on the screen: one line with its halves, control bytes,
// marks and shading; full and partial redraws; the status line.
#include <cstring>
#include <functional>
#include <memory>

#include "adapter.h"
#include "config_record.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "editor/commands.h"
#include "editor/jamo_input.h"
#include "files/document_name.h"
#include "frontend/frontend.h"
#include "johab_glyphs.h"
#include "johab_literal.h"
#include "raster.h"
#include "screen_fixture.h"
#include "view_fixture.h"

namespace kevo {
namespace {

// What the synthetic fonts put on a glyph's lines: an English glyph of font f
// is all (96 f + c) & 0xFF, control glyph c all c; a composed syllable holds
// set + 1 of initial, medial, final on lines 0-2 of its left half and their
// glyph indices on those lines of its right half.
constexpr uint8_t english(uint8_t c, int font = 0) { return uint8_t(96 * font + c); }
const std::string han = JOHAB("한");  // initial set 5 index 19, medial set 3 index 1, final set 0 index 4
constexpr uint8_t han_left[3] = {6, 4, 1}, han_right[3] = {19, 1, 4};

struct Cell {
    int column, line;
    uint8_t value;
};

struct LineCase {
    const char* what;
    std::string text;
    uint16_t offset;
    int block_from, block_to;  // byte offsets of the block, or -1
    std::vector<Cell> cells;   // window at columns 2 to 13
};

TEST_F(ViewTest, DocumentLineShowsTheVisibleColumns)
{
    const uint8_t shade_even = 0x55, shade_odd = 0xAA;
    // clang-format off
    const LineCase cases[] = {
        {"a long line shows 12 columns, a code in the last one its left half", "abcdefghijk" + han + "xyz", 0, -1, -1,
         {{2, 5, 'a'}, {12, 5, 'k'}, {13, 0, han_left[0]}, {13, 1, han_left[1]}, {13, 2, han_left[2]}, {14, 0, 0xFF}}},
        {"a code cut by the left edge shows its right half", han + "bc", 1, -1, -1,
         {{2, 0, han_right[0]}, {2, 1, han_right[1]}, {2, 2, han_right[2]}, {3, 5, 'b'}, {4, 5, 'c'},
          {5, 5, 0}, {13, 5, 0}, {14, 5, 0xFF}}},
        {"a control byte is its raised letter, underlined", "\x09x", 0, -1, -1,
         {{2, 0, english('I', 2)}, {2, 10, uint8_t(english('I', 2) | 0xFE)}, {3, 5, 'x'}}},
        {"a space clears its cell", "a b", 0, -1, -1, {{2, 5, 'a'}, {3, 5, 0}, {4, 5, 'b'}}},
        {"the block is shaded", "abc", 0, 1, 2,
         {{2, 0, 'a'}, {3, 0, 'b' | shade_even}, {3, 1, 'b' | shade_odd}, {4, 0, 'c'}}},
        {"a shaded right half is shaded in its own column", han + "b", 1, 0, 2,
         {{2, 0, uint8_t(han_right[0] | shade_even)}, {3, 0, 'b'}}},
        {"a line scrolled past its end shows nothing", "ab", 3, -1, -1, {{2, 5, 0}, {13, 5, 0}, {14, 5, 0xFF}}},
    };
    // clang-format on
    window_left = 2;
    window_width = 12;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        edit.horizontal_offset = c.offset;
        if (c.block_from >= 0) {
            edit.block_begin = at(size_t(c.block_from));
            edit.block_end = at(size_t(c.block_to));
        }
        fill_screen(0xFF);
        uint8_t* next = draw_document_line(edit.text_start, window_left, 0);
        EXPECT_EQ(next, edit.text_start + c.text.size() + 2);
        for (const Cell& cell : c.cells)
            EXPECT_EQ(screen_at(cell.column, cell.line), cell.value)
                << "column " << cell.column << " line " << cell.line;
    }
}

TEST_F(ViewTest, LineEndsShowTheirMarks)
{
    shared::english_font_area[0] = 0x77;  // the end-of-text glyph 0, told apart from a cleared cell
    load("ab\r\ncd");
    for (uint16_t marks : {0, 1}) {
        shared::show_marks = marks;
        fill_screen(0xFF);
        uint8_t* second = draw_document_line(edit.text_start, 0, 0);
        draw_document_line(second, 0, 16);
        EXPECT_EQ(screen_at(2, 5), marks ? 13 : 0);     // the paragraph mark after "ab"
        EXPECT_EQ(screen_at(2, 16), marks ? 0x77 : 0);  // the terminator's glyph after "cd"
        EXPECT_EQ(screen_at(3, 5), 0);
    }
}

TEST_F(ViewTest, ShortDocumentLeavesTheRowsAfterItCleared)
{
    load("one\r\ntwo\r\nthree");
    fill_screen(0xFF);
    redraw_window(0);
    EXPECT_EQ(redraw_flags, 0);
    EXPECT_EQ(screen_at(0, 16 * 2 + 5), 't');
    for (int row = 3; row <= shared::text_rows + 1; ++row) EXPECT_EQ(screen_at(0, 16 * row + 5), 0) << row;
    EXPECT_EQ(screen_at(10, 16 * (shared::text_rows + 2) + 5), 0xFF);  // the status line is not the window's
}

std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += "\r\n";
        text += "line " + std::to_string(i) + " of the text";
    }
    return text;
}

TEST_F(ViewTest, FullRedrawGivesWayToWaitingKeysAndIsFinishedLater)
{
    load(numbered_lines(60));
    move_lines(30);
    edit.top_line = 20;  // the cursor's line in row 10
    edit.cursor_row = 10;
    redraw_flags = 0;
    fill_screen(0xFF);
    push({{'x'}});
    redraw_window(1);
    EXPECT_EQ(redraw_flags, redraw_all);
    EXPECT_EQ(screen_at(0, 16 * edit.cursor_row + 5), 'l');  // the cursor's line first
    EXPECT_EQ(screen_at(0, 5), 0xFF);                        // row 0 not yet
    dos::key_read();
    redraw_view();
    EXPECT_EQ(redraw_flags, 0);
    EXPECT_EQ(screen_at(0, 5), 'l');
    EXPECT_EQ(screen_at(0, 16 * (shared::text_rows + 1) + 5), 'l');

    // On the document's first line the redraw is never put off.
    move_to(edit.text_start);
    fill_screen(0xFF);
    push({{'x'}});
    redraw_window(1);
    EXPECT_EQ(redraw_flags, 0);
    EXPECT_EQ(screen_at(0, 16 * (shared::text_rows + 1) + 5), 'l');
    dos::key_read();
}

// Each command's redraw requests, carried out by redraw_view on a window that
// showed the document before, give the same picture as a full redraw.
struct CommandCase {
    const char* what;
    int lines;         // of the document
    int line, column;  // where the cursor starts
    int top_line;      // the window's first line
    std::function<void()> command;
};

TEST_F(ViewTest, PartialRedrawsMatchAFullRedraw)
{
    int n = shared::text_rows;
    const CommandCase cases[] = {
        {"typing a letter", 40, 10, 3, 0, [] { type_char('Z'); }},
        {"typing at the window's right edge", 40, 10, 77, 0,
         [] {
             for (int i = 0; i < 5; ++i) type_char('Z');
         }},
        {"enter splits a line", 40, 10, 4, 0, [] { enter(); }},
        {"enter on the last cursor row", 40, 22, 4, 0, [] { enter(); }},
        {"enter in a short document", 5, 2, 4, 0, [] { enter(); }},
        {"delete joins two lines", 40, 10, 17, 0, [] { delete_char(); }},
        {"backspace at a line start joins", 40, 10, 0, 0, [] { backspace(); }},
        {"backspace in a line", 40, 10, 6, 0, [] { backspace(); }},
        {"backspace joining into the line above the window", 40, 5, 0, 5, [] { backspace(); }},
        {"deleting a line", 40, 10, 3, 0, [] { delete_line(); }},
        {"deleting a line of a short document", 5, 1, 3, 0, [] { delete_line(); }},
        {"deleting to the line end", 40, 10, 3, 0, [] { delete_to_eol(); }},
        {"deleting a word", 40, 10, 0, 0, [] { delete_word(); }},
        {"scrolling the text down", 40, 12, 2, 5, [] { scroll_up(); }},
        {"scrolling the text down, cursor on the last row", 40, 27, 2, 5, [] { scroll_up(); }},
        {"scrolling the text up", 40, 12, 2, 5, [] { scroll_down(); }},
        {"scrolling the text up, cursor on the first row", 40, 5, 2, 5, [] { scroll_down(); }},
        {"down past the last cursor row", 40, 22, 2, 0, [] { move_lines(1); }},
        {"up past the first row", 40, 5, 2, 5, [] { move_lines(-1); }},
        {"a page down", 80, 3, 2, 0, [n] { move_lines(n + 1); }},
        {"a syllable typed and finished", 40, 10, 3, 0,
         [] {
             for (uint16_t j : {2, 35, 4, 35}) jamo_key(j);
         }},
        {"a syllable taken back", 40, 10, 3, 0,
         [] {
             for (uint16_t j : {2, 35}) jamo_key(j);
             redraw_view();
             composing_backspace();
             composing_backspace();
         }},
        {"tab in overwrite mode", 40, 10, 3, 0,
         [] {
             insert_mode = 0;
             tab();
         }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        insert_mode = 1;
        end_composition();
        load(numbered_lines(c.lines) +
             "\r\nthe last line, long enough to be cut by the window's right edge somewhere near here");
        edit.top_line = uint16_t(c.top_line);
        edit.cursor_row = 0;
        move_to(lines_forward(edit.text_start, uint16_t(c.line)));
        edit.cursor_row = uint16_t(c.line - c.top_line);
        edit.top_line = uint16_t(c.top_line);
        set_column(uint16_t(std::min<int>(c.column, line_length(edit.line_start))));
        fill_screen(0xFF);
        redraw_window(0);
        c.command();
        redraw_view();
        std::vector<uint8_t> partial = window_picture();
        redraw_window(0);
        std::vector<uint8_t> full = window_picture();
        for (size_t i = 0; i < full.size(); ++i)
            if (partial[i] != full[i]) {
                ADD_FAILURE() << "first difference at row " << i / 1280 << ", line " << i % 1280 / 80 << ", column "
                              << i % 80;
                break;
            }
        expect_invariants();
    }
}

TEST_F(ViewTest, StatusLineItemsStandAtTheirColumns)
{
    auto glyph_at = [](int column) { return shared::frame_buffer()[shared::line_offset(status_y() + 5) + column]; };
    for (int adapter : {1, 2, 3}) {
        enter_graphics(adapter);
        SCOPED_TRACE(adapter);
        int n = shared::text_rows;
        EXPECT_EQ(n, adapter == 2 ? 27 : adapter == 3 ? 18 : 22);
        load(numbered_lines(20));
        move_lines(11);
        set_column(4);
        std::snprintf(document_name, sizeof document_name, "C:\\A\\VERY\\LONG\\PATH\\TO\\LETTER.HAN");
        keyboard_layout = layout_three_set;
        fill_screen(0xAB);
        draw_status_line();
        EXPECT_EQ(screen_at(0, 16 * (n + 2)), 0xFF);  // the rule across the whole screen
        EXPECT_EQ(screen_at(79, 16 * (n + 2)), 0xFF);
        EXPECT_EQ(glyph_at(0), 0xAB);  // the macro marks' columns are kept
        EXPECT_EQ(glyph_at(2), '<');
        EXPECT_EQ(glyph_at(8), '3');   // "<한글 3벌식>"
        EXPECT_EQ(glyph_at(18), '1');  // "  12줄    5칸"
        EXPECT_EQ(glyph_at(19), '2');
        EXPECT_EQ(glyph_at(26), '5');
        EXPECT_EQ(glyph_at(48), ' ');  // one window: no window mark
        EXPECT_EQ(glyph_at(50), 'L');  // the name without its directories
        EXPECT_EQ(glyph_at(59), 'N');
        EXPECT_EQ(glyph_at(60), ' ');
        EXPECT_EQ(glyph_at(72), 0xAB);  // no clock
        EXPECT_EQ(screen_at(72, 16 * (n + 2)), 0xFF);
    }
    keyboard_layout = layout_two_set;
    show_input_mode();
    EXPECT_EQ(glyph_at(8), '2');
    hangul_mode = 0;
    show_input_mode();
    EXPECT_EQ(glyph_at(8), ' ');  // "<영문  미국>"
    EXPECT_EQ(glyph_at(13), '>');
}

// Every line of the status items (every glyph line holds ink in the synthetic fonts),
// and the rule over them, lies on the lines the adapter shows.
TEST_F(ViewTest, TheStatusLineLiesOnTheLinesEveryAdapterShows)
{
    const int lines_shown[12] = {0, 400, 480, 350, 350, 400, 400, 400, 400, 400, 400, 400};
    shared::show_clock = 1;
    auto picture = std::make_unique<pc::Screen>();
    for (int adapter = 1; adapter <= 11; ++adapter) {
        SCOPED_TRACE(adapter);
        enter_graphics(adapter);
        const int lines = lines_shown[adapter], top = 16 * (shared::text_rows + 2);
        // The frame buffer holds lines beyond those shown; the status line must leave them empty.
        for (int y = lines; y < lines + 8; ++y)
            std::memset(shared::frame_buffer() + shared::line_offset(uint16_t(y)), 0, 80);
        load("abc");
        std::snprintf(document_name, sizeof document_name, "LETTER.HAN");
        draw_status_line();
        pc::render_screen(*machine, picture.get(), false);
        ASSERT_EQ(picture->height, lines);
        int stored = 0, below = 0;
        for (int y = top; y < lines + 8; ++y)
            for (int x = 0; x < 80; ++x) (y < lines ? stored : below) += __builtin_popcount(screen_at(x, y));
        EXPECT_EQ(below, 0);
        // All that is stored there is seen (the Mighty shows its lines in another order).
        int seen = 0;
        for (int y = top; y < lines; ++y)
            for (int x = 0; x < 640; ++x) seen += (picture->pixels[y * 640 + x] >> 16 & 0xFF) >= 0x80;
        EXPECT_EQ(seen, stored);
        EXPECT_GT(seen, 640 + 8 * 16 * 8);  // the rule and more than a few characters
    }
    shared::show_clock = 0;
}

TEST_F(ViewTest, ClockShowsTwelveHours)
{
    struct ClockCase {
        uint32_t seconds;
        const char* shown;
    };
    const ClockCase cases[] = {{13 * 3600 + 5 * 60 + 9, " 1:05:09"},
                               {0, " 0:00:00"},
                               {12 * 3600 + 59, "12:00:59"},
                               {23 * 3600 + 59 * 60, "11:59:00"}};
    for (const ClockCase& c : cases) {
        pc::BootOptions options;
        options.start_seconds = c.seconds;
        machine = pc::boot_in_process(options);
        screen_test::load_synthetic_fonts();
        enter_graphics(1);
        show_time();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(screen_at(72 + i, status_y() + 5), uint8_t(c.shown[i])) << c.shown << " at " << i;
    }
}

TEST_F(ViewTest, AChangeGreysTheNameOfASavedDocumentBeforeTheNextKey)
{
    enter_graphics(2);
    load("abc\r\n");
    edit.doc_clean = 1;
    std::snprintf(document_name, sizeof document_name, "LETTER.HAN");
    draw_status_line();
    const int row = shared::text_rows + 2;
    std::vector<uint8_t> clean = row_picture(row);
    type_keys(us_keys("x"));
    EXPECT_EQ(edit.doc_clean, 0);
    std::vector<uint8_t> changed = row_picture(row);
    // Only the name's 22 cells (byte columns 50 to 71) differ, and all of them are greyed.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) {
            bool in_name = x >= 50 && x < 72;
            if (!in_name) { ASSERT_EQ(changed[y * 80 + x], clean[y * 80 + x]) << x << "," << y; }
        }
    int greyed = 0;
    for (int x = 50; x < 72; ++x)
        greyed += changed[3 * 80 + x] != clean[3 * 80 + x] || changed[4 * 80 + x] != clean[4 * 80 + x];
    EXPECT_EQ(greyed, 22);
    draw_status_line();  // a redrawn status line keeps it greyed
    EXPECT_EQ(row_picture(row), changed);
}

}  // namespace
}  // namespace kevo
