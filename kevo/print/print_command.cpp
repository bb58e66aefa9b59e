/*
 * Handles the choices of the print menu and carries out the printing. The menu entries change
 * settings that outlast the command; choosing a destination also leaves deferred_print in
 * deferred_command, so the printing starts later, through run_print_command. That sets print_start
 * and print_end and calls print_document, which takes the buffers, asks about a printer that is
 * not ready, loads the fonts, sends the range to the printer or the preview, and gives everything
 * back. A module printer bypasses all of that and gets the raw text from print_module_text.
 */
#include "print_command.h"

#include <algorithm>
#include <cstring>

#include "adapter.h"
#include "boxes.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "delay.h"
#include "dospc.h"
#include "draw_text.h"
#include "far_block.h"
#include "johab_literal.h"
#include "print/bit_image_row.h"
#include "print/print_settings.h"
#include "print/printer_fonts.h"
#include "print/printer_output.h"
#include "raster.h"
#include "widgets/input_line.h"
#include "widgets/menus.h"
#include "widgets/message_boxes.h"
#include "widgets/pop_up_list.h"

namespace kevo {

namespace {

constexpr const char* destination_labels[] = {JOHAB("프린터로 출력"), JOHAB("화면으로 출력"), JOHAB("Fax File 출력")};
constexpr const char* printer_labels[] = {JOHAB("  8 핀 프린터"), JOHAB(" 24 핀 프린터"), JOHAB("   모   듈   "),
                                          JOHAB("레이저 프린터")};
constexpr const char* eight_pin_labels[] = {JOHAB(" 8 핀 240 Dpi"), JOHAB(" 8 핀 120 Dpi"), JOHAB(" 8 핀 120 (2)"),
                                            JOHAB(" 8 핀  90 Dpi"), JOHAB(" 8 핀  80 Dpi"), JOHAB(" 8 핀  72 Dpi"),
                                            JOHAB(" 8 핀  60 Dpi"), JOHAB(" 8 핀  변  형")};
constexpr const char* twenty_four_pin_labels[] = {JOHAB(" 24핀 360 Dpi"), JOHAB(" 24핀 180 Dpi"),
                                                  JOHAB(" 24핀 120 Dpi"), JOHAB(" 24핀  90 Dpi"),
                                                  JOHAB(" 24핀  60 Dpi"), JOHAB(" 24핀  변  형")};
constexpr const char* option_labels[] = {JOHAB(" 자간 간격"), JOHAB(" 인쇄 범위")};
constexpr const char* range_labels[] = {JOHAB(" 문서 전체"), JOHAB(" 블럭 인쇄")};
constexpr const char* font_labels[] = {JOHAB("한글 명조체  "), JOHAB("한글 흘림체  "), JOHAB("한글 손글씨  ")};

constexpr auto destinations = shared::slots(destination_labels);
constexpr auto printers = shared::slots(printer_labels);
constexpr auto eight_pin_densities = shared::slots(eight_pin_labels);
constexpr auto twenty_four_pin_densities = shared::slots(twenty_four_pin_labels);
constexpr auto options = shared::slots(option_labels);
constexpr auto ranges = shared::slots(range_labels);
constexpr auto fonts = shared::slots(font_labels);

// The mode numbers stand in the order of the labels. The last label of each density list has none,
// so the lists are opened with 7 of 8 and 5 of 6 items selectable, and r stays inside these
// arrays.
constexpr uint8_t eight_pin_codes[7] = {3, 2, 1, 6, 4, 5, 0};
constexpr uint8_t twenty_four_pin_codes[5] = {40, 39, 33, 38, 32};

// Where the lists open: beside the print menu, the second list of a choice lower.
constexpr uint16_t list_col = 51, list_row = 6;
constexpr uint16_t sub_list_col = 54, sub_list_row = 14;

// The item each list opens with.
int destination_item = 0, option_item = 0;

// The density list of the kind opens on the density in use; ESC keeps it.
void choose_density(bool twenty_four)
{
    uint8_t& density = twenty_four ? twenty_four_pin_density : eight_pin_density;
    const uint8_t* codes = twenty_four ? twenty_four_pin_codes : eight_pin_codes;
    const int selectable = twenty_four ? 5 : 7;
    // Turns the mode number back into a list position: 8-pin density 1 is at index 2, so the list
    // opens on its third line.
    const int item = int(std::find(codes, codes + selectable, density) - codes);
    const int r = twenty_four ? pop_up_list(sub_list_col, sub_list_row, twenty_four_pin_densities.text, item, 6, 5)
                              : pop_up_list(sub_list_col, sub_list_row, eight_pin_densities.text, item, 8, 7);
    if (r >= 0) density = codes[r];
}

// Returns 0 on every path, so the menu stays open. The printer kind is already changed when the
// density list opens; ESC there keeps the old density but not the old printer.
int choose_printer()
{
    const int r = pop_up_list(list_col, list_row, printers.text, shared::printer_kind, 4, 3);
    if (r < 0) return 0;
    shared::printer_kind = uint16_t(r);
    if (r == 2) {
        shared::module_printer = 1;  // the 24-pin flag is not looked at meanwhile
    } else {
        shared::printer_24_pin = r == 1;
        shared::module_printer = 0;
        choose_density(r == 1);
    }
    return 0;
}

int choose_destination()
{
    const int r = pop_up_list(list_col, list_row, destinations.text, destination_item, 3, 2);
    if (r < 0) return 0;
    destination_item = r;
    print_to_screen = r == 1;
    deferred_command = deferred_print;
    return 1;
}

int choose_range()
{
    const int r = pop_up_list(sub_list_col, sub_list_row, ranges.text, print_range, 2, 2);
    if (r < 0) return 0;
    print_range = uint16_t(r);
    return 1;
}

int choose_option()
{
    const int r = pop_up_list(list_col, list_row, options.text, option_item, 2, 2);
    if (r < 0) return 0;
    option_item = r;
    return r == 0 ? choose_spacing() : choose_range();
}

int choose_print_font()
{
    const int r = pop_up_list(list_col, list_row, fonts.text, shared::print_font, 3, 3);
    if (r < 0) return 0;
    shared::print_font = uint16_t(r);
    // load_print_fonts opens the file by this name at the next print, so the name has to change
    // together with print_font.
    std::memcpy(shared::printer_font_file, shared::hangul_print_font_files[r], sizeof shared::printer_font_file);
    return 1;
}

// Records which groups of buffers print_document got, so that release_blocks frees just those. An
// obtain function that fails has already released its own part, and its flag stays false.
struct PrintBlocks {
    bool fonts, rows, passes;
};

void release_blocks(PrintBlocks& held)
{
    if (held.fonts) release_print_font_tables();
    if (held.rows) release_print_rows();
    if (held.passes) release_pass_rows();
    held = {};
}

void show_working_box_text() { shared::draw_text(168, 110, JOHAB("찍고 있습니다. 그만 두려면 ESC를 누르세요")); }

// The preview over the top of the screen, which comes back afterwards.
void preview_range(const uint8_t* start)
{
    const uint16_t rows = uint16_t(shared::screen_units() / 4);
    // Each row is 16 pixel lines of 80 bytes, 1280 in all; 25 rows take 32000 bytes and the 4 in
    // front.
    uint8_t* saved = shared::far_alloc(4 + 1280u * rows);
    if (!saved) {
        shared::error_beep();
        message_box(JOHAB("기억 용량이 모자라서 인쇄할 수 없습니다"));
        return;
    }
    shared::save_area(0, 0, 80, uint16_t(4 * rows), saved);
    preview_clear();
    print_text_range(start);
    // Waits for a key so that the last page can be read. After ESC the flag is still false, and
    // the screen comes back at once.
    if (range_end_reached) {
        shared::draw_text(0, uint16_t(16 * (shared::text_rows + 2)), JOHAB("끝.."));
        dos::key_read();
    }
    shared::restore_area(0, 0, saved);
    shared::far_free(saved);
}

}  // namespace

int print_menu_item(int item)
{
    switch (item) {
    case 1: return choose_destination();
    case 2: return choose_printer();
    case 3: return choose_option();
    default: return choose_print_font();
    }
}

int choose_spacing()
{
    uint8_t* box = shared::open_box(47, 25, 25, 11);
    if (!box) return 0;
    shared::draw_text(392, 102, JOHAB("자간의 간격 ( 0 ~ 2 )"));
    shared::draw_line(377, 120, 574, 120);
    shared::draw_formatted(384, 124, JOHAB("지금 : %d  ===>"), shared::english_pitch - 14);
    char text[line_max + 1] = "";
    int set = 0;
    // ESC, an empty line or another first character changes nothing. The digit is added to the 14
    // columns of an English glyph, and Hangul stays twice as wide: 2 gives 16 and 32, the widest
    // cell that bit_image_row.cpp has room for.
    if (edit_line(512, 124, 2, 0, 0, text) && text[0] >= '0' && text[0] <= '2') {
        shared::english_pitch = uint16_t(14 + text[0] - '0');
        shared::hangul_pitch = uint16_t(2 * shared::english_pitch);
        set = 1;
    }
    shared::close_box(47, 25, box);
    return set;
}

void run_print_command()
{
    if (print_range == 0) {
        print_start = edit.text_start;
        print_end = edit.text_end;
    } else {
        print_start = edit.block_begin;
        // An end mark before the begin mark leaves nothing but one empty line.
        print_end = edit.block_end < edit.block_begin ? edit.block_begin : edit.block_end;
    }
    print_document(print_start);
}

bool print_document(const uint8_t* start)
{
    if (shared::module_printer) return print_module_text(start) == 0;
    reset_print_style();
    // The renderer trusts these flags; one left set would send an upper row or box bars that the
    // first line does not have.
    upper_row_used = box_row_pending = false;
    page_feed_total = 0;
    // While this is true printer_send_byte sends nothing, so it must be cleared before the first
    // byte.
    printer_given_up = false;
    PrintBlocks held{};
    held.fonts = obtain_print_font_tables();
    held.rows = obtain_print_rows();
    held.passes = obtain_pass_rows();
    if (!held.fonts || !held.rows || !held.passes) {
        release_blocks(held);
        shared::error_beep();
        message_box(JOHAB("기억 용량이 모자라서 인쇄할 수 없습니다"));
        return false;
    }
    // preview_clear fills the screen with invert_mask, so the ink has to be its opposite to show.
    preview_ink = shared::invert_mask == 0 ? 1 : 0;
    bool ran = false;
    // The status is 0 for the preview as well as for a ready printer, so the question comes up
    // just for real printing.
    if (const uint8_t status = printer_status()) {
        show_printer_status(status);
        if (ask_yes_no(JOHAB("프린트를 계속 할까요?")) != 'Y') {
            release_blocks(held);
            return false;
        }
    }
    // The fonts are read into the tables obtained above. On failure the message has already been
    // shown, and the clean-up below still runs.
    if (load_print_fonts()) {
        ran = true;
        if (print_to_screen) {
            preview_range(start);
        } else {
            printer_init();
            uint8_t* box = shared::open_box(20, 27, 43, 5);
            if (box) show_working_box_text();
            print_text_range(start);
            printer_reset();
            if (box) shared::close_box(20, 27, box);
        }
    }
    close_hanja_print_file();
    release_blocks(held);
    return ran;
}

int print_module_text(const uint8_t* start)
{
    if (const uint8_t status = printer_status()) {
        show_printer_status(status);
        return -1;
    }
    uint8_t* box = shared::open_box(20, 27, 43, 5);
    if (box) show_working_box_text();
    if (!print_to_screen) {
        printer_given_up = false;
        printer_send_byte(0x1B);
        printer_send_byte('h');
        int lines = 0;
        // Runs to the zero byte behind the text and does not look at print_end.
        for (const uint8_t* p = start; *p && !printer_given_up && !poll_print_abort(); ++p) {
            // The 58th line feed sends a form feed first and restarts the count; the line feed
            // itself then goes out on the new page, uncounted.
            if (*p == 0x0A && ++lines > 57) {
                printer_send_byte(0x0C);
                lines = 0;
            }
            printer_send_byte(*p);
        }
        printer_send_byte(0x0A);
        printer_send_byte(0x1B);
        printer_send_byte('e');
    }
    if (box) shared::close_box(20, 27, box);
    return 0;
}

}  // namespace kevo
