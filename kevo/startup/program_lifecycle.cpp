/*
 * Carries the program from the speed check to the release of its memory. run_kevo copies the text
 * screen before anything is drawn over it, reserves the buffers, loads the fonts and
 * configuration, and hands over to run_session, which returns when the editing loop ends. Once the
 * copy exists, a failed start that returns here leaves by the same way as a finished session:
 * buffers are released, the old screen comes back unless restore_at_exit was cleared, and the copy
 * itself goes last.
 */
#include "program_lifecycle.h"

#include "adapter.h"
#include "buffer/far_buffers.h"
#include "buffer/redraw_flags.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "command_line.h"
#include "delay.h"
#include "delay_calibration.h"
#include "display/document_view.h"
#include "display/status_line.h"
#include "dospc.h"
#include "editor/hanja_conversion.h"
#include "far_block.h"
#include "files/critical_error.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "files/rescue_notes.h"
#include "hanja_glyphs.h"
#include "johab_glyphs.h"
#include "resources.h"
#include "ui/editing_loop.h"
#include "ui/start_pictures.h"
#include "widgets/errors.h"

namespace kevo {

namespace {

constexpr char start_banner_lines[] =
    "\t\t\t    KEVO  2.2  Hangul word processor\n"
    "\t\t\t    KEVO /? for help\n"
    "\t\t\t    KEVO filename\n";
constexpr char sign_off_line[] = "\t\t\t    KEVO 2.2 : good bye.\n";

// Ctrl-Break never ends the program: the handler lets it go on.
void continue_after_break() {}

void memory_not_enough()
{
    shared::error_beep();
    dos::console_print("Memory is not enough.\n");
}

void save_user_screen()
{
    // The copy has to be filled before open_curtain below, which works from it.
    shared::save_text_screen(text_screen_save);
    int row = 0, col = 0;
    dos::video_get_cursor_pos(&row, &col);
    // Both coordinates are kept counted from 1: a cursor at row 4, column 0 is stored as y 5, x 1,
    // and restore_user_screen subtracts the 1 again.
    saved_cursor_x = uint16_t(col + 1);
    saved_cursor_y = uint16_t(row + 1);
    dos::video_set_cursor_pos(0, 0);
    shared::open_curtain(text_screen_save);
}

// Reports no failure itself: run_kevo tests the document buffer and the three font areas, without
// which it cannot go on, while the Hanja cache and the dictionary may stay null.
void reserve_buffers()
{
    document_buffer = shared::far_alloc_guarded(document_buffer_size);
    shared::hangul_font_area = shared::far_alloc(shared::hangul_block_size);
    shared::english_font_area = shared::far_alloc(shared::english_block_size);
    shared::symbol_font_area = shared::far_alloc(shared::symbol_block_size);
    shared::hanja_cache = shared::far_alloc(shared::hanja_cache_size);
    dict_hanja = shared::far_alloc(dict_hanja_size);
    dict_syllables = shared::far_alloc(dict_syllables_size);
    // One half of the dictionary is useless alone, as the loader reads it only when both areas
    // exist.
    if (!dict_hanja || !dict_syllables) release_dictionary();
}

// Everything reserved after the text-screen copy (the second window's buffer
// too), last first, and the Hanja font file.
void release_buffers()
{
    release_undo_logs();
    shared::release_block(&second_buffer);
    release_dictionary();
    shared::release_block(&shared::hanja_cache);
    shared::release_block(&shared::symbol_font_area);
    shared::release_block(&shared::english_font_area);
    shared::release_block(&shared::hangul_font_area);
    shared::release_block(&document_buffer);
    if (shared::hanja_font_handle != -1) dos::file_close(shared::hanja_font_handle);
    // With -1 stored, a further call would not close the same handle twice.
    shared::hanja_font_handle = -1;
}

// Graphics, the empty document and its status line, the named document or
// the start pictures, then the editor until the user quits.
void run_session()
{
    shared::select_adapter();
    enable_message_boxes();  // from here on errors are shown in boxes
    clear_screen();
    start_document(document_buffer);
    reserve_undo_log();
    set_default_document_name();
    draw_status_line();
    if (file_argument_given) {
        load_document();
    } else {
        set_default_file_mask();
        play_start_animation();
        show_start_banner(shared::hanja_font_handle != -1, dict_hanja != nullptr);
    }
    redraw_flags = redraw_all;
    report_rescued_texts();
    editing_loop();
    shared::leave_graphics();
}

// Gives the user the text screen back as it was at start.
void restore_user_screen()
{
    dos::key_flush();
    shared::set_text_cursor(0);
    dos::video_set_cursor_pos(saved_cursor_y - 1, saved_cursor_x - 1);
    shared::close_curtain(text_screen_save);
    dos::console_print(sign_off_line);
}

}  // namespace

// Returns 72 for the help request; lack of memory and unreadable resources give 0, just like a
// normal session.
int run_kevo(int argc, char** argv)
{
    calibrate_delay();
    read_command_line(argc, argv);
    if (help_requested) {
        dos::console_print(help_lines);
        return 72;
    }
    dos::console_print(start_banner_lines);
    shared::check_text_mode();

    // Without room for the copy the screen is left untouched.
    text_screen_save = shared::far_alloc(shared::text_screen_bytes);
    if (!text_screen_save) {
        memory_not_enough();
        return 0;
    }
    save_user_screen();

    reserve_buffers();
    if (!shared::english_font_area || !shared::hangul_font_area || !shared::symbol_font_area || !document_buffer) {
        memory_not_enough();
        shared::set_text_cursor(1);
        // Skips the closing transition, so the message stays on the screen.
        restore_at_exit = false;
    } else if (!load_resources()) {
        shared::error_beep();
        dos::console_print("\n\tCannot Read Font or Config files.\n");
        // Waits for a key, because restore_user_screen is about to replace the screen that shows
        // the message.
        dos::key_read();
    } else {
        dos::set_break_handler(continue_after_break);
        install_critical_handler();
        run_session();
    }
    release_buffers();

    if (restore_at_exit) restore_user_screen();
    // Released only now, since close_curtain still needs the copy.
    shared::release_block(&text_screen_save);
    return 0;
}

}  // namespace kevo
