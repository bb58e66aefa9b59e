// KEVOHJ.FNT: the 16x16 glyphs of the 4888 Hanja in code order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace fontgen {

bool build_hanja_font(const Sources& sources, std::vector<uint8_t>* file, std::string* error);

}  // namespace fontgen
