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

// The status a program (and dospc) ends with when the chain of control
// blocks is found damaged: the machine stops instead of running on.
constexpr int status_memory_damaged = 125;

// Says "Memory allocation error" naming the program (and what was found
// damaged) on standard error and ends this process with status_memory_damaged.
// Call it without the machine lock.
[[noreturn]] void stop_on_damaged_memory(const char* program, const char* what);
// The same for a damaged chain.
[[noreturn]] void stop_on_damaged_chain(const char* program);

// The functions below expect the machine lock to be held.

// 0 when the chain of control blocks is whole, 7 when it is damaged.
int mem_check(Machine* m);

// Makes all conventional memory (m->memory_kb) one free block.
void mem_reset(Machine* m);
// Returns 0 or a DOS error: 7 when the chain is damaged, 8 (with *largest)
// when no free block is large enough.
int mem_alloc_for(Machine* m, uint16_t owner, uint16_t paragraphs, uint16_t* segment, uint16_t* largest);
// 9 when `segment` is not a block owned by `owner`.
int mem_free_for(Machine* m, uint16_t owner, uint16_t segment);
int mem_resize_for(Machine* m, uint16_t owner, uint16_t segment, uint16_t paragraphs, uint16_t* largest);
// Gives the block to another owner (exec hands a child its psp block this way).
int mem_set_owner(Machine* m, uint16_t segment, uint16_t owner);
// Frees every block of `owner`; 7 when the chain is damaged.
int mem_free_owner(Machine* m, uint16_t owner);
// Paragraphs of the largest free block (free neighbours counted as one) and of
// all free blocks together.
uint16_t mem_largest_paragraphs(Machine* m);
uint32_t mem_free_paragraphs(Machine* m);

}  // namespace pc
