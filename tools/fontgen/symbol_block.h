// The 128 special symbols of codes 0xD480-0xD4FF, 16x16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace fontgen {

// The character of symbol k (trail byte 0x80 + k); 0 for the box characters
// 0x30-0x5F, which are drawn (box_drawing.h).
uint32_t symbol_code_point(int k);

bool build_symbol_block(const Sources& sources, std::vector<uint8_t>* block, std::string* error);

}  // namespace fontgen
