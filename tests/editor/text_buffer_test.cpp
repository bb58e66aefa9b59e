#include <random>

#include "document_fixture.h"
#include "johab_literal.h"

namespace kevo {
namespace {

using TextBuffer = DocumentTest;

const std::string ga = JOHAB("가");        // 0x88 0x61: a second byte below 0x80
const std::string gak = JOHAB("각");       // 0x88 0x62
const std::string high_pair = "\xB1\xA1";  // a Johab code whose second byte is also high

TEST_F(TextBuffer, CharacterTests)
{
    struct Case {
        std::string bytes;
        int pair, line_pair;
    } cases[] = {
        {ga, 1, 0},         {"\x88 ", 0, 0},     // a high byte before a space is a 1-byte character
        {"\x88\x1F", 0, 0}, {"\xD4\xC4", 1, 1},  // a box character
        {"\xD4\x41", 1, 0},                      // a symbol byte pair that is no line character
        {"ab", 0, 0},
    };
    for (const Case& c : cases) {
        auto p = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(is_pair(p), c.pair) << c.bytes;
        EXPECT_EQ(is_line_pair(p), c.line_pair) << c.bytes;
    }
    EXPECT_TRUE(is_box_code(0xB3));
    EXPECT_TRUE(is_box_code(0x5A));
    EXPECT_FALSE(is_box_code(0xB2));
    EXPECT_FALSE(is_box_code(0xDB));
}

TEST_F(TextBuffer, SplitsPairCountsHighBytesFromTheRunStart)
{
    struct Case {
        std::string line;
        std::vector<int> splits;  // for columns 0..size
    } cases[] = {
        {ga + "a", {0, 1, 0, 0}},
        {high_pair + high_pair, {0, 1, 0, 1, 0}},
        {ga + ga, {0, 1, 0, 1, 0}},
        {ga + high_pair + ga, {0, 1, 0, 1, 0, 1, 0}},
        {"a" + high_pair + "b", {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto p = reinterpret_cast<const uint8_t*>(c.line.data());
        for (size_t col = 0; col < c.splits.size(); ++col)
            EXPECT_EQ(splits_pair(p, uint16_t(col)), c.splits[col]) << "column " << col;
    }
}

TEST_F(TextBuffer, LinesAreEndedOnlyByCrLfPairs)
{
    load("ab\r\ncd\re\nf\r\n\r\ng");
    EXPECT_EQ(edit.line_count, 3);
    EXPECT_EQ(line_length(at(0)), 2);
    EXPECT_EQ(line_length(at(4)), 6);  // the lone CR and LF belong to the line
    EXPECT_EQ(line_length(at(12)), 0);
    EXPECT_EQ(line_length(at(14)), 1);         // the last line ends at the end of the text
    EXPECT_EQ(count_breaks(at(0), at(3)), 1);  // a CR just before the range end counts
    EXPECT_EQ(count_breaks(at(3), at(15)), 2);

    EXPECT_EQ(lines_forward(at(0), 0), at(0));
    EXPECT_EQ(lines_forward(at(0), 2), at(12));
    EXPECT_EQ(lines_forward(at(5), 1), at(12));
    EXPECT_EQ(lines_forward(at(0), 9), edit.text_end);
    EXPECT_EQ(lines_back(at(9), 0), at(4));
    EXPECT_EQ(lines_back(at(14), 2), at(4));
    EXPECT_EQ(lines_back(at(14), 9), at(0));
    EXPECT_EQ(lines_back(at(14), 9, at(4)), at(4));
}

TEST_F(TextBuffer, CountBreaksNearAgreesWithADirectCountForEveryRange)
{
    load("a\r\n\r\nbc\rd\n\r\nef\r\ng");
    for (uint8_t* a = edit.text_start; a <= edit.text_end; ++a)
        for (uint8_t* b = a; b <= edit.text_end; ++b)
            ASSERT_EQ(count_breaks_near(a, b), count_breaks(a, b)) << a - edit.text_start << " " << b - edit.text_start;
}

TEST_F(TextBuffer, OpenGapStopsAtTheTextLimitWithMessage40)
{
    for (uint16_t n : {1, 2, 3}) {
        load_filled(text_limit - n + 1);
        edit.block_begin = at(10), edit.block_end = at(20), edit.block_len = 10;
        move_to(at(100));
        redraw_flags = 0;
        std::string before = text();
        EXPECT_EQ(open_gap(n, 'q'), 0);
        EXPECT_EQ(error_code, error_no_memory);
        EXPECT_EQ(text(), before);
        EXPECT_EQ(edit.doc_clean, 1);
        EXPECT_EQ(redraw_flags, 0);
        EXPECT_EQ(edit.block_end, at(20));
        EXPECT_EQ(cursor_offset(), 100u);

        error_code = 0;
        load_filled(text_limit - n);
        move_to(at(100));
        EXPECT_EQ(open_gap(n, 'q'), 1);
        EXPECT_EQ(error_code, 0);
        EXPECT_EQ(size_t(edit.text_end - edit.text_start), text_limit);
        EXPECT_EQ(*at(100), 'q');
        EXPECT_EQ(*edit.text_end, 0);
    }
}

TEST_F(TextBuffer, OpenGapShiftsTheTailAndCountsLineBreaks)
{
    load("abc\r\nd");
    move_to(at(1));
    redraw_flags = 0;
    ASSERT_EQ(open_gap(2, '\r'), 1);
    EXPECT_EQ(text(), "a\r\nbc\r\nd");
    EXPECT_EQ(edit.line_count, 2);
    EXPECT_EQ(redraw_flags, 0);  // the caller asks for the split's redraw
    EXPECT_EQ(edit.doc_clean, 0);

    ASSERT_EQ(open_gap(3, 'x'), 1);
    // The cursor is on the 'x'; the two bytes behind it are spaces until the caller fills them.
    EXPECT_EQ(text(), "ax  \r\nbc\r\nd");
    EXPECT_EQ(edit.line_count, 2);
    EXPECT_EQ(redraw_flags, redraw_cursor_row);

    // At the end of the text, on a buffer of 0 bytes (which would end the text early).
    poison = 0;
    for (uint8_t ch : {uint8_t('x'), byte_cr}) {
        load("ab");
        move_to(edit.text_end);
        ASSERT_EQ(open_gap(4, ch), 1);
        EXPECT_EQ(text(), ch == byte_cr ? "ab\r\n  " : "abx   ");
        EXPECT_EQ(line_length(edit.text_start), ch == byte_cr ? 2 : 6);
        expect_invariants();
    }
}

TEST_F(TextBuffer, InsertingMovesOnlyTheMarksBehindTheCursor)
{
    struct Case {
        size_t cursor, begin_after, end_after;
    } cases[] = {
        {2, 7, 12},   // before the block: both move
        {5, 5, 12},   // at block_begin: the insertion joins the block
        {7, 5, 12},   // inside
        {10, 5, 10},  // at block_end: stays outside
        {12, 5, 10},
    };
    for (const Case& c : cases) {
        load("0123456789abcdef");
        edit.block_begin = at(5), edit.block_end = at(10), edit.block_len = 5;
        move_to(at(c.cursor));
        ASSERT_EQ(open_gap(2, '-'), 1);
        EXPECT_EQ(edit.block_begin, at(c.begin_after)) << c.cursor;
        EXPECT_EQ(edit.block_end, at(c.end_after)) << c.cursor;
        EXPECT_EQ(edit.block_len, c.end_after - c.begin_after);
    }
}

TEST_F(TextBuffer, DeletingAdjustsTheBlockByTheFirstMatchingRule)
{
    struct Case {
        size_t from, count, begin_after, end_after;
    } cases[] = {
        {3, 9, 3, 3},                  // the whole block inside the range: it is gone
        {5, 5, 5, 5},   {1, 2, 3, 8},  // before the block
        {3, 4, 3, 6},                  // starts before, ends inside
        {6, 2, 5, 8},                  // inside
        {8, 4, 5, 8},                  // starts inside: the end is cut to the cursor
        {10, 3, 5, 10},                // behind the block
    };
    for (const Case& c : cases) {
        load("0123456789abcdef");
        edit.block_begin = at(5), edit.block_end = at(10), edit.block_len = 5;
        move_to(at(c.from));
        ASSERT_EQ(delete_bytes(uint16_t(c.count)), 1);
        EXPECT_EQ(edit.block_begin, at(c.begin_after)) << c.from << "+" << c.count;
        EXPECT_EQ(edit.block_end, at(c.end_after)) << c.from << "+" << c.count;
        EXPECT_EQ(edit.block_len, c.end_after - c.begin_after);
        EXPECT_EQ(text().size(), 16 - c.count);
    }
}

TEST_F(TextBuffer, DeleteBytesCountsLinesAndRefusesTheEnd)
{
    load("ab\r\ncd\r\nef\r\ngh");
    move_to(at(1));
    redraw_flags = 0;
    ASSERT_EQ(delete_bytes(5), 1);
    EXPECT_EQ(text(), "a\r\nef\r\ngh");
    EXPECT_EQ(edit.line_count, 2);
    EXPECT_EQ(redraw_flags, 0);  // lines were joined: the caller asks for the redraw
    move_to(at(0));
    ASSERT_EQ(delete_bytes(1), 1);
    EXPECT_EQ(redraw_flags, redraw_cursor_row);
    EXPECT_EQ(text(), "\r\nef\r\ngh");

    move_to(edit.text_end);
    std::string before = text();
    EXPECT_EQ(delete_bytes(1), 0);
    move_to(at(2));
    EXPECT_EQ(delete_bytes(0), 0);
    EXPECT_EQ(text(), before);

    // More than is left removes the rest and keeps the terminator.
    ASSERT_EQ(delete_bytes(50), 1);
    EXPECT_EQ(text(), "\r\n");
    EXPECT_EQ(edit.line_count, 1);
    expect_invariants();
}

TEST_F(TextBuffer, DeletingBetweenALoneCrAndALoneLfMakesALineEnd)
{
    load("ab\rxy\ncd");
    move_to(at(3));
    ASSERT_EQ(delete_bytes(2), 1);
    EXPECT_EQ(text(), "ab\r\ncd");
    EXPECT_EQ(edit.line_count, 1);
    EXPECT_EQ(cursor_offset(), 2u);  // on the new line end, not inside it
    expect_invariants();
}

TEST_F(TextBuffer, MarksOfAnEmptyBlockNeverPointBehindTheText)
{
    load("0123456789abcdef");
    edit.block_begin = at(14), edit.block_end = at(12), edit.block_len = 0;  // begin after end
    move_to(at(4));
    ASSERT_EQ(delete_bytes(10), 1);
    expect_invariants();
    EXPECT_EQ(edit.block_begin, at(4));
    EXPECT_EQ(edit.block_end, at(4));
}

TEST_F(TextBuffer, EmptyDocument)
{
    EXPECT_EQ(edit.text_end, edit.text_start);
    EXPECT_EQ(buffer[0], 0);
    cursor_right();
    cursor_left();
    move_lines(1);
    move_lines(-1);
    EXPECT_EQ(edit.cursor, edit.text_start);
    EXPECT_EQ(line(), 0);
    EXPECT_EQ(column(), 0);
    expect_invariants();
}

TEST_F(TextBuffer, ResetEmptiesEverythingAndEndsTheSyllable)
{
    load("ab\r\ncd\r\nef");
    move_to(at(9));
    edit.block_begin = at(1), edit.block_end = at(5), edit.block_len = 4, edit.block_shown = 0;
    ASSERT_EQ(open_gap(2, ' '), 1);
    composing = 1, syl_initial = 2;
    reset_document();
    EXPECT_EQ(edit.text_end, edit.text_start);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(edit.line_count, 0);
    EXPECT_EQ(line(), 0);
    EXPECT_EQ(column(), 0);
    EXPECT_EQ(edit.goal_column, 0);
    EXPECT_EQ(edit.block_len, 0);
    EXPECT_EQ(edit.block_end, edit.text_start);
    EXPECT_EQ(edit.block_shown, 1);
    EXPECT_EQ(edit.doc_clean, 1);
    EXPECT_FALSE(composing);
    EXPECT_EQ(syl_initial, 0);
    expect_invariants();
}

TEST_F(TextBuffer, HorizontalMovesStepOverPairsAndLineEnds)
{
    load("xy\r\n" + ga + "a\r\n" + high_pair + high_pair);
    move_to(at(4));
    cursor_right();
    EXPECT_EQ(column(), 2);
    cursor_right();
    EXPECT_EQ(column(), 3);
    cursor_right();  // over the CR LF
    EXPECT_EQ(line(), 2);
    EXPECT_EQ(column(), 0);
    cursor_right();
    cursor_right();
    EXPECT_EQ(column(), 4);
    cursor_right();  // at the end of the text
    EXPECT_EQ(column(), 4);
    cursor_left();
    EXPECT_EQ(column(), 2);
    cursor_left();
    cursor_left();  // before the CR LF of the line above
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(column(), 3);
    EXPECT_EQ(edit.goal_column, 3);
    move_to(at(0));
    cursor_left();
    EXPECT_EQ(edit.cursor, edit.text_start);
    expect_invariants();
}

TEST_F(TextBuffer, VerticalMovesAimAtTheGoalColumn)
{
    load("0123456789\r\nabc\r\n" + ga + ga + ga + "\r\n0123456789");
    move_to(at(8));
    move_lines(1);
    EXPECT_EQ(column(), 3);  // the shorter line's end
    move_lines(1);
    EXPECT_EQ(column(), 6);  // the goal column 8 would be beyond this line
    move_to(lines_back(edit.cursor, 0) + 5);
    EXPECT_EQ(column(), 4);  // a column inside a pair goes to its first byte
    move_lines(1);
    EXPECT_EQ(column(), 5);  // the goal column is where the pair was aimed at
    move_lines(1);           // on the last line: nothing moves
    EXPECT_EQ(line(), 3);
    EXPECT_EQ(column(), 5);
    move_lines(-9);
    EXPECT_EQ(line(), 0);
    EXPECT_EQ(column(), 5);
    expect_invariants();
}

TEST_F(TextBuffer, SetColumnUpdatesThePositionShown)
{
    load("abc");
    position_stale = false;
    cursor_right();
    EXPECT_TRUE(position_stale);
}

// A window of 4 cursor rows (0..3) over 12 lines "L0".."L11".
class View : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        shared::text_rows = 3;
        std::string text;
        for (int i = 0; i < 12; ++i) text += (i ? "\r\nL" : "L") + std::to_string(i);
        load(text);
    }
    void go_to_line(uint16_t n) { move_to(lines_forward(edit.text_start, n)); }
};

TEST_F(View, ScrollingOneRowAtTheWindowEdges)
{
    go_to_line(3);
    EXPECT_EQ(edit.cursor_row, 3);
    EXPECT_EQ(edit.top_line, 0);

    struct Case {
        uint16_t before, after;
    } down_cases[] = {
        {0, 0x110}, {0x2000, 0x480}, {0x400, 0x8000}, {0x110, 0x8000}, {0x480, 0x8000}, {0x8000, 0x8000},
    };
    for (const Case& c : down_cases) {
        redraw_flags = c.before;
        uint16_t top = edit.top_line;
        move_lines(1);
        EXPECT_EQ(redraw_flags, c.after) << std::hex << c.before;
        EXPECT_EQ(edit.top_line, top + 1);
        EXPECT_EQ(edit.cursor_row, 3);
    }

    go_to_line(edit.top_line);
    EXPECT_EQ(edit.cursor_row, 0);
    struct Case up_cases[] = {
        {0, 0x801},
        {0x400, 0xC01},
        {0x801, 0x8801},
    };
    for (const Case& c : up_cases) {
        redraw_flags = c.before;
        uint16_t top = edit.top_line;
        move_lines(-1);
        EXPECT_EQ(redraw_flags, c.after) << std::hex << c.before;
        EXPECT_EQ(edit.top_line, top - 1);
        EXPECT_EQ(edit.cursor_row, 0);
    }
}

TEST_F(View, JumpsRedrawEverythingAndKeepTheCursorRow)
{
    go_to_line(2);
    redraw_flags = 0;
    go_to_line(10);
    EXPECT_EQ(redraw_flags, redraw_all);
    EXPECT_EQ(edit.cursor_row, 2);
    EXPECT_EQ(edit.top_line, 8);

    redraw_flags = 0;
    go_to_line(9);  // inside the window: no redraw
    EXPECT_EQ(redraw_flags, 0);
    EXPECT_EQ(edit.cursor_row, 1);

    go_to_line(0);  // above the window, nearer the start than the cursor row
    EXPECT_EQ(edit.top_line, 0);
    EXPECT_EQ(edit.cursor_row, 0);

    move_lines(3);
    move_lines(int(shared::text_rows) + 1);  // one page down
    EXPECT_EQ(line(), 7);
    EXPECT_EQ(edit.cursor_row, 3);
    move_to(edit.text_end);
    EXPECT_EQ(line(), 11);
    expect_invariants();
}

TEST_F(TextBuffer, HorizontalScrollingAtTheWindowEdge)
{
    window_width = 10;  // cursor columns 0..8
    load("a" + ga + ga + ga + "bcde\r\n0123456789012345678");
    move_to(at(13));  // the second line
    set_column(8);
    EXPECT_EQ(edit.horizontal_offset, 0);
    EXPECT_EQ(redraw_flags, 0);
    set_column(9);
    EXPECT_EQ(edit.horizontal_offset, 1);
    EXPECT_EQ(edit.cursor_column, 8);
    EXPECT_EQ(redraw_flags, redraw_all);
    set_column(0);
    EXPECT_EQ(edit.horizontal_offset, 0);
    EXPECT_EQ(edit.cursor_column, 0);

    // First line: column 10 would put the window's first column on column 2,
    // the second byte of a pair; the window moves one further right.
    move_lines(-1);
    set_column(10);
    EXPECT_EQ(edit.horizontal_offset, 3);
    EXPECT_EQ(edit.cursor_column, 7);
    set_column(1);  // left of the window
    EXPECT_EQ(edit.horizontal_offset, 1);
    EXPECT_EQ(edit.cursor_column, 0);
    expect_invariants();
}

// Random edits and moves over Hangul and English text keep every invariant.
TEST_F(TextBuffer, RandomEditsKeepTheInvariants)
{
    shared::text_rows = 5;
    window_width = 12;
    std::mt19937 rng(7);
    const std::string pieces[] = {"a", " ", "\r\n", ga, gak, high_pair, "\r", "\n"};
    std::string text;
    for (int i = 0; i < 300; ++i) text += pieces[rng() % 8];
    load(text);
    for (int step = 0; step < 3000; ++step) {
        switch (rng() % 9) {
        case 0: cursor_right(); break;
        case 1: cursor_left(); break;
        case 2: move_lines(int(rng() % 9) - 4); break;
        case 3: move_to(lines_forward(edit.text_start, uint16_t(rng() % 60))); break;
        case 4:
            if (open_gap(2, '\r')) move_to(edit.cursor + 2);
            break;
        case 5:
            if (!at_line_end(edit.cursor)) delete_bytes(is_pair(edit.cursor) ? 2 : 1);
            break;
        case 6:
            if (open_gap(2, ' ')) edit.cursor[0] = 0xB1, edit.cursor[1] = 0xA1;
            break;
        case 7: {
            uint8_t* p = lines_back(edit.cursor, 0);
            move_to(p + line_length(p));
            break;
        }
        case 8:
            edit.block_begin = lines_back(edit.cursor, 1);
            edit.block_end = edit.cursor;
            edit.block_len = uint16_t(edit.block_end - edit.block_begin);
            break;
        }
        expect_invariants();
        if (HasFailure()) FAIL() << "after step " << step;
    }
}

}  // namespace
}  // namespace kevo
