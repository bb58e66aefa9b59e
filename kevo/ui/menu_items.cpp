// What each menu item runs, and the commands left to run after the bar closes.
#include "buffer/redraw_flags.h"
#include "config_record.h"
#include "editor/commands.h"
#include "editor/jamo_input.h"
#include "editor/line_drawing.h"
#include "files/change_directory.h"
#include "files/document_commands.h"
#include "files/dos_shell.h"
#include "input/key_macros.h"
#include "input/key_reader.h"
#include "print/print_command.h"
#include "tools/calculator.h"
#include "tools/help_viewer.h"
#include "ui/credits.h"
#include "ui/menu_bar.h"
#include "ui/screen_windows.h"
#include "ui/tab_size_dialog.h"
#include "widgets/menus.h"
#include "widgets/pop_up_list.h"

namespace kevo {

namespace {

// Stores a command for run_deferred and returns 1, so the bar closes first and the command then
// works on a screen without menus.
int defer(uint16_t code)
{
    deferred_command = code;
    return 1;
}

// Both windows must be redrawn after a change that shows in each.
void redraw_other_window_too()
{
    // redraw_flags reaches the active window only, so with two windows open redraw_both_windows
    // has to run once the bar is gone.
    if (window_count == 2) deferred_command = deferred_redraw_windows;
}

// The result goes back through run_menu_item, so where a command's own answer is returned, that
// answer decides whether the bar closes. A number without a case, 4 here, takes the default
// branch.
int system_item(int item)
{
    switch (item) {
    case 1: show_credits(); return 0;
    case 2: show_help(help_menu_first); return 0;
    case 3: return calculator();
    case 5: return defer(deferred_line_drawing);
    default: return run_frame_program();
    }
}

int file_item(int item)
{
    switch (item) {
    case 1: return new_document();
    case 2: return load_document();
    case 3: return reload_document();
    case 4: return save_document_as();
    case 5: return save_document();
    case 6: return change_directory();
    case 8: return defer(deferred_dos_shell);
    // The bar closes whatever the user answers: confirm_quit leaves the outcome in quit_flag, 1 to
    // end and 0 after a cancel.
    case 9: confirm_quit(); return 1;
    default: return run_dos_command();
    }
}

int special_item(int item)
{
    switch (item) {
    case 1:
        if (!choose_screen_font()) return 0;
        redraw_other_window_too();
        return 1;
    case 4: return defer(deferred_macro);
    case 2: show_dos_screen(); return 1;
    default: return find_file();
    }
}

int screen_item(int item)
{
    // Indexed by item - 1, so item must be 1 to 3: item 2 reads codes[1], deferred_other_window.
    constexpr uint16_t codes[] = {deferred_toggle_window, deferred_other_window, deferred_window_size};
    return defer(codes[item - 1]);
}

int switch_item(int item)
{
    switch (item) {
    case 1: toggle_layout(); return 1;
    case 2: toggle_clock(); return 1;
    case 3:
        shared::show_marks = !shared::show_marks;
        redraw_flags = redraw_all;
        redraw_other_window_too();
        return 1;
    case 4: return defer(deferred_invert_screen);
    case 5: return tab_size_dialog();
    default: return switch_document_encoding();
    }
}

}  // namespace

// m counts from 0 while item counts from 1; 5 and any other m without a case land in switch_item.
int run_menu_item(int m, int item)
{
    switch (m) {
    case 0: return system_item(item);
    case 1: return file_item(item);
    case 2: return special_item(item);
    case 3: return screen_item(item);
    case 4: return print_menu_item(item);
    default: return switch_item(item);
    }
}

void run_deferred(uint16_t code)
{
    // Completes a syllable still being composed while its own window is active, before a command
    // can switch windows.
    finish_syllable();
    switch (code) {
    case deferred_redraw_windows: redraw_both_windows(); break;
    case deferred_toggle_window: toggle_second_window(); break;
    case deferred_other_window: go_to_other_window(); break;
    case deferred_window_size:
        // The size dialog slides an existing divider, so with a single window the command does
        // nothing.
        if (window_count == 2) size_dialog();
        break;
    case deferred_invert_screen: invert_screen(); break;
    case deferred_macro: macro_check(key::alt_b); break;
    case deferred_dos_shell: run_shell(); break;
    case deferred_line_drawing: line_drawing_mode(); break;
    case deferred_print: run_print_command(); break;
    default: break;
    }
    // Cleared after the command has run, so a code stored during the run is dropped too.
    deferred_command = 0;
}

}  // namespace kevo
