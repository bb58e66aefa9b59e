/*
 * Takes the program from its fonts to the menus and owns the two ways out of them. The record is
 * filled with defaults, then from an old file, and the dialogs edit that one global until it is
 * written or dropped. Both exits close the help box and leave graphics before the program ends, so
 * any message appears in text mode.
 */
#include "config_maker.h"

#include <cstring>

#include "adapter.h"
#include "adapter_dialog.h"
#include "boxes.h"
#include "config_menu.h"
#include "dospc.h"
#include "font_handoff.h"
#include "johab_glyphs.h"
#include "mighty_reorder.h"

namespace tepu {

shared::ConfigRecord config = {};

namespace {

// Null while no box is open, which lets the program quit before or during the opening of the box.
uint8_t* help_box = nullptr;
constexpr uint16_t help_box_col = 3, help_box_width = 74, help_box_height = 8, help_box_lowest = 80;

void close_help_box()
{
    // The row is worked out again here, so the adapter must still be the one the box was opened
    // under.
    if (help_box) shared::close_box(help_box_col, help_box_row(), help_box);
    help_box = nullptr;
}

enum class SaveResult { written, not_created, cut_short };

// Writes the whole file; a write cut short (a full disk) removes what was written.
SaveResult write_config_file()
{
    int handle = -1;
    if (dos::file_create(shared::config_file_name, &handle) != 0) return SaveResult::not_created;
    uint8_t bytes[shared::config_file_length];
    std::memcpy(bytes, shared::tepu_config_header, shared::config_header_length);
    bytes[shared::config_header_length] = shared::config_header_end;
    std::memcpy(bytes + shared::config_record_offset, &config, sizeof config);
    uint32_t done = 0;
    // DOS reports a full disk as a successful write with a smaller count, hence the comparison of
    // done.
    const bool complete = dos::file_write(handle, bytes, sizeof bytes, &done) == 0 && done == sizeof bytes;
    // The close comes first in the condition so that the handle is released even after a failed
    // write, before the file is deleted.
    if (dos::file_close(handle) == 0 && complete) return SaveResult::written;
    dos::file_delete(shared::config_file_name);
    return SaveResult::cut_short;
}

}  // namespace

uint16_t help_box_row()
{
    uint16_t fits = shared::lowest_box_row(help_box_height);
    return fits < help_box_lowest ? fits : help_box_lowest;
}

void open_help_box()
{
    help_box = shared::open_box(help_box_col, help_box_row(), help_box_width, help_box_height);
    if (!help_box) quit_config_maker();
}

void set_config_defaults(shared::ConfigRecord* record)
{
    *record = {};
    // The count of 4 includes the ending zero.
    std::memcpy(record->default_ext, "HAN", 4);
    record->tab_size = 4;
    std::memcpy(record->frame_program, "LUMOK.EXE", 10);
}

void read_old_config(shared::ConfigRecord* record)
{
    int handle = -1;
    if (dos::file_open(shared::config_file_name, dos::open_read, &handle) != 0) return;
    char header[shared::config_record_offset];
    uint32_t done = 0;
    // The buffer is exactly config_record_offset long, so after this read the file stands at the
    // record.
    if (dos::file_read(handle, header, sizeof header, &done) == 0 && done == sizeof header &&
        std::memcmp(header, shared::tepu_config_header, shared::config_header_length) == 0)
        shared::read_config_record(handle, record);
    dos::file_close(handle);
}

void save_config_and_exit()
{
    SaveResult result = write_config_file();
    close_help_box();
    shared::leave_graphics();
    if (result == SaveResult::cut_short) {
        dos::console_print("\n\tKEVO.CNF could not be written completely; nothing was saved.\n");
        dos::exit_program(255);
    }
    dos::exit_program(0);
}

void quit_config_maker()
{
    close_help_box();
    shared::leave_graphics();
    dos::exit_program(255);
}

void config_maker_main(int argc, char** argv)
{
    if (!receive_fonts(argc, argv)) {
        dos::console_print("\a\n\t\tFatal Error H1734 : Font not found..!");
        dos::exit_program(255);
    }
    // Defaults go first because read_old_config may leave the record untouched.
    set_config_defaults(&config);
    read_old_config(&config);

    // The choice replaces an adapter type read from the old file.
    config.adapter_type = choose_adapter();
    enter_config_graphics(config.adapter_type);
    if (config.adapter_type == shared::mighty_adapter)
        shared::mighty_reorder(shared::hangul_font_area, shared::english_font_area, shared::symbol_font_area);

    config_menu_bar();
}

}  // namespace tepu
