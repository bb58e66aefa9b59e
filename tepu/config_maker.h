// The configuration maker: start, the record it edits, saving and quitting.
#pragma once

#include "config_record.h"

namespace tepu {

// The record being made, from the defaults (or the old file) to the final write.
extern shared::ConfigRecord config;

// The whole program: fonts, defaults, adapter, graphics, menus. Never returns.
[[noreturn]] void config_maker_main(int argc, char** argv);

// "HAN", tab size 4, "LUMOK.EXE", the nine words from printer_type to background 0.
void set_config_defaults(shared::ConfigRecord* record);

// Reads KEVO.CNF of the current directory over `record` when its header is ours
// ("Ver 2.1"); any other header, a short file or no file leaves the record alone.
void read_old_config(shared::ConfigRecord* record);

// Writes KEVO.CNF (header, 0x1A, the record) and ends with status 0, also when the
// file cannot be created; a write cut short by a full disk removes the file, says so
// and ends with 255.
[[noreturn]] void save_config_and_exit();

// Ends without writing, status 255.
[[noreturn]] void quit_config_maker();

// The box of the help line: row 80, or higher where the adapter shows fewer lines,
// so that its frame and shadow are seen. Opened once (a box that cannot be had
// quits), closed by both ends of the program.
uint16_t help_box_row();
void open_help_box();

}  // namespace tepu
