// The hot-key table: which menu and item each key opens, in which mode, and
// the keyboard buffer emptied after every key.
#include "menu_fixture.h"

#include "bios/push_key.h"
#include "buffer/text_buffer.h"
#include "display/document_view.h"
#include "dospc.h"
#include "editor/jamo_input.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "hangul/hangul_automaton.h"
#include "input/key_reader.h"
#include "ui/editing_loop.h"
#include "ui/menu_bar.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"

namespace menus_test {
namespace {

using namespace kevo;

class HotKeyTest : public MenuTest {
protected:
    // Types the key with two letters behind it, reads the key as a menu does
    // and hands it to the hot-key handler.
    int press(const char* name)
    {
        for (const char* n : {name, "x", "y"}) {
            uint16_t word;
            uint8_t flags;
            EXPECT_EQ(pc::key_from_name(n, &word, &flags), pc::key_is_word) << n;
            machine()->keyboard.shift_flags = flags;
            pc::push_key(word);
        }
        machine()->keyboard.shift_flags = 0;
        return menu_hotkey(read_key(read_plain));
    }
};

TEST_F(HotKeyTest, EachKeyOpensItsMenuAndItemAndEmptiesTheBuffer)
{
    struct Case {
        const char* key;
        int windows;
        int result, mode, menu, item;  // item of that menu afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"Ctrl-J", 1, 0, 0, 4, 1}, {"Ctrl-J", 2, 1, 3, 3, 3}, {"Ctrl-P", 1, 1, 3, 4, 2},
        {"Alt-W", 1, 1, 3, 1, 4},  {"Alt-O", 1, 1, 3, 3, 1},  {"Alt-P", 1, 1, 3, 4, 1},
        {"Alt-S", 1, 0, 0, 4, 1},  {"Alt-S", 2, 1, 3, 3, 2},  {"Alt-D", 1, 1, 3, 1, 6},
        {"Alt-F", 1, 1, 2, 1, 1},  {"F10", 1, 1, 2, 4, 1},    {"Alt-G", 1, 1, 3, 0, 4},
        {"Alt-J", 1, 1, 3, 1, 7},  {"Alt-K", 1, 1, 3, 5, 1},  {"Alt-L", 1, 1, 3, 0, 5},
        {"Alt-Z", 1, 1, 3, 5, 4},  {"Alt-C", 1, 1, 3, 0, 3},  {"Alt-M", 1, 1, 3, 2, 1},
        {"F3", 1, 1, 3, 1, 2},     {"F7", 1, 1, 3, 2, 3},     {"Alt-F3", 1, 1, 3, 1, 3},
        // Keys that are no hot keys open nothing. (Alt-F1 and Alt-F5 run the DOS
        // shell and the DOS screen at once; the shell scenarios cover them.)
        {"a", 1, 0, 0, 4, 1}, {"Esc", 1, 0, 0, 4, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.windows) + " window(s)");
        window_count = uint16_t(c.windows);
        // A start that no row of the table leaves as it is by chance.
        menu_index = 4;
        for (uint8_t& i : menu_item) i = 1;
        menu_mode = mode_choose;
        EXPECT_EQ(press(c.key), c.result);
        EXPECT_EQ(menu_mode, c.mode);
        EXPECT_EQ(menu_index, c.menu);
        EXPECT_EQ(menu_item[c.menu], c.item);
        EXPECT_EQ(keys_waiting(), 0);
    }
}

TEST_F(HotKeyTest, CommandsThatRunAtOnceLeaveTheMenusClosed)
{
    set_text("memo");
    std::snprintf(document_name, sizeof document_name, "C:\\MEMO.HAN");
    doc_untitled = 0;
    set_doc_clean(0);
    EXPECT_EQ(press("F2"), 0);
    EXPECT_EQ(menu_mode, mode_done);
    EXPECT_EQ(read_host(host("MEMO.HAN")), "memo");
    EXPECT_EQ(keys_waiting(), 0);

    EXPECT_EQ(press("Alt-N"), 0);
    EXPECT_EQ(menu_mode, mode_done);
    EXPECT_EQ(text(), "");

    // With nothing to save, quitting asks nothing: the answer opens the way out.
    EXPECT_EQ(press("Alt-X"), 1);
    EXPECT_EQ(menu_mode, 1);
    EXPECT_EQ(quit_flag, 1);
    EXPECT_EQ(keys_waiting(), 0);
}

TEST_F(HotKeyTest, AHotKeyFinishesTheSyllableInComposition)
{
    set_text("");
    jamo_key(20);  // ㅎ
    jamo_key(35);  // ㅏ
    ASSERT_TRUE(composing);
    press("F3");
    EXPECT_FALSE(composing);
    EXPECT_EQ(edit.cursor, edit.text_start + 2);
    EXPECT_EQ(text(), dialogs_test::johab("하"));
}

TEST(HotKeyList, PromptsCancelForExactlyTheHotKeysAndF1)
{
    const uint16_t yes[] = {key::ctrl_j, key::ctrl_p, key::alt_w, key::alt_o,  key::alt_p,  key::alt_s,
                            key::alt_d,  key::alt_f,  key::alt_g, key::alt_j,  key::alt_l,  key::alt_z,
                            key::alt_x,  key::alt_c,  key::alt_n, key::alt_m,  key::f1,     key::f2,
                            key::f3,     key::f7,     key::f10,   key::alt_f1, key::alt_f3, key::alt_f5};
    for (uint16_t k : yes) EXPECT_EQ(is_menu_hotkey(k), 1) << k;
    const uint16_t no[] = {key::alt_k, key::alt_b, key::f4, 'a', key::esc, key::enter, key::down, key_toggle_hangul, 0};
    for (uint16_t k : no) EXPECT_EQ(is_menu_hotkey(k), 0) << k;
}

}  // namespace
}  // namespace menus_test
