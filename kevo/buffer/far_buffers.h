// KEVO's large buffers from the far heap, the checks of the guards behind
// the document buffers, and the PC's rescue of unsaved text: where both
// windows' texts and names are, told at every key wait.
#pragma once

#include <cstdint>

namespace kevo {

// The DOS text screen and its cursor (1-based column and row) as the program
// found them, given back at the end and around a DOS shell.
inline uint8_t* text_screen_save = nullptr;
inline uint16_t saved_cursor_x = 1;
inline uint16_t saved_cursor_y = 1;

// The first document's buffer, reserved at start after the text screen save.
inline uint8_t* document_buffer = nullptr;

// The second document's buffer, taken when the second window first opens and
// kept until the program ends.
constexpr uint32_t second_buffer_size = 65536;
inline uint8_t* second_buffer = nullptr;

// The buffer a file is read through; its size is kept free for it.
constexpr uint32_t work_buffer_size = 65535;

// Stops the program when a write has gone past the end of a document buffer
// (their guards are checked whenever the program waits for a key).
void check_buffer_guards();

// Tells the PC the active window's text and the other window's (when two are open).
void note_texts_for_rescue();

}  // namespace kevo
