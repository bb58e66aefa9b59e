// The menu bar as the user meets it: keys in, screens, files and settings out.
#include "menu_fixture.h"

#include <cstring>
#include <vector>

#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "display/document_view.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_macros.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "ui/menu_bar.h"
#include "widgets/menus.h"

namespace menus_test {
namespace {

using namespace kevo;

class MenuBarTest : public MenuTest {
protected:
    // Only writes the remembered place, so it has to come before the bar opens. Items of the other
    // menus stay as SetUp or an earlier round of the same test left them.
    static void open_at(int m, int item)
    {
        menu_index = uint16_t(m);
        menu_item[m] = uint8_t(item);
    }
    // A named, changed document on C:.
    static void memo(const char* bytes)
    {
        // SetUp leaves hangul_mode at 1. It goes to 0 here so that a typed "d" enters the text as
        // the letter d, and the document is marked changed so that F2 has something to write.
        set_text(bytes);
        std::snprintf(document_name, sizeof document_name, "C:\\MEMO.HAN");
        doc_untitled = 0;
        set_doc_clean(0);
        hangul_mode = 0;
    }
    static std::vector<uint8_t> top_lines()
    {
        std::vector<uint8_t> bytes;
        for (uint16_t y = 0; y < 20; ++y)
            bytes.insert(bytes.end(), shared::frame_buffer() + shared::line_offset(y),
                         shared::frame_buffer() + shared::line_offset(y) + 80);
        return bytes;
    }
};

// Line 16 carries the bar's rule while the bar is open.
constexpr int rule_line = 16;

TEST_F(MenuBarTest, EveryMenuOnBothBackgroundsAndTheWalkBetweenThem)
{
    for (auto [mask, bg] : {std::pair<uint8_t, const char*>{0x00, "black"}, {0xFF, "white"}}) {
        SCOPED_TRACE(bg);
        start_screen(mask);
        open_at(1, 2);
        std::vector<uint8_t> before = top_lines();
        // The init-capture makes a string copy of bg, because a structured binding cannot be
        // captured by name before C++20.
        auto name = [bg = std::string(bg)](const char* what) { return std::string(what) + "_" + bg; };
        // From menu 1, five Rights pass 2, 3, 4 and 5 and wrap to 0. Left wraps back to 5, and the
        // digit 3 goes to index 2, since digits count menus from 1. The second pictures of menus 5
        // and 2 are compared with the first ones, not with goldens of their own.
        script({snap(name("menu1")), hit({"Right"}), snap(name("menu2")), hit({"Right"}), snap(name("menu3")),
                hit({"Right"}), snap(name("menu4")), hit({"Right"}), snap(name("menu5")), hit({"Right"}),
                snap(name("menu0")), hit({"Left"}), snap(name("menu5_again")), hit({"3"}), snap(name("menu2_again")),
                hit({"Esc"})});
        run_menu_bar();
        expect_script_used();
        for (const char* m : {"menu0", "menu1", "menu2", "menu3", "menu4", "menu5"}) expect_golden(name(m));
        EXPECT_EQ(differing_dots(name("menu5"), name("menu5_again")), 0) << "Left from menu 0";
        EXPECT_EQ(differing_dots(name("menu2"), name("menu2_again")), 0) << "digit 3";
        EXPECT_EQ(menu_index, 2);
        EXPECT_EQ(top_lines(), before) << "the bar's rows come back as they were";
    }
}

TEST_F(MenuBarTest, TheBarWrapsAndJumpsWithinTheMenu)
{
    // Right leaves the menu on the bar's item, which the menu then keeps.
    struct Case {
        // Menu 1 wraps over items 1 to 9 and menu 0 over 1 to 5. Two Shift-Spaces from item 2 of
        // menu 1 go to 1 and then to 9.
        int menu, start;
        std::vector<const char*> keys;
        int item;
    } cases[] = {
        {1, 2, {"Down"}, 3},
        {1, 2, {"Space", "Space"}, 4},
        {1, 9, {"Down"}, 1},
        {1, 2, {"Up"}, 1},
        {1, 1, {"Up"}, 9},
        {1, 2, {"Shift-Space", "Shift-Space"}, 9},
        {1, 5, {"Home"}, 1},
        {1, 5, {"PgUp"}, 1},
        {1, 5, {"End"}, 9},
        {1, 5, {"PgDn"}, 9},
        {0, 1, {"Up"}, 5},
        {0, 5, {"Space"}, 1},
        // Keys without a meaning here, and the digit of this menu, leave the bar.
        {1, 3, {"x", "Tab", "2", "Ctrl-A"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << " from " << c.start << ", " << c.keys.front());
        open_at(c.menu, c.start);
        std::vector<Step> steps;
        // One step per key, so each is served only after the program has dealt with the one before
        // and asks again.
        for (const char* k : c.keys) steps.push_back(hit({k}));
        steps.push_back(hit({"Right"}));
        steps.push_back(hit({"Esc"}));
        script(steps);
        run_menu_bar();
        expect_script_used();
        EXPECT_EQ(menu_item[c.menu], c.item);
        // The plain sum is enough because the table starts only in menus 0 and 1, where Right does
        // not wrap.
        EXPECT_EQ(menu_index, c.menu + 1);
    }
}

TEST_F(MenuBarTest, F3StartsTheLoadPromptAndEscThereLeavesTheMenuOnItsItem)
{
    write_host(host("LETTER.HAN"), "hello\r\nworld");
    // The first ESC closes the bar that F10 opened, on item 2 of menu 1 as set by SetUp. The
    // second only cancels the prompt, so Enter finds the bar still on that item and asks for the
    // name again. Alt-X can then quit without a question because the loaded text is unchanged.
    script({hit({"F10"}), snap("menu1_by_f10"), hit({"Esc"}), hit({"F3"}), snap("load_prompt"), hit({"Esc"}),
            snap("menu1_after_prompt"), hit({"Enter"}), hit({"l"}), hit({"e"}), hit({"t"}), hit({"t"}), hit({"e"}),
            hit({"r"}), hit({"Enter"}), hit({"Alt-X"})});
    editing_loop();
    expect_script_used();
    // Equal pictures alone could also mean that the prompt never appeared. The next check rules
    // that out.
    EXPECT_EQ(differing_dots("menu1_by_f10", "menu1_after_prompt"), 0);
    EXPECT_GT(differing_dots("load_prompt", "menu1_after_prompt"), 0);
    EXPECT_EQ(text(), "hello\r\nworld");
    EXPECT_STREQ(document_name, "C:\\LETTER.HAN");
    EXPECT_EQ(menu_item[1], 2);
    keep("load_prompt");
}

TEST_F(MenuBarTest, F2SavesWithoutTheMenuAndInsideAMenuSavesAndClosesIt)
{
    memo("abc");
    // The first F2 writes "abc". End puts the cursor behind it, so d makes "abcd", and only the F2
    // inside the menu can have written that. It also leaves nothing unsaved, so Alt-X quits at
    // once.
    script({snap("editor"), hit({"F2"}), snap("after_f2"), hit({"End"}), hit({"d"}), hit({"F10"}), snap("menu_open"),
            hit({"F2"}), snap("after_menu_f2"), hit({"Alt-X"})});
    editing_loop();
    expect_script_used();
    EXPECT_EQ(read_host(host("MEMO.HAN")), "abcd");
    // Only the rule's line is compared. The text itself changes between the pictures when d is
    // typed, so whole screens would differ even with the bar closed.
    EXPECT_EQ(differing_dots("editor", "after_f2", rule_line, rule_line), 0) << "no menu for F2 in the editor";
    EXPECT_GT(differing_dots("editor", "menu_open", rule_line, rule_line), 0);
    EXPECT_EQ(differing_dots("editor", "after_menu_f2", rule_line, rule_line), 0) << "F2 closed the bar";
    EXPECT_EQ(quit_flag, 1);
}

TEST_F(MenuBarTest, AltFMovesToTheFileMenuAndDropsTheKeysTypedBehindIt)
{
    open_at(3, 1);
    // The three keys of the first step reach the buffer together. Had the two Downs survived
    // Alt-F, the bar would stand on item 4 of menu 1 instead of item 2.
    script({hit({"Alt-F", "Down", "Down"}), snap("alt_f_from_menu3"), hit({"Alt-F"}), snap("alt_f_in_menu1"),
            hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(menu_index, 1);
    EXPECT_EQ(menu_item[1], 2);
    // Borrows the golden of the walk through the menus, which also shows menu 1 on item 2 over
    // black. A change to SetUp's starting items or to that walk affects this check too.
    expect_golden("alt_f_from_menu3", "menu1_black");
    EXPECT_EQ(differing_dots("alt_f_from_menu3", "alt_f_in_menu1"), 0);
}

TEST_F(MenuBarTest, AHotKeyInsideAMenuChoosesItsItemThere)
{
    struct Case {
        const char* key;
        int menu, item;
        // Without these keys the server would have to supply ESC itself, which counts as an
        // overrun. F7 needs two: one for the message and one for the menu that stays open.
        std::vector<Step> rest;  // what the chosen item asks for
    } cases[] = {
        // Save under a new name with nothing to save: a message, then the bar closes.
        {"Alt-W", 1, 4, {hit({"Esc"})}},
        // File find without FILE.RUN: a message, and the special menu stays open on it.
        {"F7", 2, 3, {hit({"Esc"}), hit({"Esc"})}},
        // The switch menu: the keyboard layout changes and the bar closes.
        {"Alt-K", 5, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        open_at(1, 2);
        std::vector<Step> steps = {hit({c.key})};
        steps.insert(steps.end(), c.rest.begin(), c.rest.end());
        script(steps);
        run_menu_bar();
        expect_script_used();
        EXPECT_EQ(menu_index, c.menu);
        EXPECT_EQ(menu_item[c.menu], c.item);
    }
    // Checked once after the loop: of the three keys only Alt-K switches the layout, from the
    // two-set one chosen in SetUp.
    EXPECT_EQ(keyboard_layout, layout_three_set);
}

TEST_F(MenuBarTest, WithOneWindowTheScreenMenuReachesOnlyItsFirstItem)
{
    // With one window, Down from item 1 wraps straight back to 1; with two it reaches 2. No ESC
    // follows Enter, so the script also proves that the chosen item closes the bar.
    struct Case {
        int windows, item;
    } cases[] = {{1, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        window_count = uint16_t(c.windows);
        open_at(3, 1);
        script({hit({"Down"}), hit({"Enter"})});
        run_menu_bar();
        expect_script_used();
        EXPECT_EQ(menu_item[3], c.item);
        EXPECT_EQ(deferred_command, 0);
    }
}

TEST_F(MenuBarTest, TheTabSizeChangesAtOnceAndEscOnlyKeepsTheMenuOpen)
{
    // The size stays within 1 to 9: from 8, three pluses stop at 9, and from 2, three minuses stop
    // at 1 while x does nothing. ESC keeps the new size, as 4 with two pluses gives 6.
    struct Case {
        uint16_t start;
        std::vector<const char*> keys;
        bool closes_bar;
        uint16_t result;
    } cases[] = {
        {4, {"+", "+", "Esc"}, false, 6},
        {8, {"+", "+", "+", "Enter"}, true, 9},
        {2, {"-", "x", "-", "-", "Esc"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        shared::tab_size = c.start;
        open_at(5, 4);
        std::vector<Step> steps = {hit({"Down"}), hit({"Enter"}), snap("tab_size_dialog")};
        for (const char* k : c.keys) steps.push_back(hit({k}));
        // Enter closes the dialog and the bar together, but ESC closes only the dialog, so the
        // menu behind it needs an ESC of its own.
        if (!c.closes_bar) steps.push_back(hit({"Esc"}));
        script(steps);
        run_menu_bar();
        expect_script_used();
        EXPECT_EQ(shared::tab_size, c.result);
    }
    // Each round stores its picture under the same name, so the one compared is from the last
    // round, which opens the dialog with size 2.
    expect_golden("tab_size_dialog");
}

TEST_F(MenuBarTest, TheBarReopensOnTheMenuAndItemLeftLast)
{
    open_at(1, 2);
    // Two Downs take menu 1 from item 2 to 4, and Right then leaves it there. The bar closes on
    // menu 2, whose item is still 2 from SetUp, so the reopened bar can be held against
    // menu2_black.
    script({hit({"Down"}), hit({"Down"}), hit({"Right"}), hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(menu_index, 2);
    EXPECT_EQ(menu_item[1], 4);
    script({snap("reopened"), hit({"Left"}), hit({"Enter"}), hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    expect_golden("reopened", "menu2_black");
    // Item 4 of the file menu is the save-as prompt; ESC there left the menu open.
    EXPECT_EQ(menu_index, 1);
    EXPECT_EQ(menu_item[1], 4);
}

TEST_F(MenuBarTest, TheScreenFontListSetsTheFontOfTheInputMode)
{
    struct Case {
        int hangul;
        const char* key;
        uint8_t hangul_font, english_font;
        const char* picture;
    } cases[] = {{1, "Down", 1, 0, "hangul_fonts"}, {0, "End", 0, 5, "english_fonts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        hangul_mode = uint8_t(c.hangul);
        // Both fonts go back to 0 each round, so the checks also show that the font of the other
        // input mode was left alone.
        shared::screen_hangul_font = shared::screen_english_font = 0;
        script({hit({"Alt-M"}), snap(c.picture), hit({c.key}), hit({"Enter"}), hit({"Alt-X"})});
        // The Alt-X that ended the round before left this at 1.
        quit_flag = 0;
        editing_loop();
        expect_script_used();
        EXPECT_EQ(shared::screen_hangul_font, c.hangul_font);
        EXPECT_EQ(shared::screen_english_font, c.english_font);
        expect_golden(c.picture);
    }
}

TEST_F(MenuBarTest, EscInTheFontListKeepsTheMenuAndAHotKeyThereActsAfterIt)
{
    memo("abc");
    // The first ESC closes just the list, and Enter opens it again from the menu. F2 then cancels
    // the list, which hands the key on in pending_key, and the menu acts on it by saving and
    // closing the bar.
    script({snap("editor"), hit({"Alt-M"}), hit({"Esc"}), snap("menu_after_list"), hit({"Enter"}), hit({"F2"}),
            snap("after_f2"), hit({"Alt-X"})});
    editing_loop();
    expect_script_used();
    EXPECT_GT(differing_dots("editor", "menu_after_list", rule_line, rule_line), 0);
    EXPECT_EQ(differing_dots("editor", "after_f2", rule_line, rule_line), 0);
    EXPECT_EQ(read_host(host("MEMO.HAN")), "abc");
    EXPECT_EQ(shared::screen_hangul_font, 0);
}

TEST_F(MenuBarTest, TheSwitchMenuTogglesAndClosesTheBar)
{
    open_at(5, 1);
    script({hit({"Enter"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(keyboard_layout, layout_three_set);

    open_at(5, 2);
    script({hit({"Enter"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(shared::show_clock, 1);

    open_at(5, 3);
    // Cleared first, so that the bits checked below can only come from this choice.
    redraw_flags = 0;
    script({hit({"Enter"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(shared::show_marks, 1);
    EXPECT_EQ(redraw_flags & redraw_all, redraw_all);

    // The words after the items now name the way back.
    open_at(5, 1);
    // Nothing is reset between the parts, so this picture shows all three items in their switched
    // state.
    script({snap("switch_menu_toggled"), hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    expect_golden("switch_menu_toggled");
}

TEST_F(MenuBarTest, DeferredCommandsRunAfterTheBarHasClosed)
{
    // The background swaps over the whole screen, bar rows included.
    open_at(5, 4);
    script({hit({"Enter"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(shared::invert_mask, 0xFF);
    EXPECT_EQ(deferred_command, 0);
    // The bar puts back the rows it had saved when it closes. Had the swap run before that, these
    // rows would return in the old background; byte 40 lies in the middle of the rule.
    EXPECT_EQ(shared::frame_buffer()[shared::line_offset(rule_line) + 40], 0xFF) << "no rule left behind";

    // The macro item picks a slot and records into it.
    open_at(2, 4);
    script({hit({"Enter"}), hit({"Alt-2"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(macro_recording, 1);
    // Slots count from 0, so Alt-2 records into slot 1.
    EXPECT_EQ(macro_rec_slot, 1);
}

TEST_F(MenuBarTest, TheCreditsBoxWaitsForAKeyAndLeavesTheMenuOpen)
{
    open_at(0, 1);
    // The x must be used up by the box. If the box ignored it, the ESC would close only the box,
    // and the menu would need one more key than the script holds.
    script({hit({"Enter"}), snap("credits"), hit({"x"}), hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    expect_golden("credits");
}

TEST_F(MenuBarTest, WithoutMemoryForAMenuBoxTheBarClosesAfterOneMessage)
{
    // Room for the bar's rows and for the message box, apart, and no more:
    // the file menu's box does not fit.
    open_at(1, 2);
    uint8_t* bar_room = shared::far_alloc(80 * 20 + 4);
    // This small block stays taken between the two rooms, so that freeing both does not join them
    // into one gap large enough for the menu's box.
    std::vector<uint8_t*> blocks = {shared::far_alloc(16)};
    uint8_t* message_room = shared::far_alloc(2400);
    ASSERT_TRUE(bar_room && blocks[0] && message_room);
    // Takes the rest of the memory from large blocks down to 16 bytes, so that the two rooms freed
    // next are the only gaps of any use.
    for (uint32_t size : {65536u, 4096u, 256u, 16u})
        while (uint8_t* b = shared::far_alloc(size)) blocks.push_back(b);
    shared::far_free(bar_room);
    shared::far_free(message_room);
    std::vector<uint8_t> before = top_lines();
    // One ESC for the message "메모리가 모자랍니다.", and the bar is gone.
    script({snap("no_memory_for_menu"), hit({"Esc"})});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(top_lines(), before);
    expect_golden("no_memory_for_menu");

    // No room even for the bar's rows: nothing opens and nothing waits.
    bar_room = shared::far_alloc(80 * 20 + 4);
    message_room = shared::far_alloc(2400);
    script({});
    run_menu_bar();
    expect_script_used();
    EXPECT_EQ(top_lines(), before);
    shared::far_free(bar_room);
    shared::far_free(message_room);
    for (uint8_t* b : blocks) shared::far_free(b);
}

}  // namespace
}  // namespace menus_test
