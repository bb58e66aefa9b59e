// Two documents side by side: what each window holds and shows, the divider
// and its dialog, and the commands that must think of both documents.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "adapter.h"
#include "buffer/far_buffers.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "dialogs_fixture.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "editor/block_commands.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "files/text_files.h"
#include "frontend/window_title.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "startup/program_lifecycle.h"
#include "text_encoding.h"
#include "ui/editing_loop.h"
#include "ui/menu_bar.h"
#include "ui/screen_windows.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"

namespace windows_test {
namespace {

using namespace kevo;

class WindowsTest : public dialogs_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        first_buffer = edit.text_start;
        // Each test boots a new machine: nothing of a former heap survives.
        second_buffer = nullptr;
        reset_windows();
    }
    // One window again, on the first buffer, as at start.
    void reset_windows()
    {
        shared::far_free(second_buffer);
        second_buffer = nullptr;
        start_document(first_buffer);
        set_default_document_name();
        doc_untitled = 1;
        parked_window = DocumentWindow{};
        parked_window.edit.doc_clean = 1;
        parked_window.doc_untitled = 1;
        window_count = 1;
        split_column = split_start;
        window_left = 0;
        window_width = 80;
        menu_item[3] = 1;
        deferred_command = 0;
        pending_key = 0;
        quit_flag = 0;
        redraw_flags = 0;
    }
    uint8_t* first_buffer = nullptr;

    // A changed document under a name, in the active window.
    static void memo(const std::string& bytes, const char* name)
    {
        set_text(bytes);
        std::snprintf(document_name, sizeof document_name, "%s", name);
        doc_untitled = 0;
        set_doc_clean(0);
    }
    static uint8_t screen_byte(uint16_t col, uint16_t y)
    {
        return shared::frame_buffer()[shared::line_offset(y) + col];
    }
    static uint16_t window_lines() { return uint16_t((shared::text_rows + 2) * 16); }
    // Every line of byte column col from the top to the status line.
    static bool column_is_divider(uint16_t col)
    {
        for (uint16_t y = 0; y < window_lines(); ++y)
            if (screen_byte(col, y) != 0x5A) return false;
        return true;
    }
    static std::vector<uint8_t> screen()
    {
        uint8_t* fb = shared::frame_buffer();
        std::vector<uint8_t> bytes;
        for (uint16_t y = 0; y < window_lines() + 16; ++y)
            bytes.insert(bytes.end(), fb + shared::line_offset(y), fb + shared::line_offset(y) + 80);
        return bytes;
    }
    // The window mark of the status line: 16 lines of the cell at x 384.
    static std::vector<uint8_t> mark_cell()
    {
        std::vector<uint8_t> cell;
        for (uint16_t y = 0; y < 16; ++y) cell.push_back(screen_byte(48, uint16_t(status_y() + y)));
        return cell;
    }
    static void open_two(const std::string& left)
    {
        memo(left, "C:\\LEFT.HAN");
        ASSERT_EQ(toggle_second_window(), 1);
    }
};

