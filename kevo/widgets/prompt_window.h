// The small prompt window in the top-left corner: a title over one input
// line (the line number of ^Q G, the search strings and options).
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint16_t prompt_window_field = 37;  // columns of its input line

// Shows title and edits text (room for max + 1 bytes, max at most 37), the
// cursor at its end; hangul allows Hangul, Hanja and symbols. F1 shows the
// help on searching and asks again. 1 for Enter, 0 for ESC, another hot key
// or no memory.
int ask_in_prompt_window(const char* title, char* text, uint16_t max, int hangul);

}  // namespace kevo
