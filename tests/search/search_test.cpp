// Find, find and replace, and their repetition: the match rules, the options,
// line counting while scanning, the questions, the prompts and the keys.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "adapter.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "dialogs_fixture.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "editor/search_replace.h"
#include "far_block.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "screen_fixture.h"
#include "ui/editing_loop.h"
#include "widgets/errors.h"
#include "widgets/menus.h"

namespace dialogs_test {

namespace {

using namespace kevo;

const std::string ga = JOHAB("가");  // 0x88 0x61: its second byte is the letter a
const std::string na = JOHAB("나");
const std::string giyeok = JOHAB("ㄱ");  // 0x88 0x41: 0x20 below the bytes of 가

class Search : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        search_string[0] = replace_string[0] = search_options[0] = 0;
        search_mode = mode_find;
        pending_key = 0;
    }

    // The document and the cursor at a byte offset, nothing left to redraw.
    static void start(const std::string& bytes, size_t cursor)
    {
        set_text(bytes);
        move_to(edit.text_start + cursor);
        redraw_flags = 0;
    }

    static void set(char* field, const std::string& value)
    {
        std::snprintf(field, search_field + 1, "%s", value.c_str());
    }

    static void prepare(const std::string& pattern, const char* options, uint16_t mode,
                        const std::string& replacement = "")
    {
        set(search_string, pattern);
        set(replace_string, replacement);
        set(search_options, options);
        search_mode = mode;
    }

    static long cursor() { return long(edit.cursor - edit.text_start); }
    static uint16_t line() { return uint16_t(edit.top_line + edit.cursor_row); }

    // The cursor's line, its start and column, and the line count agree with the text.
    static void expect_consistent()
    {
        EXPECT_EQ(edit.line_start, lines_back(edit.cursor, 0));
        EXPECT_EQ(line(), count_breaks(edit.text_start, edit.line_start));
        EXPECT_EQ(edit.line_count, count_breaks(edit.text_start, edit.text_end));
        EXPECT_EQ(edit.cursor - edit.line_start, edit.horizontal_offset + edit.cursor_column);
        EXPECT_EQ(*edit.text_end, 0);
    }

    // Draws the document and status line, as the screen is before a command.
    static void draw_screen()
    {
        redraw_window(0);
        draw_status_line();
    }
};

TEST_F(Search, FindStopsOnTheRightMatch)
{
    struct Case {
        const char* what;
        std::string text;
        std::string pattern;
        const char* options;
        size_t from;
        long found;  // -1: error_not_found, the cursor stays
        uint16_t line;
    };
    const Case cases[] = {
        {"the match under the cursor is passed over", "abc abc", "abc", "", 0, 4, 0},
        {"the count picks the third match", "a a a a a", "a", "3", 0, 6, 0},
        {"lines are counted while scanning", "ab\r\nab\r\n\r\nab", "ab", "2", 0, 10, 3},
        {"backward", "abc abc abc", "abc", "B", 8, 4, 0},
        {"backward over an empty line", "ab\r\n\r\ncd ab", "ab", "B2", 11, 0, 0},
        {"backward from the first line", "cd ab\r\nab", "ab", "B", 2, -1, 0},
        {"nothing behind the cursor", "ab cd", "ab", "", 0, -1, 0},
        // clang-format off
        {"a syllable is not found from a second byte", "\x8A\x88" "a " + ga, ga, "", 0, 4, 0},
        // clang-format on
        {"a letter equal to a second byte", ga + "a", "a", "", 0, 2, 0},
        {"two letters from a second byte", ga + "b ab", "ab", "", 0, 4, 0},
        {"U: lower case finds upper", "x ABC", "abc", "U", 0, 2, 0},
        {"U: upper case finds lower", "x abc", "ABC", "U", 0, 2, 0},
        {"without U the case counts", "ABC abc", "abc", "", 0, 4, 0},
        {"U: a digit is not a letter", "Q 1", "1", "U", 0, 2, 0},
        {"U: a syllable matches only itself", ga + " " + giyeok, giyeok, "U", 0, 3, 0},
        {"a backquote takes any byte", "abc a-c", "a`c", "", 0, 4, 0},
        {"a backquote takes a byte of a 2-byte code", "xa" + ga, "a`", "", 0, 1, 0},
        {"a backquote as a code's second byte is no wildcard", "x\x88\x61 \x88\x60", "\x88\x60", "", 0, 4, 0},
        {"no match starts on a line end", "a\r\nb", "`", "", 0, 3, 1},
        {"a match ends inside the text", "ab", "b`", "", 0, -1, 0},
        {"W: whole words only", "concat cat", "cat", "W", 0, 7, 0},
        {"W: the text start is a word boundary", "cat concat", "cat", "BW", 10, 0, 0},
        {"a lone LF ends no line", "a\nab", "ab", "", 0, 2, 0},
        // clang-format off
        {"backward: not from a second byte", ga + "\x8A\x88" "a", ga, "B", 5, 0, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.text, c.from);
        prepare(c.pattern, c.options, mode_find);
        if (c.found < 0) keys({"Esc"});
        run_search();
        EXPECT_EQ(cursor(), c.found < 0 ? long(c.from) : c.found);
        if (c.found >= 0) {
            EXPECT_EQ(line(), c.line);
            EXPECT_EQ(edit.goal_column, edit.cursor - edit.line_start);
        }
        // The message box of 37 took the ESC and cleared the number.
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(error_code, 0);
        expect_consistent();
    }
}