TEST_F(WindowsTest, OpeningSplitsAtFortyAndClosingKeepsTheOtherDocumentFullWidth)
{
    draw_status_line();
    const std::vector<uint8_t> blank_mark = mark_cell();
    open_two("left text\r\nsecond line");
    EXPECT_EQ(window_count, 2);
    EXPECT_EQ(window_left, 41);
    EXPECT_EQ(window_width, 39);
    EXPECT_TRUE(column_is_divider(40));
    EXPECT_EQ(edit.text_start, second_buffer) << "the new document is the active one";
    EXPECT_EQ(text(), "");
    EXPECT_STREQ(document_name, "NONAME2.HAN");
    EXPECT_EQ(doc_untitled, 1);
    EXPECT_EQ(redraw_flags, redraw_all);
    EXPECT_EQ(std::string(parked_window.edit.text_start, parked_window.edit.text_end), "left text\r\nsecond line");
    EXPECT_STREQ(parked_window.document_name, "C:\\LEFT.HAN");
    EXPECT_EQ(parked_window.edit.doc_clean, 0);
    const std::vector<uint8_t> right_mark = mark_cell();
    EXPECT_NE(right_mark, blank_mark);

    // The left document comes back whole, in the left window, with its mark.
    EXPECT_EQ(switch_windows(), 1);
    draw_status_line();
    EXPECT_EQ(window_left, 0);
    EXPECT_EQ(window_width, 40);
    EXPECT_EQ(text(), "left text\r\nsecond line");
    EXPECT_STREQ(document_name, "C:\\LEFT.HAN");
    EXPECT_EQ(doc_untitled, 0);
    EXPECT_NE(mark_cell(), right_mark);
    EXPECT_NE(mark_cell(), blank_mark);

    // Typing in the right window, then closing it: the left one stays.
    switch_windows();
    set_text("scratch");
    ASSERT_EQ(toggle_second_window(), 1);  // clean: nothing is asked
    EXPECT_EQ(window_count, 1);
    EXPECT_EQ(window_left, 0);
    EXPECT_EQ(window_width, 80);
    EXPECT_EQ(text(), "left text\r\nsecond line");
    EXPECT_STREQ(document_name, "C:\\LEFT.HAN");
    EXPECT_EQ(menu_item[3], 1);
    EXPECT_EQ(mark_cell(), blank_mark);
    EXPECT_EQ(switch_windows(), 0) << "one window: no switch";

    // Reopening gives an empty right window again.
    menu_item[3] = 3;
    ASSERT_EQ(toggle_second_window(), 1);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(window_left, 41);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(WindowsTest, TheWindowTitleNamesTheActiveDocument)
{
    memo("left text", "C:\\LETTER.HAN");
    draw_status_line();
    EXPECT_EQ(pc::window_title(*pc::machine()), "KEVO - LETTER.HAN");
    open_two("left text");
    draw_status_line();
    EXPECT_EQ(pc::window_title(*pc::machine()), "KEVO - NONAME2.HAN");
    switch_windows();
    draw_status_line();
    EXPECT_EQ(pc::window_title(*pc::machine()), "KEVO - LEFT.HAN");
}

TEST_F(WindowsTest, ClosingAsksAboutTheClosingDocumentOnlyAndEscKeepsBoth)
{
    open_two("left");
    memo("right", "C:\\RIGHT.HAN");
    keys({"Esc"});
    EXPECT_EQ(toggle_second_window(), 0);
    EXPECT_EQ(window_count, 2);
    EXPECT_EQ(text(), "right");

    // No: the right document is dropped unsaved; the left one is kept as it was.
    keys({"Right", "Enter"});
    EXPECT_EQ(toggle_second_window(), 1);
    EXPECT_EQ(window_count, 1);
    EXPECT_EQ(text(), "left");
    EXPECT_EQ(edit.doc_clean, 0);
    EXPECT_EQ(read_host(host("RIGHT.HAN")), "<none>");
    EXPECT_TRUE(all_keys_used());

    // Reopened after a named document closed there: untitled again, so that
    // saving asks for a name instead of writing NONAME2.HAN unasked.
    ASSERT_EQ(toggle_second_window(), 1);
    EXPECT_STREQ(document_name, "NONAME2.HAN");
    EXPECT_EQ(doc_untitled, 1);
    EXPECT_EQ(edit.doc_clean, 1);
}

TEST_F(WindowsTest, TheCursorStaysOnItsCharacterInTheNarrowerWindow)
{
    memo(std::string(70, 'x') + "\r\n", "C:\\WIDE.HAN");
    move_to(edit.text_start + 60);
    ASSERT_EQ(edit.cursor_column, 60);
    ASSERT_EQ(toggle_second_window(), 1);
    switch_windows();
    EXPECT_EQ(window_width, 40);
    EXPECT_EQ(edit.cursor, edit.text_start + 60);
    EXPECT_LE(edit.cursor_column, 38) << "the last column never holds the cursor";
    EXPECT_EQ(edit.horizontal_offset + edit.cursor_column, 60);
}

TEST_F(WindowsTest, TheSizeDialogSlidesTheDividerAndEscRestoresTheScreen)
{
    struct Case {
        std::vector<const char*> keys;
        uint16_t split;
    } cases[] = {
        {{"Home", "Enter"}, 5},
        {{"PgUp", "Left", "Enter"}, 5},
        {{"End", "Enter"}, 75},
        {{"PgDn", "Right", "Enter"}, 75},
        {{"End", "Space", "Enter"}, 40},
        {{"Home", "Space", "Enter"}, 40},
        {{"Left", "Left", "x", "Enter"}, 38},
        {{"Right", "Enter"}, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys[0]) + " then " + c.keys[1]);
        reset_windows();
        open_two("left text");
        redraw_window(0);
        switch_windows();
        redraw_window(0);
        switch_windows();  // the right window is active again
        for (const char* k : c.keys) keys({k});
        size_dialog();
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(split_column, c.split);
        EXPECT_EQ(window_left, c.split + 1);
        EXPECT_EQ(window_width, 79 - c.split);
        // Both windows were redrawn on the new divider: the old one is gone.
        EXPECT_TRUE(column_is_divider(c.split));
        if (c.split != 40) { EXPECT_FALSE(column_is_divider(40)); }
        switch_windows();
        EXPECT_EQ(window_width, c.split);
        EXPECT_EQ(text(), "left text");
    }

    // ESC after sliding: the split and every dot are as before.
    reset_windows();
    open_two("left text");
    redraw_window(0);
    draw_status_line();
    std::vector<uint8_t> before = screen();
    keys({"Home", "Esc"});
    snapshot_at_next_key("size_dialog");
    size_dialog();
    EXPECT_EQ(split_column, 40);
    EXPECT_EQ(window_left, 41);
    EXPECT_TRUE(screen() == before) << "the screen after ESC";
}

