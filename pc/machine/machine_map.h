// The machine block of this process: a fresh one for a run, or an existing
// one mapped by a DOS program attaching to its run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine_state.h"

namespace pc {

constexpr uint32_t min_memory_kb = 64;
constexpr uint32_t max_memory_kb = 640;  // A000 is video memory

// Creates a block of zeros with its lock, marks this process as dospc and
// makes the block this process's machine in place of any it had. Returns
// nullptr and a message in `error` on failure.
Machine* new_machine(char* error, size_t error_size);

// Maps the block behind `fd` and makes it this process's machine; nullptr
// when fd is no machine block.
Machine* map_machine(int fd);

// The file descriptor of the block, inherited by child programs.
int machine_fd();

}  // namespace pc
