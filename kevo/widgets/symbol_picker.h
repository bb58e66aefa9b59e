// The chooser of the 127 special symbols (F8 in the document and in prompts).
#pragma once

#include <cstdint>

namespace kevo {

// The chosen symbol's code (0xD480 to 0xD4FE), or 0 on ESC. The chooser
// reopens on the page and cell where it was left.
uint16_t choose_symbol();

}  // namespace kevo
