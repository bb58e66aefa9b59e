// The block commands on a document of the real buffer size: marks, copy,
// move and delete, the text they leave and where the cursor and view end up.
#include <algorithm>

#include "buffer/redraw_flags.h"
#include "display/document_view.h"
#include "document_fixture.h"
#include "editor/block_commands.h"
#include "editor/commands.h"
#include "editor/line_drawing.h"
#include "editor/search_replace.h"
#include "johab_literal.h"
#include "ui/screen_windows.h"

namespace kevo {
namespace {

class Blocks : public DocumentTest {
protected:
    // Marks [begin, end) with ^K B and ^K K, then puts the cursor at `cursor`.
    void mark(size_t begin, size_t end, size_t cursor)
    {
        move_to(at(begin));
        mark_block_begin();
        move_to(at(end));
        mark_block_end();
        move_to(at(cursor));
        redraw_flags = 0;
    }
    size_t begin_offset() const { return size_t(edit.block_begin - edit.text_start); }
    size_t end_offset() const { return size_t(edit.block_end - edit.text_start); }
    std::string block_text() const { return std::string(edit.block_begin, edit.block_end); }
    // The text of the window's first row.
    std::string first_row() const
    {
        uint8_t* p = lines_back(edit.line_start, edit.cursor_row);
        return std::string(p, p + line_length(p));
    }
};

// Lines "line 00", "line 01", ..., each 9 bytes with its line end (from
// line 100 on the number takes one more byte).
std::string numbered_lines(int n)
{
    std::string text;
    char line[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "line %02d\r\n", i);
        text += line;
    }
    return text;
}

TEST_F(Blocks, MarksMakeABlockOnlyWhenBeginLiesBeforeEnd)
{
    load("abcdefgh");
    mark(2, 5, 0);
    EXPECT_EQ(edit.block_len, 3);
    EXPECT_EQ(edit.block_shown, 1);

    // Setting the same end again changes nothing on the screen.
    move_to(at(5));
    redraw_flags = 0;
    mark_block_end();
    EXPECT_EQ(redraw_flags, 0);

    // End before begin: no block, and copy, move and delete leave the text alone.
    mark(5, 2, 7);
    EXPECT_EQ(edit.block_len, 0);
    EXPECT_EQ(redraw_flags, 0);
    copy_block();
    move_block();
    delete_block();
    EXPECT_EQ(text(), "abcdefgh");
    EXPECT_EQ(cursor_offset(), 7u);

    // A hidden block comes back with a mark, and shows again.
    mark(2, 5, 7);
    toggle_block();
    redraw_flags = 0;
    mark_block_end();
    EXPECT_EQ(edit.block_shown, 1);
    EXPECT_EQ(redraw_flags, redraw_all);
}

TEST_F(Blocks, ToggleHidesTheBlockFromCopyMoveAndDelete)
{
    load("abcdefgh");
    mark(2, 5, 7);
    toggle_block();
    EXPECT_EQ(edit.block_shown, 0);
    EXPECT_EQ(redraw_flags, redraw_all);
    copy_block();
    move_block();
    delete_block();
    EXPECT_EQ(text(), "abcdefgh");
    toggle_block();
    EXPECT_EQ(edit.block_shown, 1);
    EXPECT_EQ(edit.block_len, 3);

    // Without a block the highlight flag changes but nothing is redrawn.
    mark(5, 2, 0);
    redraw_flags = 0;
    toggle_block();
    toggle_block();
    EXPECT_EQ(redraw_flags, 0);
}

struct BlockCase {
    const char* what;
    std::string text;
    size_t begin, end, cursor;
    std::string after;
    size_t new_begin, new_cursor;  // the block keeps its length
};

TEST_F(Blocks, CopyPutsTheCopyAtTheCursorAndMarksIt)
{
    const BlockCase cases[] = {
        {"cursor before the block", "ab[cd]ef", 2, 6, 0, "[cd]ab[cd]ef", 0, 0},
        {"cursor after the block", "ab[cd]ef", 2, 6, 7, "ab[cd]e[cd]f", 7, 7},
        {"cursor at the begin mark", "ab[cd]ef", 2, 6, 2, "ab[cd][cd]ef", 2, 2},
        {"cursor at the end mark", "ab[cd]ef", 2, 6, 6, "ab[cd][cd]ef", 6, 6},
        {"lines in the block", "x\r\nab\r\ncd\r\ny", 3, 9, 12, "x\r\nab\r\ncd\r\nyab\r\ncd", 12, 12},
        {"cursor inside the block", "ab[cd]ef", 2, 6, 4, "ab[cd]ef", 2, 4},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        mark(c.begin, c.end, c.cursor);
        copy_block();
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(begin_offset(), c.new_begin);
        EXPECT_EQ(edit.block_len, c.end - c.begin);
        EXPECT_EQ(cursor_offset(), c.new_cursor);
        EXPECT_EQ(block_text(), c.text.substr(c.begin, c.end - c.begin));
        expect_invariants();
    }
}

// ^K O with two windows: the other window's shown block comes to the cursor and
// becomes this window's block, its line ends counted; the other block stays.
TEST_F(Blocks, CopyFromTheOtherWindow)
{
    std::string other_text = "xx\r\nyy\r\nzz";
    EditState& other = parked_window.edit;
    const EditState kept = other;
    auto* o = reinterpret_cast<uint8_t*>(other_text.data());
    other.text_start = o;
    other.text_end = o + other_text.size();
    other.block_begin = o + 2;
    other.block_end = o + 7;  // "\r\nyy\r": one whole line end, a CR without its LF
    other.block_len = 5;
    other.block_shown = 0;
    window_count = 2;

    load("ab\r\ncd");
    mark(0, 1, 4);  // this window's own block "a"
    block_command('O');
    EXPECT_EQ(text(), "ab\r\ncd") << "a hidden block in the other window is not copied";

    other.block_shown = 1;
    block_command('O');
    EXPECT_EQ(text(), "ab\r\n\r\nyy\rcd");
    EXPECT_EQ(block_text(), "\r\nyy\r");
    EXPECT_EQ(begin_offset(), 4u);
    EXPECT_EQ(edit.line_count, 2);
    EXPECT_EQ(redraw_flags, redraw_all);
    EXPECT_EQ(other_text, "xx\r\nyy\r\nzz");
    EXPECT_EQ(other.block_len, 5);

    window_count = 1;
    other = kept;
}

TEST_F(Blocks, CopyIntoAFullBufferChangesNothing)
{
    load_filled(text_limit - 2);
    mark(10, 13, 100);
    std::string before = text();
    error_code = 0;
    copy_block();
    EXPECT_EQ(error_code, error_no_memory);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(begin_offset(), 10u);
    EXPECT_EQ(edit.block_len, 3);
    EXPECT_EQ(cursor_offset(), 100u);

    // With exactly the room it needs the copy fits.
    load_filled(text_limit - 3);
    mark(10, 13, 100);
    copy_block();
    EXPECT_EQ(edit.text_end - edit.text_start, text_limit);
    EXPECT_EQ(block_text(), before.substr(10, 3));
    expect_invariants();
}

TEST_F(Blocks, MoveTakesTheBlockToTheCursor)
{
    const BlockCase cases[] = {
        {"block before the cursor", "ab[cd]efg", 2, 6, 8, "abef[cd]g", 4, 4},
        {"block after the cursor", "ab[cd]efg", 2, 6, 1, "a[cd]befg", 1, 1},
        {"cursor at the end mark", "ab[cd]efg", 2, 6, 6, "ab[cd]efg", 2, 2},
        {"block of lines", "x\r\n[a\r\nb]\r\nyz\r\n", 3, 9, 15, "x\r\n\r\nyz\r\n[a\r\nb]", 9, 9},
        {"cursor at the begin mark", "ab[cd]efg", 2, 6, 2, "ab[cd]efg", 2, 2},
        {"cursor inside the block", "ab[cd]efg", 2, 6, 4, "ab[cd]efg", 2, 4},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        uint16_t lines = edit.line_count;
        mark(c.begin, c.end, c.cursor);
        move_block();
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(begin_offset(), c.new_begin);
        EXPECT_EQ(edit.block_len, c.end - c.begin);
        EXPECT_EQ(block_text(), c.text.substr(c.begin, c.end - c.begin));
        EXPECT_EQ(cursor_offset(), c.new_cursor);
        EXPECT_EQ(edit.line_count, lines);
        expect_invariants();
    }
}

TEST_F(Blocks, MoveRotatesInChunksAndNeedsNoFreeRoom)
{
    struct Case {
        size_t begin, len, cursor;
    } cases[] = {
        {5600, 100, 1100},   // 4500 bytes between cursor and block go behind it: 2000, 2000, 500
        {1000, 4500, 9000},  // a block of 4500 bytes goes to the cursor the same way
        {1000, 100, 5600},
        {0, 1, size_t(text_limit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("block at " + std::to_string(c.begin) + ", cursor at " + std::to_string(c.cursor));
        load(numbered_lines(7300).substr(0, text_limit));  // full, and no two lines alike
        ASSERT_EQ(edit.text_end - edit.text_start, text_limit);
        std::string want = text();
        auto b = want.begin();
        if (c.begin < c.cursor)
            std::rotate(b + long(c.begin), b + long(c.begin + c.len), b + long(c.cursor));
        else
            std::rotate(b + long(c.cursor), b + long(c.begin), b + long(c.begin + c.len));
        uint16_t lines = edit.line_count;
        mark(c.begin, c.begin + c.len, c.cursor);
        move_block();
        EXPECT_EQ(text(), want);
        EXPECT_EQ(edit.line_count, lines);
        EXPECT_EQ(begin_offset(), c.begin < c.cursor ? c.cursor - c.len : c.cursor);
        EXPECT_EQ(edit.block_len, c.len);
        EXPECT_EQ(edit.cursor, edit.block_begin);
        expect_invariants();
    }
}

struct ViewCase {
    const char* what;
    int begin_line, end_line;  // the block: whole lines [begin_line, end_line)
    int top_line, cursor_line, cursor_column;
    bool same_first_row;  // the window's first row keeps its text
};

// Blocks inside the window, straddling its first row, ending at it and wholly
// above it, with the cursor well down the window.
const ViewCase view_cases[] = {
    {"three lines above the cursor, in the window", 12, 15, 10, 18, 3, true},
    {"from above the window into it", 8, 12, 10, 18, 3, false},
    {"ending at the window's first line", 7, 10, 10, 18, 3, true},
    {"wholly above the window", 2, 5, 10, 18, 3, true},
    {"on the cursor's line", 18, 18, 10, 18, 6, true},
};

class BlockView : public Blocks {
protected:
    // Marks the block of c, then puts the window and the cursor where c says.
    void set_up(const ViewCase& c)
    {
        load(numbered_lines(60));
        size_t begin = size_t(c.begin_line) * 9, end = size_t(c.end_line) * 9;
        if (begin == end) end += 2;  // "li" of the cursor's line
        mark(begin, end, 0);
        move_lines(int(shared::text_rows));
        move_lines(c.top_line);
        move_lines(c.cursor_line - line());
        set_column(uint16_t(c.cursor_column));
        ASSERT_EQ(edit.top_line, c.top_line);
        first = first_row();
        block = block_text();
        redraw_flags = 0;
    }
    std::string first, block;
};

TEST_F(BlockView, MoveFromAboveKeepsTheWindowOnTheSameText)
{
    for (const ViewCase& c : view_cases) {
        SCOPED_TRACE(c.what);
        set_up(c);
        move_block();
        EXPECT_EQ(block_text(), block);
        EXPECT_EQ(edit.cursor, edit.block_begin);
        if (c.same_first_row) { EXPECT_EQ(first_row(), first); }
        EXPECT_EQ(redraw_flags, redraw_all);
        EXPECT_EQ(edit.doc_clean, 0);
        expect_invariants();
    }
}

TEST_F(BlockView, DeleteKeepsTheCursorOnTheSameCharacter)
{
    for (const ViewCase& c : view_cases) {
        SCOPED_TRACE(c.what);
        set_up(c);
        std::string rest(edit.cursor, edit.text_end);
        delete_block();
        EXPECT_EQ(std::string(edit.cursor, edit.text_end), rest);
        EXPECT_EQ(edit.block_len, 0);
        EXPECT_EQ(edit.text_end - edit.text_start, long(60 * 9 - block.size()));
        if (c.same_first_row) { EXPECT_EQ(first_row(), first); }
        EXPECT_EQ(edit.goal_column, column());
        expect_invariants();
    }
}

TEST_F(Blocks, DeleteWithTheCursorInsideOrBeforeTheBlock)
{
    const BlockCase cases[] = {
        {"cursor inside", "ab\r\n[cd\r\nef]gh", 4, 12, 9, "ab\r\ngh", 4, 4},
        {"cursor before", "ab\r\n[cd\r\nef]gh", 4, 12, 1, "ab\r\ngh", 4, 1},
        {"cursor at the end mark", "ab\r\n[cd\r\nef]gh", 4, 12, 12, "ab\r\ngh", 4, 4},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        mark(c.begin, c.end, c.cursor);
        delete_block();
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(edit.block_len, 0);
        EXPECT_EQ(cursor_offset(), c.new_cursor);
        EXPECT_EQ(edit.line_count, 1);
        expect_invariants();
    }
}

TEST_F(Blocks, LoneCrAndLfMeetingAtTheBlockEdgesAreCountedAsALineEnd)
{
    // A lone CR before the block and a lone LF behind it form a line end once
    // the block leaves from between them.
    load("a\rXY\nb");
    mark(2, 4, 6);
    delete_block();
    EXPECT_EQ(text(), "a\r\nb");
    EXPECT_EQ(edit.line_count, 1);
    expect_invariants();

    load("a\rXY\nb");
    mark(2, 4, 6);
    move_block();
    EXPECT_EQ(text(), "a\r\nbXY");
    EXPECT_EQ(edit.line_count, 1);
    EXPECT_EQ(block_text(), "XY");
    expect_invariants();

    // A copied block that ends in a lone CR joins a lone LF at the cursor.
    load("Q\rb\nc");
    mark(0, 2, 3);
    copy_block();
    EXPECT_EQ(text(), "Q\rbQ\r\nc");
    EXPECT_EQ(edit.line_count, 1);
    expect_invariants();
}

TEST_F(Blocks, HangulBlocksMoveWhole)
{
    std::string text_in = std::string(JOHAB("가나다")) + "\r\n" + JOHAB("라마");
    load(text_in);
    mark(2, 4, 12);  // 나 to behind 마
    move_block();
    EXPECT_EQ(text(), std::string(JOHAB("가다")) + "\r\n" + JOHAB("라마나"));
    EXPECT_EQ(column(), 4);
    expect_invariants();
}

// Bytes written in place (overwrite typing, a symbol, the pen, a replacement)
// can make a 2-byte code around a mark: the block then takes the whole code,
// and ^K Y removes whole characters.
TEST_F(Blocks, MarksNeverStayInsideACodeWrittenInPlace)
{
    enum Action { hangul, hangul_twice, symbol, pen, replace };
    const std::string ga = JOHAB("가");
    const struct {
        Action action;
        std::string before;
        size_t begin, end, cursor;
        std::string after;
        size_t new_begin, new_end;
        std::string after_delete;
    } cases[] = {
        {hangul, "abcdef", 2, 4, 1, "a" + ga + "def", 1, 4, "aef"},             // begin inside: to the start
        {hangul, "abcdef", 0, 2, 1, "a" + ga + "def", 0, 3, "def"},             // end inside: behind the code
        {hangul, "abcdef", 2, 2, 1, "a" + ga + "def", 1, 1, "a" + ga + "def"},  // meeting marks stay no block
        {hangul_twice, "abcdef", 0, 4, 1, "a" + ga + ga + "f", 0, 5, "f"},
        // clang-format off
        {symbol, "abc", 0, 1, 0, "\xD4\x87" "c", 0, 2, "c"},
        {pen, "abc", 1, 3, 0, "\xD4\xC4" "c", 0, 3, ""},
        // clang-format on
        {replace, "abc", 0, 1, 0, ga + "c", 0, 2, "c"},
        {replace, "xabc", 2, 4, 1, "x" + ga + "c", 1, 4, "x"},
    };
    insert_mode = 0;
    line_mode = line_draw;
    std::snprintf(search_string, sizeof search_string, "ab");
    std::snprintf(replace_string, sizeof replace_string, "%s", ga.c_str());
    for (const auto& c : cases) {
        load(c.before);
        mark(c.begin, c.end, c.cursor);
        edit.doc_clean = 0;
        switch (c.action) {
        case hangul:
            for (char k : std::string("rk")) jamo(k);
            break;
        case hangul_twice:
            for (char k : std::string("rkrk")) jamo(k);
            break;
        case symbol: put_symbol(0xD487); break;
        case pen: draw_step(dir_east); break;
        case replace: replace_at_cursor(); break;
        }
        end_composition();
        SCOPED_TRACE(c.before + " marked " + std::to_string(c.begin) + ".." + std::to_string(c.end));
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(begin_offset(), c.new_begin);
        EXPECT_EQ(end_offset(), c.new_end);
        expect_invariants();
        delete_block();
        EXPECT_EQ(text(), c.after_delete);
    }
}

}  // namespace
}  // namespace kevo
