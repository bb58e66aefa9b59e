// The host's clipboard in KEVO: Shift+Ins pastes as the block, Ctrl+Ins
// copies the block as UTF-8, a prompt takes the first line; Korean, Hanja,
// symbols and box characters come back as they went; what has no code is
// left out and counted; a paste the document cannot hold changes nothing.
#include <string>

#include "buffer/text_buffer.h"
#include "dialogs_fixture.h"
#include "dospc.h"
#include "editor/clipboard_commands.h"
#include "input/key_reader.h"
#include "widgets/input_line.h"

namespace dialogs_test {

namespace {

using namespace kevo;

void set_clipboard(const std::string& utf8) { ASSERT_EQ(dos::clipboard_set(0, utf8.data(), uint32_t(utf8.size())), 0); }

std::string clipboard()
{
    uint32_t length = 0;
    dos::clipboard_get(0, nullptr, 0, &length);
    std::string text(length, '\0');
    dos::clipboard_get(0, text.data(), length, &length);
    return text;
}

std::string block() { return std::string(edit.block_begin, edit.block_end); }

class Clipboard : public DialogTest {};

TEST_F(Clipboard, PastedTextIsTheBlockAndCopiesBackAsItCame)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::string johab;  // as the document holds it
    };
    const Case cases[] = {
        {"Korean lines", "가을 하늘\n공활한데", johab("가을 하늘\r\n공활한데")},
        {"Hanja", "漢字 韓國", johab("漢字 韓國")},
        {"symbols", "☆℃♪•→", "\xD4\xA0\xD4\xE0\xD4\x8D\xD4\x87\xD4\x9A"},
        {"box characters", "┌─┐\n└─┘\n", "\xD4\xDA\xD4\xC4\xD4\xBF\r\n\xD4\xC0\xD4\xC4\xD4\xD9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_text("ab\r\ncd");
        move_to(edit.text_start + 4);
        set_clipboard(c.utf8);
        paste_clipboard();
        EXPECT_EQ(text(), "ab\r\n" + c.johab + "cd");
        EXPECT_EQ(block(), c.johab);
        EXPECT_EQ(edit.block_shown, 1);
        EXPECT_EQ(edit.doc_clean, 0);
        EXPECT_EQ(edit.line_count, count_breaks(edit.text_start, edit.text_end));

        set_clipboard("something else");
        copy_block_to_clipboard();
        EXPECT_EQ(clipboard(), c.utf8);
        EXPECT_EQ(text(), "ab\r\n" + c.johab + "cd") << "copying changes nothing";
    }
    // CR LF from the desktop is one line end too.
    set_text("");
    set_clipboard("가\r\n나\r\n");
    paste_clipboard();
    EXPECT_EQ(text(), johab("가\r\n나\r\n"));
    EXPECT_TRUE(all_keys_used());
}

TEST_F(Clipboard, WhatHasNoCodeIsLeftOutAndCounted)
{
    set_text("");
    set_clipboard("가😀나é!");
    keys({"Esc"});
    snapshot_at_next_key("clipboard_left_out");
    paste_clipboard();
    EXPECT_EQ(text(), johab("가나!"));
    EXPECT_TRUE(all_keys_used()) << "the message was shown";

    // A code without a UTF-8 form stays in the document, out of the copy.
    set_text("x\xD4\xFFy");
    edit.block_begin = edit.text_start;
    edit.block_end = edit.text_end;
    keys({"Esc"});
    copy_block_to_clipboard();
    EXPECT_EQ(clipboard(), "xy");
    EXPECT_EQ(text(), "x\xD4\xFFy");
    EXPECT_TRUE(all_keys_used());
}

TEST_F(Clipboard, APasteTheDocumentCannotHoldChangesNothing)
{
    const std::string full(text_limit - 10, 'a');
    set_text(full);
    move_to(edit.text_start);
    set_clipboard("한글 열 글자가 넘는 줄");
    keys({"Esc"});
    snapshot_at_next_key("clipboard_full");
    paste_clipboard();
    EXPECT_EQ(text(), full);
    EXPECT_TRUE(all_keys_used());

    // More than the converted text may grow to.
    set_text("");
    set_clipboard(std::string(70000, 'b'));
    keys({"Esc"});
    paste_clipboard();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(all_keys_used());
}

// The keys as an AT BIOS gives them: Ins with a shift key held, and Ctrl+Ins.
TEST_F(Clipboard, TheKeysReachTheEditorAsTheirOwnCodes)
{
    keys({"Shift-Ins", "Ctrl-Ins", "Ins"});
    EXPECT_EQ(read_key(read_plain), key_shift_ins);
    EXPECT_EQ(read_key(read_plain), key::ctrl_ins);
    EXPECT_EQ(read_key(read_plain), key::ins);
    EXPECT_TRUE(all_keys_used());
}

// In a prompt: the first line, as much as the field holds, never half a character.
TEST_F(Clipboard, APromptTakesTheFirstLineWithinItsLimit)
{
    struct Case {
        std::string utf8;
        uint16_t max;
        std::string before, after;
    };
    const Case cases[] = {
        {"LETTER.TXT\nsecond line", 30, "", "LETTER.TXT"},
        {"가나다라", 5, "", johab("가나")},
        {"a\tb", 30, "x", "xa b"},
        {"漢字", 30, "ab", "ab" + johab("漢字")},
    };
    for (const Case& c : cases) {
        set_clipboard(c.utf8);
        char field[line_max + 2];
        std::snprintf(field, sizeof field, "%s", c.before.c_str());
        keys({"End", "Shift-Ins", "Enter"});
        EXPECT_EQ(edit_line(144, 100, c.max, 0, 0, field), 1);
        EXPECT_EQ(std::string(field), c.after) << c.utf8;
        EXPECT_TRUE(all_keys_used());
    }
    // A proposal shown selected is replaced by the paste, as by typing.
    set_clipboard("NEW.TXT");
    char field[line_max + 2] = "OLD.HAN";
    keys({"Shift-Ins", "Enter"});
    EXPECT_EQ(edit_line(144, 100, 30, 7, 1, field), 1);
    EXPECT_STREQ(field, "NEW.TXT");
    EXPECT_TRUE(all_keys_used());
}

}  // namespace

}  // namespace dialogs_test
