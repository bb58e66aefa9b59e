// The English block: 32 control glyphs, six 8x16 fonts for 0x20-0x7F and the
// 128 high glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources.h"

namespace fontgen {

// False (with a message) when a source lacks a glyph it must give.
bool build_english_block(const Sources& sources, std::vector<uint8_t>* block, std::string* error);

}  // namespace fontgen
