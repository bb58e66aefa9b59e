// The one-line input editor of every prompt: file names, search strings,
// line numbers, commands; with Hangul, Hanja and symbols where allowed.
#pragma once

#include <cstdint>

namespace kevo {

constexpr uint16_t line_max = 80;

// Edits text (room for max + 1 bytes, max at most 80) in a field at pixel
// (x, y), max columns wide, cursor starting at byte pos; select shows the
// proposed text selected, so that typing a character first replaces it.
// Callers set prompt_hangul (input/key_reader.h) when the field takes
// Hangul, Hanja and symbols; the line clears it when it ends.
// Returns 1 for Enter (text holds the line), 0 for ESC or a menu hot key
// (text unchanged; the hot key is left in pending_key).
int edit_line(uint16_t x, uint16_t y, uint16_t max, uint16_t pos, int select, char* text);

}  // namespace kevo
