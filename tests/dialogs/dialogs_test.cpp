// The message boxes, the yes/no question, the critical-error box and the
// input line editor, driven by typed-ahead keys.
#include <cstring>
#include <string>
#include <vector>

#include "bios/push_key.h"
#include "dialogs_fixture.h"
#include "dospc.h"
#include "files/critical_error.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "machine/machine_state.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/input_line.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"
#include "widgets/prompt_window.h"

namespace dialogs_test {

namespace {

using namespace kevo;

class Dialogs : public DialogTest {
protected:
    // Edits text in a 30-byte-or-less field; returns the result of edit_line.
    int edit(std::string* text, uint16_t max, int select)
    {
        char buffer[line_max + 1] = {};
        std::snprintf(buffer, sizeof buffer, "%s", text->c_str());
        int r = edit_line(144, 76, max, uint16_t(std::strlen(buffer)), select, buffer);
        *text = buffer;
        return r;
    }
};

TEST_F(Dialogs, MessagesByNumber)
{
    EXPECT_STREQ(error_message(2), "No such file or directory");
    EXPECT_STREQ(error_message(35), "File already exists");
    EXPECT_STREQ(error_message(43), JOHAB("표준 파일이 아닙니다."));
    EXPECT_STREQ(error_message(40), JOHAB("메모리가 모자랍니다."));
    EXPECT_STREQ(error_message(14), "Unknown error");
    // The box waits for ESC alone and clears the number.
    keys({"Enter", "a", "Esc"});
    snapshot_at_next_key("error_43");
    show_error(error_not_standard);
    EXPECT_EQ(error_code, 0);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(Dialogs, BoxesLeaveTheScreenAsItWas)
{
    auto screen = [] {
        std::vector<uint8_t> bytes;
        for (uint16_t y = 0; y < 400; ++y)
            for (int x = 0; x < 80; ++x) bytes.push_back(shared::frame_buffer()[shared::line_offset(y) + x]);
        return bytes;
    };
    std::vector<uint8_t> before = screen();
    keys({"Esc"});
    snapshot_at_next_key("message_box");
    message_box(JOHAB("저장할 내용이 없습니다"));
    keys({"Right", "Enter"});
    snapshot_at_next_key("ask_yes_no");
    EXPECT_EQ(ask_yes_no(JOHAB("NONAME.HAN 를 저장할까요?")), 'N');
    EXPECT_EQ(before, screen());
}

TEST_F(Dialogs, YesNoAnswers)
{
    struct Case {
        std::initializer_list<const char*> keys;
        int answer;
    };
    // clang-format off
    const Case cases[] = {
        {{"Enter"}, 'Y'},
        {{"x", "Enter"}, 'N'},
        {{"x", "y", "Enter"}, 'Y'},
        {{"Left", "Esc"}, 27},
    };
    // clang-format on
    for (const Case& c : cases) {
        keys(c.keys);
        EXPECT_EQ(ask_yes_no("Q?"), c.answer);
    }
}

TEST_F(Dialogs, MessageBoxIsCentredOnItsTextLength)
{
    // 22 bytes: a 45-column box from x 136 (140 rounded down to a multiple of 8).
    keys({"Esc"});
    snapshot_at_next_key("message_box_22");
    message_box("0123456789012345678901");
    static int left_edge;
    left_edge = -1;
    // Looked at while the box is open: the first lit dot of its frame's top line.
    dos::set_break_handler([] {
        for (int x = 0; x < 640 && left_edge < 0; ++x)
            if (shared::frame_buffer()[shared::line_offset(104) + x / 8] & (0x80 >> (x % 8))) left_edge = x;
        pc::push_key(0x011B);
    });
    pc::machine()->keyboard.break_pending = 1;
    message_box("0123456789012345678901");
    EXPECT_EQ(left_edge, 136);
}

TEST_F(Dialogs, InputLineKeys)
{
    std::string han = JOHAB("한");
    struct Case {
        std::string start;
        int select;
        uint16_t max;
        std::initializer_list<const char*> keys;
        std::string result;
        int answered;
    };
    // clang-format off
    const Case cases[] = {
        {"*.HAN", 1, 30, {"L", "Enter"}, "L", 1},
        {"*.HAN", 1, 30, {"End", "X", "Enter"}, "*.HANX", 1},
        {"*.HAN", 1, 30, {"Left", "Backspace", "Enter"}, "*.HN", 1},
        {"abc", 0, 30, {"Home", "Del", "Enter"}, "bc", 1},
        {"abc", 0, 30, {"Ctrl-Y", "z", "Enter"}, "z", 1},
        {"abc", 0, 30, {"x", "Esc"}, "abc", 0},
        {"abcd", 0, 5, {"e", "f", "Enter"}, "abcde", 1},
        {"a" + han + "b", 0, 30, {"Left", "Left", "Del", "Enter"}, "ab", 1},
        {"a" + han, 0, 30, {"Backspace", "Enter"}, "a", 1},
        {"a" + han + "b", 0, 30, {"Home", "Right", "Right", "x", "Enter"}, "a" + han + "xb", 1},
        {"", 0, 30, {"Backspace", "q", "Enter"}, "q", 1},   // beeps at the start, then goes on
    };
    // clang-format on
    for (const Case& c : cases) {
        keys(c.keys);
        std::string text = c.start;
        EXPECT_EQ(edit(&text, c.max, c.select), c.answered) << c.start;
        EXPECT_EQ(text, c.result) << c.start;
    }
}

TEST_F(Dialogs, AHotKeyInsideAPromptCancelsItAndStaysPending)
{
    keys({"a", "F2"});
    std::string text = "x";
    prompt_hangul = 1;
    EXPECT_EQ(edit(&text, 30, 0), 0);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(pending_key, key::f2);
    EXPECT_EQ(prompt_hangul, 0);
    pending_key = 0;
}

TEST_F(Dialogs, HangulInAPrompt)
{
    hangul_mode = 1;
    struct Case {
        std::string typed;
        int backspaces;
        std::string result;
    };
    const Case cases[] = {
        {"gks", 0, JOHAB("한")}, {"gks", 1, JOHAB("하")},      {"gks", 2, JOHAB("ㅎ")},
        {"gks", 3, ""},          {"gksrmf", 0, JOHAB("한글")}, {"gksk", 0, JOHAB("하나")},
    };
    for (const Case& c : cases) {
        type(c.typed);
        for (int i = 0; i < c.backspaces; ++i) keys({"Backspace"});
        keys({"Enter"});
        std::string text;
        prompt_hangul = 1;
        EXPECT_EQ(edit(&text, 30, 0), 1);
        EXPECT_EQ(text, c.result) << c.typed << " " << c.backspaces;
    }
    // Alt-K ends the syllable in composition before the layout changes: the
    // three-set vowel that follows starts a syllable of its own after 안.
    type("dks");
    keys({"Alt-K"});
    type("f");
    keys({"Alt-K", "Enter"});
    std::string switched;
    prompt_hangul = 1;
    EXPECT_EQ(edit(&switched, 30, 0), 1);
    EXPECT_EQ(switched, JOHAB("안ㅏ"));
    EXPECT_EQ(keyboard_layout, layout_two_set);
    // Without prompt_hangul the same keys are letters.
    type("gks");
    keys({"Enter"});
    std::string text;
    EXPECT_EQ(edit(&text, 30, 0), 1);
    EXPECT_EQ(text, "gks");
}

TEST_F(Dialogs, LimitsInEnglishAndHangulMode)
{
    std::string text29(29, 'x');
    // English mode: the thirtieth byte fits.
    keys({"y", "Enter"});
    std::string text = text29;
    edit(&text, 30, 0);
    EXPECT_EQ(text.size(), 30u);
    // Hangul input mode: a character needs a spare byte, a syllable two.
    hangul_mode = 1;
    keys({"y", "Enter"});
    text = text29;
    edit(&text, 30, 0);
    EXPECT_EQ(text, text29);
    type("g");
    keys({"Enter"});
    text = std::string(28, 'x');
    prompt_hangul = 1;
    edit(&text, 30, 0);
    EXPECT_EQ(text, std::string(28, 'x') + JOHAB("ㅎ"));
}

TEST_F(Dialogs, F1InThePromptWindowShowsHelpAndAsksAgain)
{
    // Twelve lines a topic is enough for the window to open on one.
    std::string help;
    for (int i = 1; i <= 180; ++i) help += "help line " + std::to_string(i) + "\r\n";
    write_host(host("KEVO.HLP"), help);
    keys({"1", "F1", "Esc", "2", "Enter"});
    snapshot_at_next_key("prompt_window");
    char answer[prompt_window_field + 1] = "";
    EXPECT_EQ(ask_in_prompt_window(JOHAB(" 찾을 줄 번호는 "), answer, prompt_window_field, 0), 1);
    EXPECT_STREQ(answer, "2");  // the line typed before F1 is not kept
    EXPECT_EQ(pending_key, 0);
    EXPECT_TRUE(all_keys_used());
    // Another hot key still cancels the prompt and waits for the menus.
    keys({"F2"});
    EXPECT_EQ(ask_in_prompt_window("?", answer, prompt_window_field, 0), 0);
    EXPECT_EQ(pending_key, key::f2);
    pending_key = 0;
}

TEST_F(Dialogs, CriticalBoxTextsAndChoice)
{
    struct Case {
        int code;
        std::initializer_list<const char*> keys;
        uint16_t action;
    };
    // clang-format off
    const Case cases[] = {
        {2, {"Enter"}, crit_try_again},
        {0, {"Right", "Enter"}, crit_give_up},
        {13, {"a", "b", "Enter"}, crit_try_again},
        {20, {"Esc"}, crit_give_up},
    };
    // clang-format on
    for (const Case& c : cases) {
        keys(c.keys);
        snapshot_at_next_key("critical_" + std::to_string(c.code));
        EXPECT_EQ(critical_error_handler(c.code, 0, false), dos::crit_fail);
        EXPECT_EQ(crit_action, c.action) << c.code;
    }
}

}  // namespace

}  // namespace dialogs_test
