// Choosing the display adapter in text mode, and entering graphics for it.
#pragma once

#include <cstdint>

namespace tepu {

// The 19-character texts of the adapter list, in the order of their type numbers.
constexpr int adapter_count = 11;
extern const char adapter_texts[adapter_count][20];

// The text-mode dialog " Select Graphic Card ": returns the chosen type, 1 to 11.
// Ends the program with status 1 when the display is not in an 80-column text mode.
uint16_t choose_adapter();

// Enters graphics for `type` as the editor does, but with 22 text rows on every
// adapter, the Hercules page cleared before it is programmed, the whole screen cleared
// to the light background, and a red border on EGA and VGA. A type outside 1 to 11
// ends the program with status 1.
void enter_config_graphics(uint16_t type);

}  // namespace tepu
