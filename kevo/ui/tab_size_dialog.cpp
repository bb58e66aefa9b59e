/*
 * Lets the user step shared::tab_size with two keys inside a small box, rewriting the number after
 * each key until Enter or ESC ends the loop.
 */
#include "ui/tab_size_dialog.h"

#include "boxes.h"
#include "config_record.h"
#include "draw_text.h"
#include "input/key_reader.h"
#include "raster.h"
#include "widgets/hot_keys.h"

namespace kevo {

namespace {

// The box opens under the last item of the switch menu.
constexpr uint16_t box_row = 33, dy = 16;

}  // namespace

int tab_size_dialog()
{
    uint8_t* box = shared::open_box(45, box_row, 10, 11);
    // Without a box the tab size stays as it was, and the 0 keeps the menu open.
    if (!box) return 0;
    shared::draw_text(416, 120 + dy, "-");
    shared::draw_text(416, 137 + dy, "+");
    shared::draw_frame(367, 123 + dy, 400, 146 + dy);
    shared::draw_frame(410, 121 + dy, 429, 134 + dy);
    shared::draw_frame(410, 138 + dy, 429, 151 + dy);
    shared::invert_cells(408, 120 + dy, 3);
    shared::invert_cells(408, 137 + dy, 3);
    // The trailing spaces wipe a wider old value.
    const char* format = "%d";
    for (;;) {
        shared::draw_formatted(376, 128 + dy, format, shared::tab_size);
        format = "%d  ";
        uint16_t k = read_key(read_plain);
        // The steps stop at 9 and at 1; a key at its limit only rewrites the same number.
        if (k == '+' && shared::tab_size < 9) ++shared::tab_size;
        if (k == '-' && shared::tab_size > 1) --shared::tab_size;
        if (k == key::enter || k == key::esc) {
            shared::close_box(45, box_row, box);
            // Run as a menu item, Enter's 1 closes the bar and ESC's 0 returns to the menu.
            return k == key::enter;
        }
    }
}

}  // namespace kevo
