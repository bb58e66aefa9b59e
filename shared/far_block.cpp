/*
 * Hands out DOS memory as host pointers and can put a known byte pattern behind a block to show
 * writes past its end; the check needs the same byte count as the allocation.
 */
#include "far_block.h"

#include "dospc.h"

namespace shared {

uint8_t* far_alloc(uint32_t bytes)
{
    // Rounds up to 16-byte paragraphs: 17 bytes take 2.
    uint32_t paragraphs = (bytes + 15) / 16;
    uint16_t segment = 0, largest = 0;
    if (paragraphs > 0xFFFF || dos::mem_alloc(uint16_t(paragraphs), &segment, &largest) != 0) return nullptr;
    return dos::far_ptr(segment, 0);
}

void far_free(uint8_t* block)
{
    // Needs the very pointer far_alloc returned, which lies at offset 0 of its segment.
    if (block) dos::mem_free(uint16_t((block - dos::memory()) >> 4));
}

namespace {
uint8_t guard_byte(uint32_t i) { return uint8_t(0xA5 ^ (i * 0x3B)); }
}  // namespace

uint8_t* far_alloc_guarded(uint32_t bytes)
{
    uint8_t* block = far_alloc(bytes + far_guard_size);
    if (block)
        for (uint32_t i = 0; i < far_guard_size; i++) block[bytes + i] = guard_byte(i);
    return block;
}

int far_guard_intact(const uint8_t* block, uint32_t bytes)
{
    // A failed allocation has no guard, so null counts as intact.
    if (!block) return 1;
    for (uint32_t i = 0; i < far_guard_size; i++)
        if (block[bytes + i] != guard_byte(i)) return 0;
    return 1;
}

void check_far_guard(const uint8_t* block, uint32_t bytes, const char* what)
{
    if (!far_guard_intact(block, bytes)) dos::memory_damaged(what);
}

}  // namespace shared
