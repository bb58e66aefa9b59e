// The message box, the yes/no question and the two-choice box they share
// with the critical-error question.
#pragma once

#include <cstdint>
#include <cstring>

#include "key_codes.h"

namespace kevo {

// "%s. ESC 를 눌러주세요" with text in a box in the middle of the screen; waits for ESC.
void message_box(const char* text);

// The message that count characters were left out of a paste or a copy,
// having no code in Johab (to_johab) or UTF-8.
void show_left_out(int to_johab, uint32_t count);

// Returns 'Y', 'N' or shared::cancelled (ESC, or no memory for the box).
int ask_yes_no(const char* text);

constexpr int first_choice = 1;
constexpr int second_choice = 2;

// In the box (20, 39, 40, 10) opened by the caller: text at x text_x, y 158,
// the two choices at first_x and second_x under a rule, and a bar that any
// key but Enter and ESC moves. Returns first_choice or second_choice for
// Enter, shared::cancelled for ESC.
int choose_of_two(const char* text, uint16_t text_x, const char* first, uint16_t first_x, const char* second,
                  uint16_t second_x);

// The x that centres a text of that many bytes on the screen.
inline uint16_t centred_x(const char* text) { return uint16_t(320 - 4 * std::strlen(text)); }

}  // namespace kevo
