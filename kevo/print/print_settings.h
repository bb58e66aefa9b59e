// The print settings that hold from one print command to the next, and the
// range of the command that runs. The printer kind and the Hangul printer
// font live with the configuration's running settings (config_record.h).
#pragma once

#include <cstdint>

#include "config_record.h"

namespace kevo {

// m of ESC * m, one per printer kind: the density lists set them and the kind
// in use picks its own, so a row never goes out in a mode its printer lacks.
inline uint8_t eight_pin_density = 1;         // 120 dpi, one byte a column
inline uint8_t twenty_four_pin_density = 39;  // 180 dpi, three bytes a column
inline uint8_t bit_image_density() { return shared::printer_24_pin ? twenty_four_pin_density : eight_pin_density; }

inline bool print_to_screen = false;  // the preview instead of the printer
inline uint16_t print_range = 0;      // 0 whole document, 1 block

// What the command prints: from print_start up to, not including, print_end.
inline const uint8_t* print_start = nullptr;
inline const uint8_t* print_end = nullptr;

}  // namespace kevo
