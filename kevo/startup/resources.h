// Loading what KEVO needs before the screen is entered: the screen fonts from
// KEVO.FNT, the configuration from KEVO.CNF (made by TEPU when missing), the
// Hanja font KEVOHJ.FNT and the Hanja dictionary KEVO.DIC.
#pragma once

namespace kevo {

// Runs the font container and reads the configuration; opens the Hanja font
// and reads the dictionary when they can be had. 1 when fonts and
// configuration were loaded.
int load_fonts_and_config();

// Runs TEPU with the font addresses when there is no configuration. Ends the
// program with status 255 when TEPU.EXE is not in the current directory.
void start_config_maker();

// The font part table, and the Hanja cache emptied.
void init_font_tables();

// load_fonts_and_config followed, on success, by init_font_tables.
int load_resources();

}  // namespace kevo
