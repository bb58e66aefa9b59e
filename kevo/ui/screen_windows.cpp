#include "ui/screen_windows.h"

#include <cstdio>
#include <utility>

#include "adapter.h"
#include "buffer/far_buffers.h"
#include "buffer/redraw_flags.h"
#include "buffer/undo_log.h"
#include "config_record.h"
#include "delay.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "ui/editing_loop.h"
#include "widgets/errors.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"

namespace kevo {

namespace {

// The status line's first row of 4 lines: the divider and the column saves
// reach down to the row above it.
uint16_t status_row() { return uint16_t(shared::text_rows * 4 + 8); }

// The active window's columns on either side of the divider.
void place_window(bool right)
{
    window_left = right ? uint16_t(split_column + 1) : 0;
    window_width = right ? uint16_t(79 - split_column) : split_column;
}

// Pending redraws belong to the window they were asked for: carried out now,
// whole, and the keys typed meanwhile are dropped.
void finish_redraw()
{
    if (!redraw_flags) return;
    if (redraw_flags & redraw_all)
        redraw_window(0);
    else
        redraw_view();
    dos::key_flush();
}

// The cursor's column again, for a window of another width.
void refit_cursor()
{
    set_column(uint16_t(edit.cursor - edit.line_start));
    redraw_flags = redraw_all;
}

void name_second_document()
{
    std::snprintf(document_name, sizeof document_name, "NONAME2%s", shared::default_extension);
}

int open_second_window()
{
    if (!second_buffer) {
        second_buffer = shared::far_alloc_guarded(second_buffer_size);
        if (!second_buffer) {
            show_error(error_no_memory);
            return 0;
        }
        parked_window.edit.text_start = second_buffer;
    }
    window_count = 2;
    place_window(false);
    draw_divider();
    refit_cursor();
    switch_windows();
    reset_document();
    reserve_undo_log();
    name_second_document();
    // A fresh empty document never saves under the generated name unasked.
    doc_untitled = 1;
    redraw_flags = redraw_all;
    return 1;
}

int close_active_window()
{
    if (ask_save_changes() == shared::cancelled) return 0;
    reset_document();
    name_second_document();
    switch_windows();
    window_count = 1;
    window_left = 0;
    window_width = 80;
    redraw_flags = redraw_all;
    menu_item[3] = 1;
    return 1;
}

// The screen column under the moving divider, while the size dialog runs.
uint8_t* column_save = nullptr;

void move_divider_to(uint16_t column)
{
    shared::restore_area(split_column, 0, column_save);
    shared::save_area(column, 0, 1, status_row(), column_save);
    split_column = column;
    draw_divider();
}

void move_divider_left()
{
    if (split_column > split_min) move_divider_to(uint16_t(split_column - 1));
}

void move_divider_right()
{
    if (split_column < split_max) move_divider_to(uint16_t(split_column + 1));
}

// One column at a time, so that the divider visibly slides.
void slide_divider_to(uint16_t column)
{
    while (split_column != column) {
        shared::busy_delay(5);
        if (split_column > column)
            move_divider_left();
        else
            move_divider_right();
    }
}

// 1 for Enter, 0 for ESC or a hot key (left in pending_key).
int track_divider()
{
    for (;;) {
        uint16_t k = read_key(read_plain);
        switch (k) {
        case key::enter: return 1;
        case key::esc: return 0;
        case key::left: move_divider_left(); break;
        case key::right: move_divider_right(); break;
        case key::home:
        case key::pg_up: slide_divider_to(split_min); break;
        case key::end:
        case key::pg_dn: slide_divider_to(split_max); break;
        case key::space: slide_divider_to(split_start); break;
        default:
            if (is_menu_hotkey(k)) {
                pending_key = k;
                return 0;
            }
        }
    }
}

void draw_size_legend()
{
    uint16_t y = status_y();
    shared::fill_area(2, status_row(), 70, 4, shared::invert_mask);
    shared::draw_text(16, y, JOHAB("<크기  조절>"));
    shared::draw_text(128, y, "\xD4\x9B \xD4\x9A");
    shared::draw_text(176, y, JOHAB(",<Home>,<Space>,<End>,선택<Enter>, 취소<Esc>"));
    keep_status_rule(0, 640);
}

// Both windows laid out anew on the accepted divider.
void apply_split()
{
    place_window(window_left != 0);
    draw_divider();
    refit_cursor();
    switch_windows();
    refit_cursor();
    switch_windows();
}

}  // namespace

int switch_windows()
{
    if (window_count != 2) return 0;
    finish_redraw();
    std::swap(active_window, parked_window);
    place_window(window_left == 0);
    return 1;
}

int toggle_second_window()
{
    int done = window_count == 2 ? close_active_window() : open_second_window();
    if (done) draw_status_line();
    return done;
}

void draw_divider()
{
    if (window_count != 2) return;
    shared::fill_area(split_column, 0, 1, status_row(), uint8_t(shared::invert_mask ^ 0x5A));
}

void size_dialog()
{
    uint16_t remembered = split_column;
    finish_redraw();
    uint8_t* strip = shared::far_alloc(4 + 70 * 16);
    column_save = shared::far_alloc(4 + uint32_t(status_row()) * 4);
    if (!strip || !column_save) {
        shared::far_free(strip);
        shared::far_free(column_save);
        column_save = nullptr;
        show_error(error_no_memory);
        return;
    }
    shared::save_area(2, status_row(), 70, 4, strip);
    draw_size_legend();
    shared::save_area(split_column, 0, 1, status_row(), column_save);
    if (track_divider()) {
        apply_split();
    } else {
        // The divider drawn at the start was never erased.
        shared::restore_area(split_column, 0, column_save);
        split_column = remembered;
    }
    shared::restore_area(2, status_row(), strip);
    draw_status_line();
    shared::far_free(column_save);
    shared::far_free(strip);
    column_save = nullptr;
}

void redraw_both_windows()
{
    if (switch_windows()) {
        redraw_flags = redraw_all;
        switch_windows();
    } else {
        redraw_flags = redraw_all;
    }
    draw_status_line();
}

int confirm_quit()
{
    quit_flag = 1;
    if (ask_save_changes() == shared::cancelled) {
        quit_flag = 0;
        return 0;
    }
    // The other window's document is asked about in its own window.
    if (switch_windows()) {
        draw_status_line();
        if (ask_save_changes() == shared::cancelled) {
            switch_windows();
            draw_status_line();
            quit_flag = 0;
            return 0;
        }
    }
    return 1;
}

void go_to_other_window()
{
    switch_windows();
    draw_status_line();
}

}  // namespace kevo
