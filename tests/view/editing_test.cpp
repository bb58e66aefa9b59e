// Keys typed through the BIOS buffer, read_key and the dispatcher: the text
// and the cursor that come out.
#include "config_record.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "editor/commands.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "view_fixture.h"
#include "widgets/menus.h"

namespace kevo {
namespace {

// Only the word is given for each key, so a repeated key carries the default shift state.
Keys repeat(uint16_t word, int n) { return Keys(size_t(n), ViewTest::Key{word}); }

// Columns count from 0, and the whole text is compared afterwards, so one space too many or too
// few fails the case.
struct TabCase {
    int insert;
    std::string line;
    int from, to;       // columns
    std::string after;  // the text afterwards
};

// The expected columns presuppose a tab size of 8. Inserting fills up to the next multiple of 8:
// from column 3 that is 5 spaces, and from column 8, already a stop, it is a full 8. In overwrite
// mode spaces are added only where the line has no characters left to move over.
TEST_F(ViewTest, TabAndBackTabStopAtMultiplesOfTheTabSize)
{
    // clang-format off
    const TabCase tabs[] = {
        {1, "abc", 3, 8, "abc     "},
        {1, "abcdefg", 7, 8, "abcdefg "},
        {1, "abcdefgh", 8, 16, "abcdefgh        "},
        {1, "abcdefghij", 3, 8, "abc     defghij"},
        {0, "abcdefghijklmnop", 3, 8, "abcdefghijklmnop"},   // overwrite: the cursor moves
        {0, "abcde", 3, 8, "abcde   "},                  // and types spaces past the line end
    };
    // clang-format on
    for (const TabCase& c : tabs) {
        SCOPED_TRACE(c.line + " from " + std::to_string(c.from));
        insert_mode = uint8_t(c.insert);
        load(c.line);
        set_column(uint16_t(c.from));
        type_keys({{bios::tab}});
        EXPECT_EQ(column(), c.to);
        EXPECT_EQ(text(), c.after);
    }
    // Each pair is the start column and the expected one. Shift-Tab goes to the nearest stop
    // strictly to the left: 9 and 10 give 8, while 8 itself goes on to 0. Column 0 stays where it
    // is.
    const int back[][2] = {{10, 8}, {8, 0}, {0, 0}, {3, 0}, {17, 16}, {9, 8}};
    for (const auto& b : back) {
        load("abcdefghijklmnopqrstuvwxyz");
        set_column(uint16_t(b[0]));
        type_keys({{bios::shift_tab}});
        EXPECT_EQ(column(), b[1]) << "from " << b[0];
    }
    shared::tab_size = 0;  // a broken configuration counts as 1
    // The table above ends in overwrite mode, where a tab inside the line would only move the
    // cursor and leave the text as it was.
    insert_mode = 1;
    load("abc");
    set_column(1);
    type_keys({{bios::tab}});
    // With a step of 1 the next stop after column 1 is column 2, so exactly one space goes in.
    EXPECT_EQ(text(), "a bc");
}

// In insert mode with indentation on, the new line repeats the leading spaces of the split one: 4
// spaces put the cursor in column 4. A split at column 2, inside those spaces, adds none, because
// the 2 spaces right of the cursor move down and the cursor stands before them in column 0.
TEST_F(ViewTest, EnterSplitsLinesWithIndentation)
{
    struct EnterCase {
        int indent, insert;
        std::string text;
        int line, column;
        std::string after;
        int to_line, to_column;
    };
    // clang-format off
    const EnterCase cases[] = {
        {1, 1, "    indented line", 0, 10, "    indent\r\n    ed line", 1, 4},
        {1, 1, "    indented line", 0, 2, "  \r\n  indented line", 1, 0},
        {0, 1, "    indented line", 0, 10, "    indent\r\ned line", 1, 0},
        {1, 0, "one\r\ntwo", 0, 2, "one\r\ntwo", 1, 0},       // overwrite: only moves
        {1, 0, "one\r\ntwo", 1, 2, "one\r\ntwo", 1, 0},       // on the last line too
    };
    // clang-format on
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.column));
        indent_mode = uint8_t(c.indent);
        insert_mode = uint8_t(c.insert);
        load(c.text);
        // The line comes first, because the column is then set within the line the cursor has
        // reached.
        move_lines(c.line);
        set_column(uint16_t(c.column));
        type_keys({{bios::enter}});
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(line(), c.to_line);
        EXPECT_EQ(column(), c.to_column);
        expect_invariants();
    }
}