// Every match found one after the other, forward and backward, in random
// texts of 2-byte codes, letters and line ends, against a plain scan that
// asks splits_pair at each position.
TEST_F(Search, SuccessiveFindsAgreeWithAPlainScan)
{
    const std::string pieces[] = {"\xB0\xC1", "\xC1\xB0", "\xC1", "a", " ", "\r\n"};
    message_boxes_on = false;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 300; ++round) {
        std::string doc;
        for (uint32_t i = 0, n = 4 + next(40); i < n; ++i) doc += pieces[next(6)];
        std::string pattern = pieces[next(4)] + (next(2) ? pieces[next(4)] : "");
        if (pattern.size() > 2 && next(2)) pattern = pattern.substr(1);
        SCOPED_TRACE(testing::PrintToString(doc) + " / " + testing::PrintToString(pattern));
        set_text(doc);
        std::vector<long> want;
        for (size_t p = 0; p + pattern.size() <= doc.size(); ++p) {
            uint8_t* at = edit.text_start + p;
            bool on_line_end = (doc[p] == '\r' && doc[p + 1] == '\n') || (doc[p] == '\n' && p && doc[p - 1] == '\r');
            if (!on_line_end && doc.compare(p, pattern.size(), pattern) == 0 &&
                !splits_pair(lines_back(at, 0), uint16_t(at - lines_back(at, 0))))
                want.push_back(long(p));
        }
        for (const char* options : {"", "B"}) {
            bool back = options[0] == 'B';
            start(doc, back ? doc.size() : 0);
            prepare(pattern, options, mode_find);
            // The match under the cursor is passed over (a lone high byte at
            // the end keeps the cursor off the text's end).
            std::vector<long> expected;
            for (long p : want)
                if (back ? p < cursor() : p > cursor()) expected.push_back(p);
            std::vector<long> got;
            for (;;) {
                run_search();
                if (error_code) break;
                got.push_back(cursor());
                expect_consistent();
            }
            error_code = 0;
            if (back) std::reverse(got.begin(), got.end());
            EXPECT_EQ(got, expected) << options;
        }
    }
}

// One match placed at each offset of a text of a few dozen bytes, so that it
// falls on every place of the blocks the scan reads at once: found forward
// from the start and backward from the end, on the right line.
TEST_F(Search, AMatchIsFoundAtEveryOffset)
{
    struct Case {
        const char* pattern;
        const char* options;
        std::string placed;
        long into;  // where in `placed` the match starts
    };
    const Case cases[] = {
        {"zebra", "", "zebra", 0},    {"ZEBRA", "U", "zEbRa", 0}, {"`ebr`", "", "zebra", 0},
        {"zebra", "W", " zebra ", 1}, {"a", "", ga + "a", 2},
    };
    const std::string filler = "xy\r\nq" + ga + "yq";
    for (const Case& c : cases) {
        for (size_t at = 1; at < 50; ++at) {
            std::string doc;
            while (doc.size() < at) doc += filler;
            doc.resize(at);
            // A cut 2-byte code or line end would change what the placed text is.
            if (uint8_t(doc.back()) >= 0x80 || doc.back() == '\r') doc.back() = 'q';
            doc += c.placed;
            while (doc.size() < at + 50) doc += filler;
            long want = long(at) + c.into;
            SCOPED_TRACE(std::string(c.pattern) + " " + c.options + " at " + std::to_string(want));
            for (bool back : {false, true}) {
                start(doc, back ? doc.size() : 0);
                prepare(c.pattern, back ? (std::string(c.options) + "B").c_str() : c.options, mode_find);
                run_search();
                EXPECT_EQ(cursor(), want) << back;
                expect_consistent();
            }
        }
    }
}

