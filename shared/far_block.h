// Blocks of the far heap, taken from the PC's DOS allocator.
#pragma once

#include <cstdint>

namespace shared {

// A block of at least `bytes` bytes at offset 0 of its own segment, or nullptr.
uint8_t* far_alloc(uint32_t bytes);
// Gives a block of far_alloc back (nullptr is ignored).
void far_free(uint8_t* block);
// Gives *block back and marks it absent (nullptr).
inline void release_block(uint8_t** block)
{
    far_free(*block);
    *block = nullptr;
}

// A block whose first `bytes` are followed by a guard pattern of
// far_guard_size bytes: a write past `bytes` shows in far_guard_intact.
constexpr uint32_t far_guard_size = 16;
uint8_t* far_alloc_guarded(uint32_t bytes);
// 1 while the pattern behind `bytes` is as far_alloc_guarded left it
// (nullptr counts as intact).
int far_guard_intact(const uint8_t* block, uint32_t bytes);
// Stops the program as a damaged memory chain does unless the guard is intact.
void check_far_guard(const uint8_t* block, uint32_t bytes, const char* what);

}  // namespace shared
