// The checks of the guards behind KEVO's document buffers.
#pragma once

#include <cstdint>

namespace kevo {

// Stops the program when a write has gone past the end of a document buffer
// (their guards are checked whenever the program waits for a key).
void check_buffer_guards();

}  // namespace kevo
