// KEVO from start to end: speed check, command line, text screen, buffers,
// resources, the editing session, and the release of it all in reverse order.
#pragma once

#include <cstdint>

namespace kevo {

// The large buffers, reserved at start in this order and released at the end.
inline uint8_t* text_screen_save = nullptr;
inline uint8_t* document_buffer = nullptr;

// When set, the closing transition and the sign-off line run at the end.
inline bool restore_at_exit = true;
// The text cursor (1-based column and row) when the program started.
inline uint16_t saved_cursor_x = 1;
inline uint16_t saved_cursor_y = 1;

// Runs the whole program; returns its exit status (fatal errors end it earlier).
int run_kevo(int argc, char** argv);

}  // namespace kevo
