// The DOS allocator of conventional memory: a chain of 16-byte memory control
// blocks in the real-mode memory itself, as DOS keeps it. Each block records
// its owner (the psp id of the program that reserved it).
#pragma once

#include <cstdint>

#include "machine_state.h"

namespace pc {

// The first control block; everything below it is the reserved low area
// (interrupt vectors, BIOS and DOS data).
constexpr uint16_t arena_start_segment = 0x0100;

// The functions below expect the machine lock to be held.

// Makes all conventional memory (m->memory_kb) one free block.
void mem_reset(Machine* m);
// Returns 0 or a DOS error: 7 when the chain is damaged, 8 (with *largest)
// when no free block is large enough.
int mem_alloc_for(Machine* m, uint16_t owner, uint16_t paragraphs, uint16_t* segment,
                  uint16_t* largest);
// 9 when `segment` is not a block owned by `owner`.
int mem_free_for(Machine* m, uint16_t owner, uint16_t segment);
int mem_resize_for(Machine* m, uint16_t owner, uint16_t segment, uint16_t paragraphs,
                   uint16_t* largest);
// Gives the block to another owner (exec hands a child its psp block this way).
int mem_set_owner(Machine* m, uint16_t segment, uint16_t owner);
// Frees every block of `owner`.
void mem_free_owner(Machine* m, uint16_t owner);
// Paragraphs of the largest free block (free neighbours counted as one) and of
// all free blocks together.
uint16_t mem_largest_paragraphs(Machine* m);
uint32_t mem_free_paragraphs(Machine* m);

}  // namespace pc
