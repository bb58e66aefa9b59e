// The editing loop: keys are read and run through the document window's key
// map until the program is to end.
#pragma once

#include <cstdint>

namespace kevo {

inline uint16_t last_key = 0;  // the key code being dispatched
inline uint8_t quit_flag = 0;  // set by the exit command; ends the editing loop

// Runs the editor until quit_flag is set.
void editing_loop();
// Reads and dispatches keys; returns when a key asked for the menu bar or
// the program is to end.
void dispatch_keys();
// Runs one key code through the key map; 1 when the dispatcher is to leave.
int dispatch_key(uint16_t key);

}  // namespace kevo
