// The text dialog of the configuration maker and its one-line editor.
#pragma once

#include <cstdint>

namespace tepu {

// Room of the input field, in characters.
constexpr int input_room = 67;

// A box with `prompt` and a field editing `text` (room for input_room + 1 bytes).
// Returns 1 when Enter stored the edited text (letters in capitals), 0 on ESC.
int ask_text(const char* prompt, char* text);

// Edits printable ASCII in the field at (x, y) (dots, lines); see ask_text.
int input_text(uint16_t x, uint16_t y, char* text);

// Blinks an 8-dot cursor at (x, y) until a key arrives, then reads it.
uint16_t wait_key_blinking(uint16_t x, uint16_t y);

}  // namespace tepu
