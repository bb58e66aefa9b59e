/*
 * Leaves the graphics screen to run a command, a shell or a helper program, or just to show the
 * DOS screen, and then brings the editor back. The editing screen is saved before graphics mode is
 * left, and a child's text screen is kept before graphics mode returns, since each can be copied
 * only while it is shown. leave_for_dos, keep_user_screen and back_to_editor are these steps;
 * run_shell does the first by hand to fit in its memory check and the question about unsaved
 * changes. The save area belongs to the command until back_to_editor frees it.
 */
#include "files/dos_shell.h"

#include <cstdio>
#include <cstring>

#include "adapter.h"
#include "boxes.h"
#include "buffer/far_buffers.h"
#include "config_record.h"
#include "delay.h"
#include "display/status_line.h"
#include "dospc.h"
#include "draw_text.h"
#include "far_block.h"
#include "files/document_commands.h"
#include "files/file_status.h"
#include "hangul/keyboard_layouts.h"
#include "input/key_reader.h"
#include "johab_literal.h"
#include "raster.h"
#include "widgets/input_line.h"
#include "widgets/message_boxes.h"

namespace kevo {

namespace {

constexpr uint32_t shell_memory_kb = 27;

// A unit is four screen lines of 80 bytes, and 4 bytes are added: 100 units need 32004 bytes.
uint8_t* alloc_screen_save() { return shared::far_alloc(uint32_t(shared::screen_units()) * 4 * 80 + 4); }

// A null path, from a variable that is not set, counts as no file.
bool existing_file(const char* path) { return path && file_status(path) >= status_read_only; }

// A program searched in the current directory, then along PATH, that is a file.
bool find_existing(const char* name, char* path)
{
    // The order matters: an empty name is not searched for, and path is read only after the search
    // has succeeded.
    return name[0] && dos::find_program(name, path) == 0 && existing_file(path);
}

void show_user_screen(bool dissolve)
{
    shared::leave_graphics();
    if (dissolve) {
        shared::dissolve_in(text_screen_save);
    } else {
        shared::clear_text_screen();
        shared::restore_text_screen(text_screen_save);
    }
    // The saved position counts from 1 and the video service from 0; keep_user_screen adds the 1
    // again.
    dos::video_set_cursor_pos(saved_cursor_y - 1, saved_cursor_x - 1);
}

// Saves the editing screen and shows the user's DOS screen; nullptr (with the
// memory message shown) when the save area cannot be had.
uint8_t* leave_for_dos()
{
    // Allocated before the screen changes, so a failure can still be reported in the editor.
    uint8_t* save = alloc_screen_save();
    if (!save) {
        message_box(JOHAB("기억용량이 모자랍니다"));
        return nullptr;
    }
    shared::save_area(0, 0, 80, shared::screen_units(), save);
    show_user_screen(false);
    return save;
}

// Keeps the DOS screen as the child left it for the next visit.
void keep_user_screen()
{
    // Must run before back_to_editor, which leaves the text screen.
    shared::save_text_screen(text_screen_save);
    int row, col;
    dos::video_get_cursor_pos(&row, &col);
    saved_cursor_x = uint16_t(col + 1);
    saved_cursor_y = uint16_t(row + 1);
}

// Graphics mode has to be back before the saved picture can be restored. save is freed here and
// must not be used afterwards.
void back_to_editor(uint8_t* save)
{
    shared::select_adapter();
    shared::restore_area(0, 0, save);
    shared::far_free(save);
}

void wait_to_return(const char* text)
{
    dos::console_print(text);
    // Holds the child's output on the screen until the user has read it.
    dos::key_read();
    dos::console_print("\n");
}

}  // namespace

int run_dos_command()
{
    const char* comspec = dos::get_env("COMSPEC");
    if (!existing_file(comspec)) {
        message_box(JOHAB("COMMAND.COM이 없습니다"));
        return 0;
    }
    constexpr uint16_t col = 13, row = 35;
    uint8_t* box = shared::open_box(col, row, 54, 11);
    if (!box) return 1;
    shared::draw_text(232, 142, JOHAB("실행 시킬 도스 명령은 ?"));
    shared::draw_line(105, 160, 534, 160);
    // The user may switch mode or layout while typing the command; both are put back so that
    // typing in the document goes on as before.
    uint8_t hangul = hangul_mode, layout = shared::keyboard_layout;
    prompt_hangul = 1;
    hangul_mode = 0;  // the command starts in English; Shift+Space switches
    // Edited in place, so the last command is proposed at the next visit.
    int answered = edit_line(112, 164, 51, uint16_t(std::strlen(saved_command)), 1, saved_command);
    hangul_mode = hangul;
    shared::keyboard_layout = layout;
    show_input_mode();
    // Closed before the screen is saved, so the editor comes back without the box.
    shared::close_box(col, row, box);
    if (!answered || !saved_command[0]) return 0;

    uint8_t* save = leave_for_dos();
    if (!save) return 0;
    // Large enough: "/c " and at most 51 characters with the closing zero take 55 bytes.
    char tail[64];
    std::snprintf(tail, sizeof tail, "/c %s", saved_command);
    int status;
    dos::exec_program(comspec, tail, &status);
    wait_to_return("\n\t\tPress any key to return  [KEVO]. . .");
    keep_user_screen();
    back_to_editor(save);
    return 1;
}

int run_shell()
{
    // A copy: the environment moves when PROMPT is put into it.
    char comspec[80];
    std::snprintf(comspec, sizeof comspec, "%s", dos::get_env("COMSPEC") ? dos::get_env("COMSPEC") : "");
    if (!comspec[0] || !existing_file(comspec)) {
        shared::error_beep();
        message_box(JOHAB("COMMAND.COM 을 찾을수 없읍니다"));
        return 0;
    }
    uint8_t* save = alloc_screen_save();
    // Measured while the save area is held, so the figure checked and shown already excludes it.
    uint32_t free_kb = dos::mem_largest_free() / 1024;
    if (!save || free_kb < shell_memory_kb) {
        shared::far_free(save);
        shared::error_beep();
        message_box(JOHAB("기억 용량이 모자랍니다"));
        return 0;
    }
    // Asked while the editor's screen can still show boxes. Only cancelling stops the command;
    // after 'N' the shell runs with the changes still in memory.
    if (ask_save_changes() == shared::cancelled) {
        shared::far_free(save);
        return 0;
    }
    shared::save_area(0, 0, 80, shared::screen_units(), save);
    show_user_screen(true);
    dos::set_env("PROMPT", "Type \"EXIT\" to return to __KEVO__$_$p$g");
    char line[64];
    std::snprintf(line, sizeof line, "From [KEVO] :      Available memory = %luK", (unsigned long)free_kb);
    dos::console_print(line);
    // Drops keys typed ahead, which the shell would otherwise take as input.
    dos::key_flush();
    int status;
    dos::exec_program(comspec, "", &status);
    keep_user_screen();
    // Comes after keep_user_screen, so the copy is taken before the screen dissolves.
    shared::dissolve_out();
    back_to_editor(save);
    return 1;
}

int show_dos_screen()
{
    uint8_t* save = leave_for_dos();
    if (!save) return 0;
    // The clock is not drawn while the text screen is shown.
    uint8_t clock = shared::show_clock;
    shared::show_clock = 0;
    read_key(read_plain);
    shared::show_clock = clock;
    // No program has run, so text_screen_save is still right and is not taken again.
    back_to_editor(save);
    return 0;
}

int find_file()
{
    char path[80];
    if (!find_existing("FILE.RUN", path)) {
        message_box(JOHAB("찾기 위한 파일이 없읍니다"));
        return 0;
    }
    constexpr uint16_t col = 26, row = 17;
    uint8_t* box = shared::open_box(col, row, 33, 11);
    if (!box) return 1;
    shared::draw_text(232, 70, JOHAB("찾을 파일이름을 적으세요"));
    shared::draw_line(209, 88, 470, 88);
    prompt_hangul = 0;
    // An earlier pattern is proposed selected; an empty one leaves nothing to select.
    int answered = edit_line(216, 92, 30, uint16_t(std::strlen(find_pattern)), find_pattern[0] != 0, find_pattern);
    // The box is still open when the screen is saved, so it returns with the editor and is closed
    // afterwards on both paths.
    uint8_t* save = answered && find_pattern[0] ? leave_for_dos() : nullptr;
    if (!save) {
        shared::close_box(col, row, box);
        return 0;
    }
    dos::key_flush();
    int status;
    dos::exec_program(path, find_pattern, &status);
    wait_to_return("\n   Press any key to return  [ KEVO ]. . .");
    keep_user_screen();
    back_to_editor(save);
    shared::close_box(col, row, box);
    return 1;
}

int run_frame_program()
{
    char name[sizeof shared::config.frame_program + 1];
    // The configured name may fill its array without a closing zero, so the precision limits the
    // read and name has one byte more.
    std::snprintf(name, sizeof name, "%.*s", int(sizeof shared::config.frame_program), shared::config.frame_program);
    char path[80];
    if (!find_existing(name, path)) {
        shared::error_beep();
        message_box(JOHAB("그림틀 파일이 없읍니다"));
        return 0;
    }
    uint8_t* save = leave_for_dos();
    if (!save) return 0;
    dos::key_flush();
    int status;
    dos::exec_program(path, "", &status);
    keep_user_screen();
    back_to_editor(save);
    return 1;
}

}  // namespace kevo
