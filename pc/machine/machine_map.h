// Mapping an existing machine block (a DOS program attaching to its run).
#pragma once

#include "machine_state.h"

namespace pc {

constexpr uint32_t min_memory_kb = 64;
constexpr uint32_t max_memory_kb = 640;   // A000 is video memory

// Maps the block behind `fd` and makes it this process's machine; nullptr
// when fd is no machine block.
Machine* map_machine(int fd);

}  // namespace pc
