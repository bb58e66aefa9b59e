/*
 * Runs lists with a highlight bar, from key to chosen row. pop_up_list draws the box and hands
 * over to track_list, which asks moved_item where each key leads and redraws the bar. Inside,
 * items count from 1, leaving 0 free for "no move"; pop_up_list turns the result back into a
 * 0-based index. bar_width is shared state that must be set before track_list is called.
 */
#include "widgets/pop_up_list.h"

#include "boxes.h"
#include "buffer/redraw_flags.h"
#include "config_record.h"
#include "draw_text.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "screen_font_labels.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"

namespace kevo {

int moved_item(uint16_t key, int item, int count)
{
    // With count 3, Down on item 3 gives 1 and Up on item 1 gives 3.
    switch (key) {
    case key::down:
    case key::space: return item < count ? item + 1 : 1;
    case key::up:
    case key_toggle_hangul: return item > 1 ? item - 1 : count;
    case key::home:
    case key::pg_up: return 1;
    case key::end:
    case key::pg_dn: return count;
    default: return 0;
    }
}

int track_list(uint16_t x, uint16_t top_y, int item, int count)
{
    auto flip = [&](int i) { shared::invert_bar(x, uint16_t(top_y + 16 * (i - 1)), bar_width); };
    flip(item);
    for (;;) {
        uint16_t k = read_key(read_plain);
        // In a list Right and Left move as Down and Up do.
        int next = moved_item(k == key::right ? key::down : k == key::left ? key::up : k, item, count);
        if (k == key::enter) return item;
        if (k == key::esc) return shared::cancelled;
        // Moving keys are handled first; a hot key that moves nothing ends the list and stays in
        // pending_key for the caller to run.
        if (!next && is_menu_hotkey(k)) {
            pending_key = k;
            return shared::cancelled;
        }
        // A key leading to the same item, such as Home on the first, leaves the bar alone.
        if (next && next != item) {
            flip(item);
            flip(next);
            item = next;
        }
    }
}

int pop_up_list(uint16_t col, uint16_t row, const char* items, int current, int count, int selectable)
{
    bar_width = 116;
    // Rows are 4 dots high and an item takes 16, so three items need 13 rows, one of them for the
    // border.
    uint8_t* box = shared::open_box(col, row, 15, uint16_t(count * 4 + 1));
    if (!box) return current;
    for (int i = 0; i < count; ++i) {
        auto y = uint16_t(row * 4 + 2 + 16 * i);
        shared::draw_text(uint16_t(col * 8 + 8), y, items + shared::item_slot * i);
        if (i >= selectable) shared::dim_cells(uint16_t(col * 8 + 8), y, 13);
    }
    // A value outside the reachable rows (a damaged configuration) starts on the first.
    int start = current >= 0 && current < selectable ? current + 1 : 1;
    // Only selectable is passed as the count, so the bar goes round before it reaches a dimmed
    // row.
    int r = track_list(uint16_t(col * 8 + 2), uint16_t(row * 4 + 2), start, selectable);
    shared::close_box(col, row, box);
    if (r == shared::cancelled || r == 0) return -1;
    // Choosing the row that was already current needs no redraw.
    if (r != current + 1) redraw_flags = redraw_all;
    return r - 1;
}

int choose_screen_font()
{
    if (hangul_mode) {
        // The index is stored as the font number, so the slots must stay in font order.
        int r = pop_up_list(26, 9, shared::screen_hangul_font_slots.text, shared::screen_hangul_font, 3, 3);
        if (r < 0) return 0;
        shared::screen_hangul_font = uint8_t(r);
    } else {
        int r = pop_up_list(26, 9, shared::screen_english_font_slots.text, shared::screen_english_font, 6, 6);
        if (r < 0) return 0;
        shared::screen_english_font = uint8_t(r);
    }
    return 1;
}

}  // namespace kevo
