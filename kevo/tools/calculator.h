// The calculator of the first menu: an expression line and a result box near
// the bottom of the screen, the base conversion dialog on Alt+C, help on F1.
#pragma once

#include <cstdint>

namespace kevo {

// Returns 1 when left with ESC (the menu bar closes), 0 when left with another
// menu hot key, which stays in pending_key for the menus.
int calculator();

// Switches input_base, output_base or both; ESC changes nothing.
void base_dialog();

// Evaluates calc_line: 1 with the value, 0 after the error has been shown
// (calc_pos is then the cursor for the corrected line).
int evaluate_line(int64_t* store, int32_t* value);

// Shows message n while the reported place of the line blinks, until a key.
void calc_error(int n);

}  // namespace kevo
