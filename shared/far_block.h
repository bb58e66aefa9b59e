// Blocks of the far heap, taken from the PC's DOS allocator.
#pragma once

#include <cstdint>

namespace shared {

// A block of at least `bytes` bytes at offset 0 of its own segment, or nullptr.
uint8_t* far_alloc(uint32_t bytes);
// Gives a block of far_alloc back (nullptr is ignored).
void far_free(uint8_t* block);

}  // namespace shared