// Without message boxes the number of the last failure stays in error_code:
// a key typed ahead for the box would stop a replacement that runs without
// questions, as a user's key does.
TEST_F(Search, ReplaceWithCountsQuestionsAndDirections)
{
    struct Case {
        const char* what;
        std::string text;
        size_t from;
        const char* pattern;
        const char* replacement;
        const char* options;
        std::vector<const char*> answers;  // the questions' keys
        std::string result;
        long cursor;
        uint16_t message;
    };
    // clang-format off
    const Case cases[] = {
        {"three without asking, more left: no message", "a a a a a", 0, "a", "b", "N3", {}, "b b b a a", 5, 0},
        {"three without asking, fewer left: message 37", "a a", 0, "a", "b", "N3", {}, "b b", 3, 37},
        {"the new text is not searched again", "a b a", 5, "a", "aa", "GN99", {}, "aa b aa", 7, 37},
        {"no, yes, no", "a a a", 0, "a", "b", "9", {"n", "y", "n"}, "a b a", 5, 37},
        {"ESC at the question ends there", "a a a", 0, "a", "b", "9", {"Y", "Esc"}, "b a a", 3, 0},
        {"backward", "ab ab ab", 8, "ab", "xyz", "BN9", {}, "xyz xyz xyz", 0, 37},
        {"G starts at the top, B has no effect", "ab ab", 5, "ab", "c", "GBN9", {}, "c c", 3, 37},
        {"shorter, on every line", "ab\r\nab\r\nab", 0, "ab", "c", "GN9", {}, "c\r\nc\r\nc", 7, 37},
        {"longer, on every line", "a\r\na", 0, "a", "xyz", "GN9", {}, "xyz\r\nxyz", 8, 37},
        {"wildcards over a line end, same length", "ab\r\ncd", 0, "b``c", "WXYZ", "N", {}, "aWXYZd", 5, 0},
        {"wildcards over a line end, shorter", "ab\r\ncd\r\ne", 0, "b``c", "-", "N", {}, "a-d\r\ne", 2, 0},
    };
    // clang-format on
    message_boxes_on = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.text, c.from);
        prepare(c.pattern, c.options, mode_ask, c.replacement);
        for (const char* k : c.answers) keys({k});
        run_search();
        EXPECT_EQ(text(), c.result);
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(error_code, c.message);
        EXPECT_EQ(edit.doc_clean, 0);
        expect_consistent();
        error_code = 0;
    }
}

TEST_F(Search, AFullBufferStopsWithMessage40Only)
{
    std::string text(text_limit - 5, 'x');
    text.replace(0, 10, "aaaaaaaaaa");
    start(text, 0);
    prepare("a", "N99", mode_ask, "bb");
    message_boxes_on = false;
    run_search();
    // Five replacements fit; the sixth fails, and no search (error_not_found) follows.
    EXPECT_EQ(edit.text_end - edit.text_start, text_limit);
    EXPECT_EQ(DialogTest::text().substr(0, 16), "bbbbbbbbbbaaaaax");
    EXPECT_EQ(error_code, error_no_memory);
}

