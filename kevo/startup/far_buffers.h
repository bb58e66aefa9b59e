// KEVO's large buffers from the far heap: giving them back.
#pragma once

#include <cstdint>

namespace kevo {

// Gives a block of shared::far_alloc back and marks it absent (nullptr).
void release_block(uint8_t** block);

}  // namespace kevo