TEST_F(WindowsTest, AHotKeyInTheSizeDialogCancelsAndWaitsForTheMenus)
{
    open_two("left");
    redraw_flags = 0;
    keys({"End", "Alt-X"});
    size_dialog();
    EXPECT_EQ(split_column, 40);
    EXPECT_EQ(pending_key, key::alt_x);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(WindowsTest, TheWindowKeysAndDeferredCommandsWithOneAndTwoWindows)
{
    // One window: switching and the size dialog do nothing and read no key.
    EXPECT_EQ(dispatch_key(key::alt_s), 0);
    EXPECT_EQ(dispatch_key(key::ctrl_j), 0);
    run_deferred(deferred_other_window);
    run_deferred(deferred_window_size);
    EXPECT_EQ(window_count, 1);
    EXPECT_EQ(window_left, 0);

    set_text("first");
    dispatch_key(key::alt_o);
    EXPECT_EQ(window_count, 2);
    EXPECT_EQ(window_left, 41);
    dispatch_key(key::alt_s);
    EXPECT_EQ(window_left, 0);
    EXPECT_EQ(text(), "first");
    run_deferred(deferred_other_window);
    EXPECT_EQ(window_left, 41);

    // Both windows redrawn: the other one at once, the active one's pending redraw first.
    shared::fill_area(0, 0, 80, 4, 0xFF);
    redraw_flags = redraw_all;
    run_deferred(deferred_redraw_windows);
    EXPECT_EQ(window_left, 41);
    EXPECT_EQ(redraw_flags, 0);
    EXPECT_NE(screen_byte(39, 0), 0xFF) << "the left window's first row";
    EXPECT_NE(screen_byte(79, 0), 0xFF) << "the right window's first row";

    keys({"Enter"});
    dispatch_key(key::ctrl_j);
    EXPECT_TRUE(all_keys_used());
    run_deferred(deferred_toggle_window);
    EXPECT_EQ(window_count, 1);
    EXPECT_EQ(deferred_command, 0);
}

TEST_F(WindowsTest, WithoutMemoryTheSecondWindowStaysClosed)
{
    // Room for the message box and no more.
    uint8_t* message_room = shared::far_alloc(2400);
    std::vector<uint8_t*> blocks;
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
        while (uint8_t* b = shared::far_alloc(size)) blocks.push_back(b);
    shared::far_free(message_room);
    set_text("kept");
    keys({"Esc"});
    EXPECT_EQ(toggle_second_window(), 0);
    EXPECT_TRUE(all_keys_used()) << "the message was shown";
    EXPECT_EQ(window_count, 1);
    EXPECT_EQ(window_width, 80);
    EXPECT_EQ(text(), "kept");
    for (uint8_t* b : blocks) shared::far_free(b);
}

TEST_F(WindowsTest, AWritePastEitherDocumentBufferStopsTheProgramAtTheNextKeyWait)
{
    document_buffer = shared::far_alloc_guarded(document_buffer_size);
    ASSERT_EQ(toggle_second_window(), 1);
    // Text up to the last byte of each buffer is no fault.
    document_buffer[document_buffer_size - 1] = 'x';
    second_buffer[second_buffer_size - 1] = 'x';
    keys({"a"});
    EXPECT_EQ(read_key(read_plain), 'a');
    struct Case {
        uint8_t* past;
        const char* said;
    } cases[] = {{document_buffer + document_buffer_size, "past the document buffer"},
                 {second_buffer + second_buffer_size + 3, "past the second window's buffer"}};
    // The machine's memory is shared with the forked death test: the damage
    // is mended after each case.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                *c.past ^= 1;
                keys({"a"});
                read_key(read_plain);
            },
            testing::ExitedWithCode(125), std::string("Memory allocation error in .*") + c.said);
        *c.past ^= 1;
    }
    shared::release_block(&document_buffer);
}

