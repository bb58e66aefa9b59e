/*
 * Runs the pull-down menus and the hot keys that reach into them. run_menu_bar() saves the top of
 * the screen and calls run_menu() for the current menu until one asks to close; run_menu() draws
 * the box, lets track_menu() move the bar and runs the chosen item. The parts talk through shared
 * state: menu_index is the open menu, menu_item the item remembered for each, and menu_mode what
 * the last hot key asked for. menu_hotkey() sets these from the editor as well as from inside an
 * open menu.
 */
#include "ui/menu_bar.h"

#include "boxes.h"
#include "config_record.h"
#include "delay.h"
#include "dospc.h"
#include "draw_text.h"
#include "editor/jamo_input.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/dos_shell.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_glyphs.h"
#include "johab_literal.h"
#include "raster.h"
#include "tools/help_viewer.h"
#include "ui/screen_windows.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"
#include "widgets/pop_up_list.h"

namespace kevo {

namespace {

constexpr uint8_t glyph_menu_mark = 1;  // the title of menu 0

// The top 20 lines, 80 columns, as a saved rectangle.
constexpr uint16_t bar_rows = 5;
// 80 bytes for each of 20 lines and 4 more: 1604.
constexpr uint32_t bar_save_size = 80 * bar_rows * 4 + 4;

// Light text on a grey field, on either background.
void shade_title(const Menu& m)
{
    if (shared::invert_mask == 0xFF) {
        shared::invert_cells(m.title_x, 0, m.title_width);
        shared::dim_cells(m.title_x, 0, m.title_width);
    } else {
        shared::shade_cells(m.title_x, 0, m.title_width);
    }
}

// Plain text drawn over the title removes its shading; menu 0 needs its glyph drawn again on top.
void restore_title(int n)
{
    shared::draw_text(menus[n].title_x, 0, menus[n].title_text);
    if (n == 0) shared::draw_control_glyph(16, 0, glyph_menu_mark);
}

// The word after an item names what choosing it will do next.
void draw_state_words(int n)
{
    const Menu& m = menus[n];
    if (n == 3) {
        shared::draw_text(256, items_top, window_count == 2 ? JOHAB("닫기") : JOHAB("열기"));
        // The dimmed items are the two that reachable_items() shuts off.
        if (window_count == 1)
            for (int i = 1; i < 3; ++i) shared::dim_cells(m.text_x, uint16_t(items_top + m.offsets[i]), 13);
    } else if (n == 5) {
        // Names the layout to switch to, not the one in use.
        shared::draw_text(408, items_top, keyboard_layout == layout_three_set ? JOHAB("2벌식") : JOHAB("3벌식"));
        shared::draw_text(416, 34, shared::show_clock ? JOHAB("감추기") : JOHAB("보이기"));
        shared::draw_text(416, 50, shared::show_marks ? JOHAB("감추기") : JOHAB("보이기"));
    }
}

// With one window only the first item of the screen menu can be reached.
int reachable_items(int n) { return n == 3 && window_count == 1 ? 1 : menus[n].count; }

// Menus count from 0, items from 1.
struct HotKey {
    uint16_t key;
    uint8_t menu, item;
};

// The hot keys that open a menu at an item and choose it.
// clang-format off
constexpr HotKey item_hot_keys[] = {
    {key::ctrl_p, 4, 2}, {key::alt_w, 1, 4}, {key::alt_o, 3, 1}, {key::alt_p, 4, 1}, {key::alt_d, 1, 6},
    {key::alt_g, 0, 4},  {key::alt_j, 1, 7}, {key::alt_k, 5, 1}, {key::alt_l, 0, 5}, {key::alt_z, 5, 4},
    {key::alt_c, 0, 3},  {key::alt_m, 2, 1}, {key::f3, 1, 2},    {key::f7, 2, 3},    {key::alt_f3, 1, 3},
};
// clang-format on

int choose_at(int m, int item)
{
    // Only the choice is recorded here. The 1 sends the editor to the menu bar, where mode_choose
    // makes track_menu() return this item without waiting for a key.
    menu_index = uint16_t(m);
    menu_item[m] = uint8_t(item);
    menu_mode = mode_choose;
    return 1;
}

// Returns nonzero when the editor must leave for the menu bar, 0 when the key is dealt with or
// unknown. Commands run here set mode_done, which closes a menu that was open.
int hot_key_action(uint16_t k)
{
    for (const HotKey& h : item_hot_keys)
        if (h.key == k) return choose_at(h.menu, h.item);
    switch (k) {
    // Needs a second window; without one the key does nothing and menu_mode stays mode_nothing.
    case key::ctrl_j: return window_count == 2 ? choose_at(3, 3) : 0;
    case key::alt_s: return window_count == 2 ? choose_at(3, 2) : 0;
    case key::alt_f:
        menu_index = 1;
        menu_mode = mode_open;
        return 1;
    case key::f10: menu_mode = mode_open; return 1;
    case key::alt_x: {
        // The answer serves twice, as the new menu_mode and as the sign to leave the editor.
        int answer = confirm_quit();
        menu_mode = uint16_t(answer);
        return answer;
    }
    case key::alt_n:
        new_document();
        menu_mode = mode_done;
        return 0;
    case key::f2:
        save_document();
        menu_mode = mode_done;
        return 0;
    case key::alt_f1:
        run_shell();
        menu_mode = mode_done;
        return 0;
    case key::alt_f5: show_dos_screen(); return 0;
    default: return 0;
    }
}

}  // namespace

int menu_hotkey(uint16_t key)
{
    // Cleared first, so that afterwards track_menu() can tell whether this key asked for anything.
    menu_mode = mode_nothing;
    finish_syllable();
    int result = hot_key_action(key);
    dos::key_flush();
    return result;
}

void draw_menu_bar()
{
    shared::draw_control_glyph(16, 0, glyph_menu_mark);
    shared::draw_text(40, 0, JOHAB("서류철"));
    shared::draw_text(120, 0, JOHAB("특수기능"));
    shared::draw_text(216, 0, JOHAB("화 면"));
    shared::draw_text(288, 0, JOHAB("인 쇄"));
    shared::draw_text(368, 0, JOHAB("전 환"));
    shared::draw_text(448, 0, JOHAB("편 집"));
    shared::dim_cells(440, 0, 7);
    shared::draw_text(536, 0, "KEVO 2.2");
    shared::invert_cells(528, 0, 14);
    shared::dim_cells(528, 0, 14);
}

int track_menu(uint16_t bar_x, uint16_t top_y, int item, int count, int first, const uint8_t* offsets)
{
    // Inverting twice restores the item, so one call puts the bar on and the next takes it off.
    // Item 3 uses offsets[2].
    auto flip = [&](int i) { shared::invert_bar(bar_x, uint16_t(top_y + offsets[i - 1]), bar_width); };
    // On later calls the bar is still on the item, and a flip would remove it.
    if (first) flip(item);
    if (menu_mode == mode_choose) return item;
    for (;;) {
        uint16_t k = next_key(read_plain);
        int next = moved_item(k, item, count);
        if (!next) {
            next = item;
            switch (k) {
            case key::enter: return item;
            case key::esc: return shared::cancelled;
            // Steps round the six menus, from 0 back to 5. The caller sees that menu_index changed
            // and does not run the returned item.
            case key::left: menu_index = menu_index == 0 ? 5 : uint16_t(menu_index - 1); return item;
            case key::right: menu_index = menu_index == 5 ? 0 : uint16_t(menu_index + 1); return item;
            case key::f1: show_help(menu_index + 1); break;
            default:
                if (k >= '1' && k <= '6') {
                    // Key 3 opens menu 2; the digit of the menu already open is ignored.
                    if (k - '1' != menu_index) {
                        menu_index = uint16_t(k - '1');
                        return 0;
                    }
                    break;
                }
                // Kept because menu_hotkey() may change menu_index.
                uint16_t here = menu_index;
                menu_hotkey(k);
                if (menu_mode == mode_open) {
                    if (k == key::alt_f && here != 1) return 0;
                } else if (menu_mode == mode_done || menu_mode == mode_choose) {
                    // The bar moves along when the hot key chose an item of this same menu: Alt+Z
                    // in menu 5 takes it to item 4.
                    if (menu_index == here && menu_item[here] != item && menu_item[here] <= count)
                        next = menu_item[here];
                    if (next != item) flip(item), flip(next);
                    // 0 tells run_menu() to take the item from menu_item, where choose_at() put
                    // it.
                    return menu_mode == mode_choose ? 0 : shared::cancelled;
                }
            }
        }
        if (next != item) {
            flip(item);
            flip(next);
            item = next;
        }
    }
}

// Returns 1 when the whole bar is to close and 2 when another menu is to open. A 0 from
// run_menu_item() keeps this menu open for the next choice.
int run_menu(int n)
{
    const Menu& m = menus[n];
    shade_title(m);
    uint8_t* box = shared::open_box(m.box_col, m.box_row, m.box_width, m.box_height);
    if (!box) {
        // error_no_memory has been shown; staying would only show it again.
        restore_title(n);
        return 1;
    }
    shared::draw_items(m.text_x, items_top, m.count, m.items, m.offsets);
    for (int i = 0; i < m.separator_count; ++i)
        shared::draw_line(m.separators[i].x1, m.separators[i].y, m.separators[i].x2, m.separators[i].y);
    draw_state_words(n);
    int count = reachable_items(n);
    // The remembered item may be out of reach by now: item 3 of menu 3 becomes 1 once a single
    // window is left.
    if (menu_item[n] < 1 || menu_item[n] > count) menu_item[n] = 1;
    int result = 0;
    for (int first = 1; result == 0; first = 0) {
        // Set on each round because an item's own dialog may change it, as base_dialog() does.
        bar_width = m.bar_width;
        int c = track_menu(m.bar_x, items_top, menu_item[n], count, first, m.offsets);
        if (c == 0) c = menu_item[n];
        if (c != shared::cancelled) menu_item[n] = uint8_t(c);
        // Tested before anything runs, so moving to another menu does not carry out the item left
        // behind.
        if (menu_index != n) {
            result = 2;
            break;
        }
        // The request is used up; if it stayed, track_menu() would return the same item again
        // without a key.
        if (menu_mode == mode_choose) menu_mode = mode_open;
        result = c == shared::cancelled ? 1 : run_menu_item(n, c);
    }
    shared::close_box(m.box_col, m.box_row, box);
    restore_title(n);
    return result;
}

void run_menu_bar()
{
    uint8_t* saved = shared::far_alloc(bar_save_size);
    if (!saved) {
        memory_error();
        return;
    }
    shared::save_area(0, 0, 80, bar_rows, saved);
    shared::fill_area(0, 0, 80, 4, shared::invert_mask);
    draw_menu_bar();
    shared::draw_line(0, 16, 639, 16);
    while (run_menu(menu_index) != 1) {}
    shared::restore_area(0, 0, saved);
    shared::far_free(saved);
    // Waits until the strip is restored, which would otherwise overwrite anything the command drew
    // there.
    if (deferred_command) run_deferred(deferred_command);
}

}  // namespace kevo
