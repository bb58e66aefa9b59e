#include "ui/editing_loop.h"

#include "adapter.h"
#include "boxes.h"
#include "buffer/edit_modes.h"
#include "buffer/text_buffer.h"
#include "buffer/undo_log.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "editor/block_commands.h"
#include "editor/clipboard_commands.h"
#include "editor/commands.h"
#include "editor/hanja_conversion.h"
#include "editor/jamo_input.h"
#include "editor/line_drawing.h"
#include "editor/search_replace.h"
#include "editor/spelling.h"
#include "hangul/hangul_automaton.h"
#include "hangul/keyboard_layouts.h"
#include "hanja_glyphs.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "tools/help_viewer.h"
#include "ui/menu_bar.h"
#include "ui/start_pictures.h"
#include "widgets/hot_keys.h"
#include "widgets/menus.h"
#include "widgets/prompt_window.h"
#include "widgets/symbol_picker.h"

namespace kevo {

namespace {

// Keys that reach the menu shortcut handler of the menu bar.
int menu_shortcut(uint16_t key) { return menu_hotkey(key); }

uint16_t end_of_text_on_line()
{
    uint16_t len = line_length(edit.line_start);
    while (len > 0 && edit.line_start[len - 1] == ' ') --len;
    return len;
}

void go_home()
{
    edit.goal_column = 0;
    set_column(0);
}

void go_end()
{
    edit.goal_column = end_of_text_on_line();
    set_column(edit.goal_column);
}

void toggle_insert_mode()
{
    insert_mode = !insert_mode;
    show_insert_mode();
}

void toggle_indent_mode()
{
    indent_mode = !indent_mode;
    show_indent_mode();
}

void go_to_text_end()
{
    uint8_t* p = lines_back(edit.text_end, 0);
    move_to(p + line_length(p));
}

// ^K and ^Q: a small window shows the prefix while the second key is read.
// A menu shortcut typed then runs as if typed alone. Returns the command
// letter, or 0 when there is none.
uint8_t read_prefix_letter(const char* label)
{
    if (composing) cursor_right();
    uint8_t* saved = shared::open_box(0, 0, 4, 5);
    if (saved) shared::draw_text(8, 2, label);
    uint16_t k = read_key(read_plain);
    uint8_t letter;
    // Alt-K is a menu shortcut here too, though not inside prompts.
    if (is_menu_hotkey(k) || k == key::alt_k) {
        pending_key = k;
        letter = k == key::f1 ? '?' : 0;
    } else {
        letter = uint8_t((k & 0x1F) + 0x40);
    }
    shared::close_box(0, 0, saved);
    return letter;
}

void prefix_k() { block_command(read_prefix_letter("^K")); }

void go_to_line()
{
    char answer[prompt_window_field + 1] = "";
    if (ask_in_prompt_window(JOHAB(" 찾을 줄 번호는 "), answer, prompt_window_field, 0)) go_to_line_number(answer);
}

void prefix_q()
{
    switch (read_prefix_letter("^Q")) {
    case 'B': move_to(edit.block_begin); break;
    case 'I': toggle_indent_mode(); break;
    case 'K': move_to(edit.block_end); break;
    case 'Y': delete_to_eol(); break;
    case 'G': go_to_line(); break;
    case 'A': replace_command(); break;
    case 'F': find_command(); break;
    default: break;
    }
}

void toggle_hangul_key()
{
    toggle_hangul_mode();
    finish_syllable();
}

void insert_symbol()
{
    if (uint16_t code = choose_symbol()) put_symbol(code);
}

// Undo and redo step past a syllable in progress first, as every command
// that works on the text does.
void undo_key()
{
    finish_syllable();
    undo_change();
}

void redo_key()
{
    finish_syllable();
    redo_change();
}

// How the key's command joins the change before it.
ChangeKind change_of(uint16_t key)
{
    if (key == key::backspace) return composing ? change_typing : change_backspace;
    if (key == key::enter) return change_enter;
    if (key == key::del) return change_delete;
    if (key == key::tab || (key >= 0x20 && key <= 0x7F)) return change_typing;
    if ((key & jamo_key_bit) && key != key_toggle_hangul) return change_typing;
    return change_alone;
}

void show_banner() { show_start_banner(shared::hanja_font_handle != -1, dict_hanja != nullptr); }

// Runs the command of a key in the document window's key map; keys outside
// it go by the default rule. 1 when the dispatcher is to leave.
int run_key(uint16_t key)
{
    int rows = shared::text_rows;
    switch (key) {
    case key::backspace: backspace(); break;
    case key::tab: tab(); break;
    case key::ctrl_k: prefix_k(); break;
    case key::enter: enter(); break;
    case key::ctrl_q: prefix_q(); break;
    case key::ctrl_t: delete_word(); break;
    case key::ctrl_w: scroll_up(); break;
    case key::ctrl_y: delete_line(); break;
    case key::ctrl_z: scroll_down(); break;
    case key::shift_tab: back_tab(); break;
    case key::alt_i: show_banner(); break;
    case key::alt_k:
        toggle_layout();
        if (composing) cursor_right();
        break;
    case key::alt_z: invert_screen(); break;
    case key::alt_u: undo_key(); break;
    case key::alt_r: redo_key(); break;
    case key::alt_q: check_spelling(); break;
    case key::f8: insert_symbol(); break;
    case key::home: go_home(); break;
    case key::up: move_lines(-1); break;
    case key::pg_up: move_lines(-(rows + 1)); break;
    case key::left: cursor_left(); break;
    case key::right: cursor_right(); break;
    case key::end: go_end(); break;
    case key::down: move_lines(1); break;
    case key::pg_dn: move_lines(rows + 1); break;
    case key::ins: toggle_insert_mode(); break;
    case key_shift_ins: paste_clipboard(); break;
    case key::ctrl_ins: copy_block_to_clipboard(); break;
    case key::del: delete_char(); break;
    case key::ctrl_left: word_left(); break;
    case key::ctrl_right: word_right(); break;
    case key::ctrl_end: move_lines(rows - edit.cursor_row); break;
    case key::ctrl_pg_dn: go_to_text_end(); break;
    case key::ctrl_home: move_lines(-edit.cursor_row); break;
    case key::ctrl_pg_up: move_to(edit.text_start); break;
    case key_toggle_hangul: toggle_hangul_key(); break;
    case key::ctrl_l: run_search(); break;
    case key::f9: convert_to_hanja(); break;
    // The window commands, as the screen menu runs them.
    case key::ctrl_j: run_deferred(deferred_window_size); break;
    case key::alt_o: run_deferred(deferred_toggle_window); break;
    case key::alt_s: run_deferred(deferred_other_window); break;
    case key::alt_l: run_deferred(deferred_line_drawing); break;
    case key::f4: lines_to_ascii(); break;
    case key::f1: show_help(help_editor); break;
    default:
        if ((key & jamo_key_bit) && key != key_toggle_hangul) {
            jamo_key(uint16_t(key & 0x7FFF));
        } else if (key >= 0x20 && key <= 0x7F) {
            type_char(uint8_t(key));
        } else {
            return menu_shortcut(key);
        }
    }
    return 0;
}

}  // namespace

int dispatch_key(uint16_t key)
{
    last_key = key;
    begin_change(change_of(key));
    int leave = run_key(key);
    bool jamo = (key & jamo_key_bit) && key != key_toggle_hangul;
    if (composing && !jamo && key != key::backspace) end_composition();
    return leave || quit_flag;
}

void dispatch_keys()
{
    for (;;)
        if (dispatch_key(next_key(read_document))) return;
}

// The dispatcher and the menu bar take turns until the program is to end.
void editing_loop()
{
    while (!quit_flag) {
        dispatch_keys();
        if (quit_flag) break;
        // What the menus do is one change.
        begin_change(change_alone);
        run_menu_bar();
    }
}

}  // namespace kevo