// Columns are byte offsets and a Hangul syllable takes two bytes. A deletion at a line end must
// take CR and LF together. Ctrl-T takes either a word or a run of separators, never both in one
// press: on "two, three" it leaves the comma and the space.
TEST_F(ViewTest, DeletionsJoinAndCutLines)
{
    struct DeleteCase {
        const char* what;
        std::string text;
        int line, column;
        // A list rather than one key, since ^Q Y is a prefix followed by its letter.
        Keys keys;
        std::string after;
    };
    // clang-format off
    const DeleteCase cases[] = {
        {"Del at a line end joins", "ab\r\ncd", 0, 2, {{bios::del}}, "abcd"},
        {"Del at the text end does nothing", "ab\r\ncd", 1, 2, {{bios::del}}, "ab\r\ncd"},
        {"Del on a 2-byte code takes both bytes", JOHAB("가나"), 0, 0, {{bios::del}}, JOHAB("나")},
        {"Backspace at a line start joins", "ab\r\ncd", 1, 0, {{bios::backspace}}, "abcd"},
        {"Backspace at the text start does nothing", "ab", 0, 0, {{bios::backspace}}, "ab"},
        {"Ctrl-Y takes the line and its end", "ab\r\ncd\r\nef", 1, 1, {{bios::ctrl_y}}, "ab\r\nef"},
        {"Ctrl-Y on the last line keeps the line end before it", "ab\r\ncd", 1, 1, {{bios::ctrl_y}}, "ab\r\n"},
        {"^Q Y deletes to the line end", "abcdef\r\ngh", 0, 2, {{bios::ctrl_q}, {0x1579}}, "ab\r\ngh"},
        {"Ctrl-T on a word takes it", "one two, three", 0, 4, {{bios::ctrl_t}}, "one , three"},
        {"Ctrl-T on separators takes them", "one ,  two", 0, 3, {{bios::ctrl_t}}, "onetwo"},
        {"Ctrl-T at a line end joins and takes the separators", "one\r\n  two", 0, 3, {{bios::ctrl_t}}, "onetwo"},
        {"Ctrl-T takes a Hangul word whole", JOHAB("한글 abc"), 0, 0, {{bios::ctrl_t}}, " abc"},
    };
    // clang-format on
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        move_lines(c.line);
        set_column(uint16_t(c.column));
        error_code = 0;
        type_keys(c.keys);
        EXPECT_EQ(text(), c.after);
        expect_invariants();
    }
}

