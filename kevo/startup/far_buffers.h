// KEVO's large buffers from the far heap: giving them back, and the checks
// of the guards behind the document buffers.
#pragma once

#include <cstdint>

namespace kevo {

// Gives a block of shared::far_alloc back and marks it absent (nullptr).
void release_block(uint8_t** block);

// Stops the program when a write has gone past the end of a document buffer
// (their guards are checked whenever the program waits for a key).
void check_buffer_guards();

}  // namespace kevo