TEST_F(WindowsTest, QuittingAsksAboutBothDocumentsEachInItsWindow)
{
    struct Case {
        std::vector<const char*> answers;
        int result;
        uint16_t active_left;  // window_left afterwards
    } cases[] = {
        {{"Right", "Enter", "Right", "Enter"}, 1, 0},  // both dropped: the question moved to the left window
        {{"Right", "Enter", "Esc"}, 0, 41},            // ESC at the second question comes back to the right window
        {{"Esc"}, 0, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        reset_windows();
        open_two("left");
        memo("right", "C:\\RIGHT.HAN");
        for (const char* k : c.answers) keys({k});
        EXPECT_EQ(confirm_quit(), c.result);
        EXPECT_EQ(quit_flag, c.result);
        EXPECT_EQ(window_left, c.active_left);
        EXPECT_TRUE(all_keys_used());
    }

    // A clean other document is not asked about.
    reset_windows();
    open_two("left");
    switch_windows();
    set_doc_clean(1);
    switch_windows();
    memo("right", "C:\\RIGHT.HAN");
    keys({"Right", "Enter"});
    EXPECT_EQ(confirm_quit(), 1);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(WindowsTest, CtrlKOCopiesTheOtherWindowsShownBlock)
{
    open_two("ab\r\ncd\r\nef");
    switch_windows();
    edit.block_begin = edit.text_start + 1;  // "b\r\ncd\r"
    edit.block_end = edit.text_start + 7;
    edit.block_len = 6;
    edit.block_shown = 1;
    switch_windows();
    set_text("XY");
    move_to(edit.text_start + 1);
    block_command('O');
    EXPECT_EQ(text(), "Xb\r\ncd\rY");
    EXPECT_EQ(edit.line_count, 1);
    EXPECT_EQ(edit.block_begin, edit.text_start + 1);
    EXPECT_EQ(edit.block_len, 6);
    EXPECT_EQ(edit.block_shown, 1);
    EXPECT_EQ(edit.doc_clean, 0);
    EXPECT_EQ(parked_window.edit.block_len, 6) << "the other block stays";

    // A hidden block is not copied.
    parked_window.edit.block_shown = 0;
    block_command('O');
    EXPECT_EQ(text(), "Xb\r\ncd\rY");
}

std::string numbered_lines(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) s += "line " + std::to_string(100000 + i) + " of a long file\r\n";
    return s;
}

// The first piece of a file read in one go ends behind its last line end.
size_t first_piece(const std::string& file) { return file.rfind("\r\n", read_limit - 2) + 2; }

TEST_F(WindowsTest, ALongFileFlowsIntoTheEmptySecondDocument)
{
    // Lines of 30 syllables after one letter: byte 64000 falls inside a syllable.
    std::string syllables;
    for (int i = 0; i < 15; ++i) syllables += JOHAB("한글");
    std::string hangul_lines = "x";
    for (int i = 0; i < 1500; ++i) hangul_lines += syllables + "\r\n";
    size_t last_line = hangul_lines.rfind('\n', read_limit - 1) + 1;
    ASSERT_EQ((read_limit - 1 - last_line) % 2, 0u) << "the 64000th byte must start a syllable";
    std::string one_line = "x";
    for (int i = 0; i < 1500; ++i) one_line += syllables;
    const struct {
        std::string file;
        size_t first;
    } cases[] = {
        {numbered_lines(4000), first_piece(numbered_lines(4000))},  // 112000 bytes, 64000 mid-line
        {hangul_lines, first_piece(hangul_lines)},
        {one_line, read_limit - 1},  // no line end: never half a syllable
    };
    std::string first, rest;
    for (const auto& c : cases) {
        reset_windows();
        write_host(host("LONG.HAN"), c.file);
        open_two("left");
        switch_windows();
        set_doc_clean(1);
        uint32_t placed = read_text_file("C:\\LONG.HAN", read_as_document);
        EXPECT_EQ(placed, c.first);
        first = text();
        rest.assign(parked_window.edit.text_start, parked_window.edit.text_end);
        EXPECT_EQ(first, c.file.substr(0, c.first));
        EXPECT_EQ(first + rest, c.file) << "the second document holds the rest, nothing is lost or doubled";
        EXPECT_EQ(edit.line_count, uint16_t(std::count(first.begin(), first.end(), '\n')));
        EXPECT_EQ(parked_window.edit.line_count, uint16_t(std::count(rest.begin(), rest.end(), '\n')));
        EXPECT_EQ(*parked_window.edit.text_end, 0);
        EXPECT_EQ(deferred_command, deferred_redraw_windows);
        EXPECT_TRUE(all_keys_used()) << "nothing asked";
    }

    // The second document is no longer empty: the cut is asked about, and No keeps everything.
    keys({"Right", "Enter"});
    EXPECT_EQ(read_text_file("C:\\LONG.HAN", read_as_document), 0u);
    EXPECT_EQ(text(), first);
    EXPECT_EQ(std::string(parked_window.edit.text_start, parked_window.edit.text_end), rest);
    EXPECT_TRUE(all_keys_used());
}

// A UTF-8 file longer than one document: the first piece is counted in its
// Johab text and ends at a line end; the other document takes the next line
// on, both as the same UTF-8 format.
TEST_F(WindowsTest, ALongUtf8FileFlowsAsJohabText)
{
    std::string file;
    for (int i = 0; file.size() < 90000; ++i) file += "줄 " + std::to_string(i) + " 가을 하늘 공활한데\n";
    std::string converted;
    for (char ch : file) converted += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const std::string whole = dialogs_test::johab(converted);
    ASSERT_GT(file.size(), read_limit + 20000u) << "more than one read of the file";
    ASSERT_LT(whole.size(), 2u * conversion_limit);
    write_host(host("LONG.TXT"), file);
    open_two("");
    switch_windows();
    uint32_t placed = read_text_file("C:\\LONG.TXT", read_as_document);
    std::string first = text(), rest(parked_window.edit.text_start, parked_window.edit.text_end);
    EXPECT_EQ(placed, first.size());
    EXPECT_GT(first.size(), conversion_limit - 100u);
    EXPECT_LE(first.size(), size_t(conversion_limit));
    EXPECT_EQ(first.substr(first.size() - 2), "\r\n");
    EXPECT_EQ(first + rest, whole) << "nothing lost or doubled";
    EXPECT_EQ(edit.format.utf8, 1);
    EXPECT_EQ(parked_window.edit.format.utf8, 1);
    EXPECT_EQ(parked_window.edit.format.line_ends, shared::line_ends_lf);
    EXPECT_TRUE(all_keys_used()) << "nothing asked";
}

TEST_F(WindowsTest, WhatTwoDocumentsCannotHoldIsDropped)
{
    const std::string file = numbered_lines(6000);  // 168000 bytes
    write_host(host("HUGE.HAN"), file);
    open_two("");
    switch_windows();
    ASSERT_EQ(read_text_file("C:\\HUGE.HAN", read_as_document), first_piece(file));
    std::string rest(parked_window.edit.text_start, parked_window.edit.text_end);
    EXPECT_EQ(rest, file.substr(first_piece(file), read_limit));
}

}  // namespace
}  // namespace windows_test
