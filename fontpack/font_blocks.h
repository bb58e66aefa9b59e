// The three font blocks, built into the container from fontpack/data.
#pragma once

#include <cstdint>

#include "font_layout.h"

namespace fontpack {

extern const uint8_t hangul_block[shared::hangul_block_size];
extern const uint8_t english_block[shared::english_block_size];
extern const uint8_t symbol_block[shared::symbol_block_size];

}  // namespace fontpack
