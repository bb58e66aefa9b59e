// Loading what KEVO needs before the screen is entered: the screen fonts from
// KEVO.FNT, the configuration from KEVO.CNF (made by TEPU when missing), the
// Hanja font KEVOHJ.FNT and the Hanja dictionary KEVO.DIC.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint32_t dict_syllables_size = 1900;
constexpr uint32_t dict_hanja_size = 10054;

// The two areas of the Hanja dictionary: both present or both absent.
inline uint8_t* dict_syllables = nullptr;
inline uint8_t* dict_hanja = nullptr;

// Releases both dictionary areas.
void release_dictionary();

// Finds `name` in the program directory, then in the current directory and
// along PATH; `path` (80 bytes) gets the name found. Returns 1 when found.
int find_resource_file(const char* name, char* path);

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