TEST_F(ViewTest, CursorKeysMoveByWordsLinesAndEnds)
{
    struct MoveCase {
        const char* what;
        std::string text;
        int line, column;
        uint16_t key;
        int to_line, to_column;
    };
    const std::string text = "alpha, beta(gamma)\r\nab   \r\n" + std::string(JOHAB("한글")) + " word";
    const MoveCase cases[] = {
        {"Ctrl-Right skips the word and the separators", text, 0, 0, bios::ctrl_right, 0, 7},
        {"Ctrl-Right over a parenthesis", text, 0, 7, bios::ctrl_right, 0, 12},
        {"Ctrl-Right across a line end", text, 0, 12, bios::ctrl_right, 1, 0},
        {"Ctrl-Left back to the word start", text, 0, 9, bios::ctrl_left, 0, 7},
        {"Ctrl-Left over separators to the previous word", text, 0, 7, bios::ctrl_left, 0, 0},
        {"Ctrl-Left over a Hangul word", text, 2, 5, bios::ctrl_left, 2, 0},
        {"Ctrl-Right over a Hangul word", text, 2, 0, bios::ctrl_right, 2, 5},
        {"End stops before trailing spaces", text, 1, 0, bios::end, 1, 2},
        {"Home", text, 0, 9, bios::home, 0, 0},
        {"Ctrl-PgDn goes to the text end", text, 0, 3, bios::ctrl_pgdn, 2, 9},
        {"Ctrl-PgUp goes to the text start", text, 2, 3, bios::ctrl_pgup, 0, 0},
        {"Down to a shorter line stops at its end", text, 0, 9, bios::down, 1, 5},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text);
        move_lines(c.line);
        set_column(uint16_t(c.column));
        // Vertical moves aim at the goal column, so it is set to match a cursor that was placed by
        // calls instead of keys.
        edit.goal_column = uint16_t(c.column);
        type_keys({{c.key}});
        EXPECT_EQ(line(), c.to_line);
        EXPECT_EQ(column(), c.to_column);
        expect_invariants();
    }
    // The goal column survives a short line in between.
    load("abcdefgh\r\nab\r\nabcdefgh");
    // The first Down can get no further than column 2 of "ab". The second returns to 6 only if the
    // goal was not lowered to 2 on the way.
    set_column(6);
    edit.goal_column = 6;
    type_keys({{bios::down}, {bios::down}});
    EXPECT_EQ(column(), 6);
}

