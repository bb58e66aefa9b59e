// The Hangul block: the three screen Hangul fonts one after another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace fontgen {

bool build_hangul_block(const Sources& sources, std::vector<uint8_t>* block, std::string* error);

}  // namespace fontgen
