/*
 * Works in two steps that share only the 1-based type number: a list is drawn straight into
 * text-screen memory and a reversed bar moves over it until Enter, then graphics are entered for
 * the number returned. The bar is an XOR on the attribute bytes, so it is erased by reversing the
 * same cells again. In the graphics step the background mask has to be set before the adapter is
 * programmed, because the clearing done there depends on it.
 */
#include "adapter_dialog.h"

#include <cstring>

#include "adapter.h"
#include "config_keys.h"
#include "dospc.h"
#include "raster.h"

namespace tepu {

// Entry i is type i + 1, a number that also goes into the saved record, so the order is fixed.
// Each text fills the 19 columns between the frame's sides.
const char adapter_texts[adapter_count][20] = {
    " Hercules  640*400 ", " VGA       640*480 ", " EGA       640*350 ", " EGAMONO   640*350 ",
    " PC24      640*400 ", " AT&T      640*400 ", " Corona    640*400 ", " Toshiba   640*400 ",
    " Mighty    640*400 ", " SPC       640*400 ", " Televideo 640*400 ",
};

namespace {

// Text-screen places of the dialog (0-based rows and columns).
constexpr int frame_left = 28, frame_right = 48, frame_top = 6, frame_bottom = 18;
constexpr int title_row = 5, title_column = 28, title_cells = 22;
constexpr int item_row = 7, item_column = 29, bar_cells = 19;
constexpr uint8_t grey_screen = 0x70;  // light grey background
constexpr uint8_t dialog_attribute = 0x07;
// 0x07 XOR 0x77 gives 0x70, and the same again gives 0x07.
constexpr uint8_t reverse_xor = 0x77;

uint8_t* cell(int row, int column) { return shared::text_screen_memory() + (row * 80 + column) * 2; }

void put_char(int row, int column, uint8_t c, uint8_t attribute)
{
    cell(row, column)[0] = c;
    cell(row, column)[1] = attribute;
}

void put_string(int row, int column, const char* text, uint8_t attribute)
{
    for (; *text; ++text, ++column) put_char(row, column, uint8_t(*text), attribute);
}

void reverse_cells(int row, int column, int count)
{
    for (int i = 0; i < count; ++i) cell(row, column + i)[1] ^= reverse_xor;
}

void draw_dialog()
{
    for (int i = 0; i < shared::text_cells; ++i) put_char(i / 80, i % 80, ' ', grey_screen);

    for (int c = frame_left + 1; c < frame_right; ++c) {
        put_char(frame_top, c, 0xC4, dialog_attribute);
        put_char(frame_bottom, c, 0xC4, dialog_attribute);
    }
    for (int r = frame_top + 1; r < frame_bottom; ++r) {
        put_char(r, frame_left, 0xBA, dialog_attribute);
        put_char(r, frame_right, 0xBA, dialog_attribute);
    }
    put_char(frame_top, frame_left, 0xD6, dialog_attribute);
    put_char(frame_top, frame_right, 0xB7, dialog_attribute);
    put_char(frame_bottom, frame_left, 0xD3, dialog_attribute);
    put_char(frame_bottom, frame_right, 0xBD, dialog_attribute);

    put_string(title_row, title_column, " Select Graphic Card ", dialog_attribute);
    reverse_cells(title_row, title_column, title_cells);

    for (int i = 0; i < adapter_count; ++i) put_string(item_row + i, item_column, adapter_texts[i], dialog_attribute);
}

// n counts from 1: item 11 lands on row 17, the last above the frame's bottom row 18.
void reverse_bar(int n) { reverse_cells(item_row + n - 1, item_column, bar_cells); }

}  // namespace

uint16_t choose_adapter()
{
    // Comes before the first write, since cell() counts on rows of 80 columns.
    shared::check_text_mode();
    shared::set_text_cursor(0);
    draw_dialog();

    int n = 1;
    reverse_bar(n);
    for (;;) {
        uint16_t key = read_config_key();
        if (key == key::enter) break;
        // Esc does not leave the dialog: it puts the bar back on item 1, and only Enter ends the
        // loop.
        int next = key == key::esc ? 1 : move_in_list(n, adapter_count, list_move_for_key(key, true));
        if (next != n) {
            // The old bar must be erased while n still names it.
            reverse_bar(n);
            n = next;
            reverse_bar(n);
        }
    }
    shared::set_text_cursor(1);
    return uint16_t(n);
}

void enter_config_graphics(uint16_t type)
{
    if (type < 1 || type > adapter_count) {
        dos::console_print("\a\tFatal Error G1273 : Unknown graphic device.\n");
        dos::exit_program(1);
    }
    shared::invert_mask = 0xFF;
    shared::adapter_type = type;
    if (type == 1) {
        // The Hercules page at B800 holds stale bytes until it is cleared.
        shared::linear_frame_buffer = 0;
        shared::fill_area(0, 0, 80, 100, 0xFF);
    }
    // With the light background the editor's set-up clears every line of the mode.
    shared::select_adapter();
    // Set after select_adapter, so that nothing it stores can replace the 22 rows.
    shared::text_rows = 22;
    shared::last_row = 23;
    if (type == 2 || type == 3) dos::video_set_overscan(4);
}

}  // namespace tepu
