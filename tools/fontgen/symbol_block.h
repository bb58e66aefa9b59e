// The 128 special symbols of codes 0xD480-0xD4FF, 16x16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace fontgen {

bool build_symbol_block(const Sources& sources, std::vector<uint8_t>* block, std::string* error);

}  // namespace fontgen