// Overwriting replaces characters up to the line end and then extends the line, so the fourth
// letter over "bcd" is added before the CR. One byte typed over a two-byte syllable leaves a space
// in the second byte, which keeps the following syllable aligned.
TEST_F(ViewTest, TypingInBothModes)
{
    struct TypeCase {
        const char* what;
        int insert;
        std::string text;
        int column;
        Keys keys;
        std::string after;
    };
    // On the two-set layout the s could close the first syllable as its final ㄴ, but the vowel
    // after it makes it the initial of the next, hence 가나 and not 간 with a loose vowel.
    const Keys rksk = us_keys("rksk");
    const TypeCase cases[] = {
        {"insert", 1, "ad", 1, us_keys("bc"), "abcd"},
        {"overwrite", 0, "abcd\r\nx", 1, us_keys("XYZW"), "aXYZW\r\nx"},
        {"a letter over the first byte of a syllable", 0, JOHAB("가나"), 0, us_keys("x"),
         "x " + std::string(JOHAB("나"))},
        {"two-set syllables, Hangul on", 1, "", 0, rksk, JOHAB("가나")},
        {"a letter ends the syllable", 1, "", 0, us_keys("rk") + Keys{{bios::space, bios::shift}} + us_keys("a"),
         std::string(JOHAB("가")) + "a"},
        {"Right ends the syllable", 1, "", 0, us_keys("rk") + Keys{{bios::right}} + us_keys("rk"), JOHAB("가가")},
        {"Backspace takes back jamo, then letters", 1, "ab", 2, us_keys("rk") + repeat(bios::backspace, 3), "a"},
        {"overwrite Hangul over two letters keeps the line end", 0, "ab\r\ncd", 0, us_keys("rk"),
         std::string(JOHAB("가")) + "\r\ncd"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        insert_mode = uint8_t(c.insert);
        // Hangul is switched on exactly for the cases whose first key is r, so a new Hangul case
        // must start with that letter. The size test guards the access to the first key.
        hangul_mode = c.keys.size() && (c.keys[0].word & 0xFF) == 'r';
        load(c.text);
        set_column(uint16_t(c.column));
        type_keys(c.keys);
        EXPECT_EQ(text(), c.after);
        expect_invariants();
    }
    // Three-set: initial ㄱ, vowel ㅏ, final ㄱ twice give 갂; Alt-K switched the layout.
    hangul_mode = 1;
    insert_mode = 1;
    load("");
    // Alt-K is a toggle, so this step relies on the two-set layout being active before it.
    type_keys({{bios::alt_k}});
    EXPECT_EQ(keyboard_layout, layout_three_set);
    type_keys(us_keys("kfxx"));
    EXPECT_EQ(text(), JOHAB("갂"));
    // Alt-K while a syllable is in composition: 안 stays as typed on the two-set,
    // and the three-set vowel after it starts a syllable of its own.
    keyboard_layout = layout_two_set;
    load("");
    // On the two-set layout f is ㄹ, so the ㅏ in the result also shows that the new layout applies
    // from the very next key.
    type_keys(us_keys("dks") + Keys{{bios::alt_k}} + us_keys("f"));
    EXPECT_EQ(text(), JOHAB("안ㅏ"));
    expect_invariants();
}

TEST_F(ViewTest, InsertingIntoAFullBufferChangesNothing)
{
    // The three keys insert different amounts: one byte, a line end, and a run of spaces.
    const Keys tries[] = {us_keys("a"), {{bios::enter}}, {{bios::tab}}};
    for (const Keys& k : tries) {
        load_filled(text_limit);
        set_column(3);
        std::string before = text();
        // Cleared so that the error checked below comes from this key and not from the one before
        // it.
        error_code = 0;
        type_keys(k);
        EXPECT_EQ(error_code, error_no_memory);
        EXPECT_EQ(text(), before);
        expect_invariants();
    }
    // The message is shown once: the tab stops at the first failed space.
    load_filled(text_limit);
    set_column(3);
    message_boxes_on = true;
    // Each message box takes one key to close. From column 3 the tab wants several spaces, so a
    // message for each would use up several of the nine keys; eight left over means a single box.
    push(repeat(bios::esc, 9));
    tab();
    message_boxes_on = false;
    int left = 0;
    // Asking for a waiting key before each read keeps the count from blocking, and leaves the
    // buffer empty for what follows.
    for (; key_available(); ++left) dos::key_read();
    EXPECT_EQ(left, 8);
    // A symbol needs two bytes: with room for one the text stays.
    load_filled(text_limit - 1);
    std::string before = text();
    // The code is stored high byte first, 0xD487 as D4 87, and neither byte may be written when
    // only one fits.
    put_symbol(0xD487);
    EXPECT_EQ(text(), before);
    load("ab\r\ncd");
    put_symbol(0xD487);
    // clang-format off
    EXPECT_EQ(text(), "\xD4\x87" "ab\r\ncd");
    // clang-format on
    insert_mode = 0;
    // The symbol inserted before fills columns 0 and 1, a is in 2 and b in 3. Only b stands before
    // the line end, so the text must grow by one byte instead of overwriting the CR.
    set_column(3);
    put_symbol(0xD488);  // over the b, the line end survives
    // clang-format off
    EXPECT_EQ(text(), "\xD4\x87" "a\xD4\x88\r\ncd");
    // clang-format on
}

TEST_F(ViewTest, PrefixesRunTheirLettersAndPassShortcutsOn)
{
    // The status texts at x 264 ("삽입", "수정") and 304 ("들여쓰기", spaces).
    auto status_cells = [this](int column) {
        std::vector<uint8_t> cells;
        // Byte columns are pixel positions divided by 8: 264 is column 33 and 304 is column 38.
        // Four columns by three lines give 12 bytes, the size the blank pattern must have.
        for (int x = column; x < column + 4; ++x)
            for (int y = 1; y < 4; ++y) cells.push_back(screen_at(x, status_y() + y));
        return cells;
    };
    const std::vector<uint8_t> blank(12, uint8_t(' '));  // spaces in the synthetic font
    load("ab\r\ncd");
    indent_mode = 1;
    draw_status_line();
    EXPECT_NE(status_cells(38), blank);
    type_keys({{bios::ctrl_q}, {0x1769}});  // ^Q i: lower case works as I
    EXPECT_EQ(indent_mode, 0);
    EXPECT_EQ(status_cells(38), blank);
    type_keys({{bios::ctrl_q}, {0x1709}});  // ^Q ^I
    EXPECT_EQ(indent_mode, 1);
    EXPECT_NE(status_cells(38), blank);
    // Both insert-mode texts hold ink, so a change is detected against this picture and not
    // against blanks.
    std::vector<uint8_t> inserting = status_cells(33);
    type_keys({{bios::ins}});
    EXPECT_EQ(insert_mode, 0);
    EXPECT_NE(status_cells(33), inserting);
    type_keys({{bios::ins}});
    EXPECT_EQ(status_cells(33), inserting);
    // A menu shortcut after ^Q runs as if typed alone: left for the dispatcher.
    push({{bios::ctrl_q}, {bios::f2}});
    // The 0 means no command ran here; the shortcut is handed on in pending_key as 256 plus the
    // scan code of F2.
    EXPECT_EQ(dispatch_key(read_key(read_document)), 0);
    EXPECT_EQ(pending_key, 256 + 0x3C);
    // The test stands in for the loop that would take the shortcut, so it clears it before the
    // next step.
    pending_key = 0;
    // A key outside the map does nothing and empties the keyboard buffer.
    push({{bios::esc}, {'x'}});
    EXPECT_EQ(dispatch_key(read_key(read_document)), 0);
    EXPECT_FALSE(key_available());
    EXPECT_EQ(text(), "ab\r\ncd");
}

TEST_F(ViewTest, GoToLineReadsTheDigitsOfTheAnswer)
{
    load(std::string(30 * 2, 'x'));
    std::string text;
    // Twenty line ends make 21 lines, numbered 0 to 20 here, the last one empty.
    for (int i = 0; i < 20; ++i) text += "line\r\n";
    struct GoCase {
        const char* answer;
        int line;
    };
    const GoCase cases[] = {{"1a2", 11}, {"0", 5}, {"", 5}, {"99", 20}, {"3", 2}, {"99999999999", 20}};
    for (const GoCase& c : cases) {
        load(text);
        move_lines(5);
        go_to_line_number(c.answer);
        EXPECT_EQ(line(), c.line) << c.answer;
        if (c.line == 20) { EXPECT_EQ(edit.cursor, edit.text_end); }
    }
}

TEST_F(ViewTest, ScrollKeysMoveTheTextUnderTheCursor)
{
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    load(text);
    type_keys({{bios::ctrl_z}, {bios::ctrl_z}});
    EXPECT_EQ(edit.top_line, 2);
    EXPECT_EQ(line(), 2);  // the cursor was on the first row and went with the text
    // The text moves back down by one, but the cursor keeps its line and so drops from row 0 to
    // row 1.
    type_keys({{bios::ctrl_w}});
    EXPECT_EQ(edit.top_line, 1);
    EXPECT_EQ(line(), 2);
    EXPECT_EQ(edit.cursor_row, 1);
    type_keys({{bios::pgdn}});
    EXPECT_EQ(line(), 2 + shared::text_rows + 1);
    expect_invariants();
}

TEST_F(ViewTest, AltZInvertsThePictureAndTheBackground)
{
    auto screen_rows = [this] {
        std::vector<uint8_t> bytes;
        // The last row of this range is the status line, so the inversion is checked there as
        // well.
        for (int r = 0; r <= shared::text_rows + 2; ++r) {
            std::vector<uint8_t> row = row_picture(r);
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
        return bytes;
    };
    load("ab\r\ncd");
    redraw_window(0);
    draw_status_line();
    std::vector<uint8_t> before = screen_rows();
    type_keys({{0x2C00}});  // Alt-Z
    EXPECT_EQ(shared::invert_mask, 0xFF);
    std::vector<uint8_t> after = screen_rows();
    size_t changed = 0;
    // The cast is needed because ~ widens the byte to int, and the negative result would never
    // equal a stored byte.
    for (size_t i = 0; i < before.size(); ++i) changed += after[i] == uint8_t(~before[i]);
    EXPECT_EQ(changed, before.size());
    // What is drawn from now on matches the inverted picture.
    redraw_window(0);
    draw_status_line();
    // This would fail if drawing ignored the mask, or if it inverted the cells already on the
    // screen a second time.
    EXPECT_EQ(screen_rows(), after);
}

}  // namespace
}  // namespace kevo
