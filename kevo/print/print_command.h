// The print command and the entries of the print menu that choose the
// destination, printer, density, Hangul printer font, spacing and range.
#pragma once

#include <cstdint>

namespace kevo {

// Item `item` (1-based) of the print menu; 0 keeps the menu open, 1 closes the bar.
int print_menu_item(int item);

// The deferred print command: the range from print_range, then print_document.
void run_print_command();

// Prints from start to print_end (the module printer: to the end of the
// text); false when nothing ran.
bool print_document(const uint8_t* start);

// The module printer's raw text: 0, or -1 when the printer is not ready.
int print_module_text(const uint8_t* start);

// The spacing dialog; 1 when a new spacing was set.
int choose_spacing();

}  // namespace kevo
