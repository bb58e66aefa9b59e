/*
 * Paints the status row below the text: input mode, cursor position, editing modes, document name
 * and clock, each at a fixed pixel position so that one can be refreshed without the others. The
 * row's top pixel line carries a horizontal rule that the text overwrites, so each field mends its
 * own stretch after drawing. Showing the position or the name also clears the matching stale flag.
 */
#include "display/status_line.h"

#include <cstdio>
#include <cstring>

#include "adapter.h"
#include "buffer/edit_modes.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "dospc.h"
#include "draw_text.h"
#include "hangul/keyboard_layouts.h"
#include "johab_glyphs.h"
#include "johab_literal.h"
#include "raster.h"

namespace kevo {

namespace {

constexpr uint16_t x_input_mode = 16, x_position = 128, x_insert_mode = 264, x_indent_mode = 304;
// Columns are 8 pixels wide: the name's 22 run from 400 to 576, exactly where the clock begins.
constexpr uint16_t x_window_mark = 384, x_name = 400, x_clock = 576;
constexpr int name_columns = 22;

}  // namespace

// Text takes rows 0 to text_rows + 1, so with 20 text rows this is 22 * 16 = 352.
uint16_t status_y() { return uint16_t((shared::text_rows + 2) * 16); }

void keep_status_rule(uint16_t x, uint16_t end)
{
    // end is one past the last pixel drawn; when nothing was drawn it equals x and no rule needs
    // mending.
    if (end > x) shared::draw_line(x, status_y(), uint16_t(end - 1), status_y());
}

uint16_t draw_status_text(uint16_t x, const char* text)
{
    uint16_t end = shared::draw_text(x, status_y(), text);
    keep_status_rule(x, end);
    return end;
}

void draw_status_line()
{
    uint16_t row = uint16_t(shared::text_rows + 2);
    // Clears columns 2 to 71, pixels 16 to 575, which stops just short of the clock.
    shared::fill_area(2, uint16_t(4 * row), 70, 4, shared::invert_mask);
    shared::draw_line(0, uint16_t(16 * row), 639, uint16_t(16 * row));
    show_input_mode();
    show_position();
    show_insert_mode();
    show_indent_mode();
    show_document_name();
    if (shared::show_clock) show_time();
}

void show_input_mode()
{
    // Each text is 12 columns wide, so a new one fully covers the old without clearing.
    const char* text = !hangul_mode                          ? JOHAB("<영문  미국>")
                       : keyboard_layout == layout_three_set ? JOHAB("<한글 3벌식>")
                                                             : JOHAB("<한글 2벌식>");
    draw_status_text(x_input_mode, text);
}

void show_position()
{
    // Rows and columns are kept from 0 and shown from 1. Padding to four places lets 9 overwrite
    // 10 without leaving a digit behind.
    uint16_t end = shared::draw_formatted(x_position, status_y(), JOHAB("%4u줄 %4u칸"),
                                          unsigned(edit.top_line + edit.cursor_row + 1),
                                          unsigned(edit.horizontal_offset + edit.cursor_column + 1));
    keep_status_rule(x_position, end);
    position_stale = false;
}

void show_insert_mode() { draw_status_text(x_insert_mode, insert_mode ? JOHAB("삽입") : JOHAB("수정")); }

// Eight spaces cover the four two-column syllables of the other text.
void show_indent_mode() { draw_status_text(x_indent_mode, indent_mode ? JOHAB("들여쓰기") : "        "); }

void show_document_name()
{
    uint16_t y = status_y();
    if (window_count > 1)
        shared::draw_control_glyph(x_window_mark, y, window_left != 0 ? 31 : 30);
    else
        shared::draw_text(x_window_mark, y, " ");
    shared::draw_text(x_name, y, "                      ");
    // A UTF-8 document says so behind its name.
    const char* mark = edit.format.utf8 ? " UTF-8" : "";
    // The UTF-8 mark takes 6 columns and leaves 16. A longer name is reduced to its base name, and
    // that is cut if it is still too long.
    const size_t room = name_columns - std::strlen(mark);
    const char* full = active_window.document_name;
    const char* name = std::strlen(full) > room ? base_name(full) : full;
    // Never over the clock, whatever the name.
    char shown[name_columns + 1] = {};
    size_t n = strnlen(name, room);
    std::memcpy(shown, name, n);
    std::memcpy(shown + n, mark, std::strlen(mark));
    shared::draw_text(x_name, y, shown);
    // An unsaved document's name is greyed.
    if (!edit.doc_clean) shared::dim_cells(x_name, y, name_columns);
    // Drawn last, since both the texts and the dimming cover the rule's pixel line.
    keep_status_rule(x_window_mark, x_name + 8 * name_columns);
    name_stale = false;
    // The PC's window names the program and the document.
    char title[64];
    // A long name is cut to fit: the prefix and the final zero leave 56 bytes for it.
    std::snprintf(title, sizeof title, "KEVO - %s", base_name(active_window.document_name));
    dos::set_title(title);
}

void show_time()
{
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    dos::get_time(&hour, &minute, &second, &hundredths);
    // 13 becomes 1, while 12 and 0 stay as they are.
    if (hour > 12) hour -= 12;
    uint16_t end = shared::draw_formatted(x_clock, status_y(), "%2u:%02u:%02u", unsigned(hour), unsigned(minute),
                                          unsigned(second));
    keep_status_rule(x_clock, end);
}

}  // namespace kevo
