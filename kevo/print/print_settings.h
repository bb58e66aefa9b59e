// The print settings that hold from one print command to the next, and the
// range of the command that runs. The printer kind and the Hangul printer
// font live with the configuration's running settings (config_record.h).
#pragma once

#include <cstdint>

namespace kevo {

inline uint8_t bit_image_density = 1;     // m of ESC * m
inline bool print_to_screen = false;      // the preview instead of the printer
inline uint16_t print_range = 0;          // 0 whole document, 1 block

// What the command prints: from print_start up to, not including, print_end.
inline const uint8_t* print_start = nullptr;
inline const uint8_t* print_end = nullptr;

}  // namespace kevo
