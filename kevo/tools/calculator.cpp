/*
 * Reads expressions in a loop, evaluates them and shows each value or error in place. calculator()
 * hands every line accepted by edit_line() to evaluate_line(), which calls parse_line(); then
 * show_value() prints the result, or calc_error() has already marked the faulty place. calc_line
 * and calc_pos carry the text and the error position between these steps, and pending_key tells
 * which key ended the editing. The boxes and the store last for the whole loop and are released
 * after it.
 */
#include "tools/calculator.h"

#include <cstring>

#include "adapter.h"
#include "boxes.h"
#include "config_record.h"
#include "delay.h"
#include "display/status_line.h"
#include "draw_text.h"
#include "far_block.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "tools/calc_expression.h"
#include "tools/help_viewer.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/input_line.h"
#include "widgets/menus.h"
#include "widgets/pop_up_list.h"

namespace kevo {

namespace {

constexpr uint16_t field_x = 80, result_x = 312;
constexpr uint16_t blink_units = 400;

// Pixel lines of the expression line and of the result line.
uint16_t expression_y() { return uint16_t(shared::text_rows * 16 - 60); }
uint16_t result_y() { return uint16_t(shared::text_rows * 16 - 20); }

uint16_t expression_row() { return uint16_t(expression_y() / 4 - 1); }
uint16_t result_row() { return uint16_t(result_y() / 4 - 1); }
uint16_t error_row() { return uint16_t(shared::text_rows * 4 - 11); }
uint16_t dialog_row() { return uint16_t(shared::text_rows * 4 - 31); }
uint16_t dialog_y() { return uint16_t(shared::text_rows * 16 - 122); }

const char* base_label(uint8_t base) { return base == 16 ? "HEX" : "DEC"; }

void clear_result() { shared::draw_text(result_x, result_y(), "                 "); }

void show_value(int32_t v)
{
    // A shorter value would leave the tail of a longer one standing, so the field is blanked
    // first.
    clear_result();
    // Hex shows the 32-bit pattern, so -1 prints as ffffffff; the step through uint32_t keeps a
    // wider long from adding digits.
    if (output_base == 16)
        shared::draw_formatted(result_x, result_y(), "%lx", static_cast<unsigned long>(uint32_t(v)));
    else
        shared::draw_formatted(result_x, result_y(), "%ld", static_cast<long>(v));
}

// Both boxes, each with the rule between its label and its field.
bool open_boxes(uint8_t** expression_box, uint8_t** result_box)
{
    uint16_t e = expression_y(), r = result_y();
    *expression_box = shared::open_box(2, expression_row(), 75, 6);
    if (!*expression_box) return false;
    *result_box = shared::open_box(30, result_row(), 30, 6);
    if (!*result_box) {
        // Closed here, so that after a failure the caller has just the store to free.
        shared::close_box(2, expression_row(), *expression_box);
        return false;
    }
    shared::draw_line(68, uint16_t(e - 3), 68, uint16_t(e + 19));
    shared::draw_line(292, uint16_t(r - 3), 292, uint16_t(r + 19));
    return true;
}

}  // namespace

void base_dialog()
{
    pending_key = 0;
    bar_width = 116;
    uint8_t* box = shared::open_box(14, dialog_row(), 15, 13);
    if (!box) return;
    uint16_t y = dialog_y();
    shared::draw_text(120, y, JOHAB("  입력 변환 "));
    shared::draw_text(120, uint16_t(y + 16), JOHAB("  출력 변환 "));
    shared::draw_text(120, uint16_t(y + 32), JOHAB("  동시 변환 "));
    int choice = track_list(114, y, 2, 3);
    // A second Alt+C merely closes the list; another hot key stays pending for calculator() to act
    // on.
    if (pending_key == key::alt_c) pending_key = 0;
    auto other = [](uint8_t base) { return uint8_t(base == 16 ? 10 : 16); };
    // Choice 3 flips each base by itself: 10 in and 16 out become 16 in and 10 out.
    if (choice == 1 || choice == 3) input_base = other(input_base);
    if (choice == 2 || choice == 3) output_base = other(output_base);
    shared::close_box(14, dialog_row(), box);
}

void calc_error(int n)
{
    uint8_t* box = shared::open_box(6, error_row(), 30, 8);
    if (!box) return;
    shared::draw_text(64, uint16_t(shared::text_rows * 16 - 36), calc_error_message(n));
    shared::error_beep();
    // Cells are 8 dots wide: calc_pos 5 gives 80 + 40 = 120.
    auto x = uint16_t(field_x + 8 * calc_pos);
    while (!key_available()) {
        // Each round inverts the cell twice, so it looks normal again when the loop ends.
        shared::invert_cells(x, expression_y(), 1);
        shared::busy_delay(blink_units);
        shared::invert_cells(x, expression_y(), 1);
        shared::busy_delay(blink_units);
        if (shared::show_clock) show_time();
    }
    // Takes the key that ended the wait, which would otherwise reach the edit line.
    read_key(read_plain);
    shared::close_box(6, error_row(), box);
}

int evaluate_line(int64_t* store, int32_t* value)
{
    int n = parse_line(store, value);
    if (n == calc_ok) return 1;
    calc_error(n);
    return 0;
}

int calculator()
{
    auto* store = reinterpret_cast<int64_t*>(shared::far_alloc(calc_store_entries * sizeof(int64_t)));
    if (!store) {
        memory_error();
        return 0;
    }
    uint8_t *expression_box, *result_box;
    if (!open_boxes(&expression_box, &result_box)) {
        shared::far_free(reinterpret_cast<uint8_t*>(store));
        return 0;
    }
    uint16_t pos = uint16_t(std::strlen(calc_line));
    int select = 1;
    for (;;) {
        // Drawn on every pass because base_dialog() may have changed the bases.
        shared::draw_text(32, expression_y(), base_label(input_base));
        shared::draw_text(256, result_y(), base_label(output_base));
        pending_key = 0;
        if (edit_line(field_x, expression_y(), calc_typed_max, pos, select, calc_line)) {
            int32_t value;
            if (evaluate_line(store, &value)) {
                show_value(value);
                pos = uint16_t(std::strlen(calc_line));
                select = 1;
            } else {
                // After an error the cursor goes to the reported place instead of the end of the
                // line.
                pos = calc_pos;
                select = 0;
            }
            continue;
        }
        pos = uint16_t(std::strlen(calc_line));
        select = 1;
        // Editing that was given up with no hot key pending counts as ESC.
        if (pending_key == 0) pending_key = key::esc;
        if (pending_key == key::alt_c) {
            base_dialog();
            // The value on show was printed in the old output base.
            clear_result();
        }
        // Tested after the dialog, since F1 pressed there is still pending.
        if (pending_key == key::f1) {
            show_help(help_calculator);
            pending_key = 0;
        }
        if (pending_key == 0) continue;
        break;
    }
    shared::close_box(30, result_row(), result_box);
    shared::close_box(2, expression_row(), expression_box);
    shared::far_free(reinterpret_cast<uint8_t*>(store));
    if (pending_key != key::esc) return 0;
    pending_key = 0;
    return 1;
}

}  // namespace kevo