TEST_F(Search, KeysWhileReplacingWithoutQuestions)
{
    // ESC stops the run with no message.
    start("a a a a a a a a", 0);
    prepare("a", "N99", mode_ask, "b");
    keys({"Esc"});
    run_search();
    std::string done = text();
    EXPECT_NE(done.find('b'), std::string::npos);
    EXPECT_NE(done.find('a'), std::string::npos);
    EXPECT_TRUE(all_keys_used());

    // Each replacement is drawn at once; F, or a key typed meanwhile, leaves
    // one full redraw for the end.
    struct Case {
        const char* options;
        bool key;
        uint16_t flags_after;
    };
    const Case cases[] = {{"N5", false, 0}, {"N5F", false, redraw_all}, {"N5", true, redraw_all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        start("a a a a a", 0);
        prepare("a", c.options, mode_ask, "b");
        if (c.key) keys({"x"});
        run_search();
        EXPECT_EQ(text(), "b b b b b");
        EXPECT_EQ(redraw_flags, c.flags_after);
        EXPECT_TRUE(all_keys_used());
    }
}

TEST_F(Search, TheQuestionLeavesTheStatusLineAsItWas)
{
    start("one cat\r\ntwo cats", 0);
    draw_screen();
    auto status = [] {
        std::vector<uint8_t> bytes;
        uint16_t top = uint16_t((shared::text_rows + 2) * 16);
        for (uint16_t y = top; y < top + 16; ++y)
            for (int x = 0; x < 80; ++x) bytes.push_back(shared::frame_buffer()[shared::line_offset(y) + x]);
        return bytes;
    };
    std::vector<uint8_t> before = status();
    prepare("cat", "", mode_ask, "dog");
    snapshot_at_next_key("replace_question");
    keys({"y"});
    run_search();
    EXPECT_EQ(text(), "one dog\r\ntwo cats");
    EXPECT_TRUE(all_keys_used());
    // The question at the left of the status line, its 15 cells highlighted.
    screen_test::expect_like_golden(std::string(KEVO_SNAPSHOT_DIR) + "/replace_question.png",
                                    std::string(KEVO_GOLDEN_DIR) + "/replace_question.png");
    redraw_view();
    show_position();
    // The question's cells are as they were.
    std::vector<uint8_t> after = status();
    for (size_t i = 0; i < before.size(); ++i)
        if (i % 80 < 16) { ASSERT_EQ(before[i], after[i]) << "byte " << i; }

    // Declined, then no match: the box of error_not_found comes over a finished screen.
    set(search_options, "9");
    keys({"n", "Esc"});
    run_search();
    EXPECT_EQ(text(), "one dog\r\ntwo cats");
    EXPECT_EQ(cursor(), 16);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(error_code, 0);
    EXPECT_EQ(redraw_flags, 0);
}

TEST_F(Search, PromptsThenRepeat)
{
    // Hangul typed into both strings; the options field takes no Hangul and
    // turns to upper case.
    hangul_mode = 1;
    start(ga + " x " + ga, 0);
    draw_screen();
    message_boxes_on = false;
    keys({"Ctrl-Q", "a", "r", "k", "Enter", "s", "k", "Enter", "g", "n", "9", "Enter"});
    dispatch_key(uint16_t(read_key(read_document)));
    EXPECT_STREQ(search_string, ga.c_str());
    EXPECT_STREQ(replace_string, na.c_str());
    EXPECT_STREQ(search_options, "GN9");
    EXPECT_EQ(text(), na + " x " + na);
    EXPECT_TRUE(all_keys_used());

    // ^L: the same strings and options, from the top again.
    start("x " + ga + ga, 4);
    keys({"Ctrl-L"});
    dispatch_key(uint16_t(read_key(read_document)));
    EXPECT_EQ(text(), "x " + na + na);
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(error_code, error_not_found);
    error_code = 0;
    message_boxes_on = true;

    // ^Q F finds with the kept string; ^L then finds the next one.
    hangul_mode = 0;
    start("ab ab ab", 0);
    keys({"Ctrl-Q", "f", "End", "Enter", "Ctrl-Y", "Enter"});
    set(search_string, "ab");
    set(search_options, "9");
    dispatch_key(uint16_t(read_key(read_document)));
    EXPECT_EQ(search_mode, mode_find);
    EXPECT_EQ(cursor(), 3);
    keys({"Ctrl-L"});
    dispatch_key(uint16_t(read_key(read_document)));
    EXPECT_EQ(cursor(), 6);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(Search, PromptEndings)
{
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        std::string result;
    };
    // clang-format off
    const Case cases[] = {
        {"ESC at the first prompt", {"Esc"}, "cat"},
        {"ESC at the second prompt", {"Enter", "Esc"}, "cat"},
        {"ESC at the options", {"Enter", "Enter", "Esc"}, "cat"},
        {"empty search string: nothing after the prompts", {"Ctrl-Y", "Enter", "Enter", "n", "Enter"}, "cat"},
        {"F1 shows the help, then asks again", {"F1", "Esc", "Enter", "Enter", "n", "Enter"}, "dog"},
    };
    // clang-format on
    std::string help;
    for (int i = 0; i < 180; ++i) help += "topic line " + std::to_string(i) + "\r\n";
    write_host(host("KEVO.HLP"), help);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("cat", 0);
        prepare("cat", "", mode_find, "dog");
        for (const char* k : c.keys) keys({k});
        replace_command();
        EXPECT_EQ(text(), c.result);
        EXPECT_TRUE(all_keys_used());
        EXPECT_EQ(pending_key, 0);
    }
}

TEST_F(Search, FieldsHoldTwentyNineBytes)
{
    start("abc", 0);
    set(search_string, JOHAB("가나다 abc"));
    keys({"Ctrl-Y"});
    type(std::string(35, 'q'));
    keys({"Enter", "Esc"});
    snapshot_at_next_key("search_prompt");
    find_command();
    EXPECT_EQ(std::string(search_string), std::string(search_field, 'q'));
    EXPECT_TRUE(all_keys_used());
}

}  // namespace

}  // namespace dialogs_test
