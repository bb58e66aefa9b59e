// Shade, block and box-drawing characters drawn for a 16x16 cell, so that
// lines run to the cell's edges and join the neighbouring cells.
#pragma once

#include <cstdint>

#include "glyph.h"

namespace fontgen {

// Arms of box character c (0xB3-0xDA): up, right, down, left; '0' none,
// '1' single, '2' double.
const char* box_arms(int c);

// The glyph of code page 437's code c (0xB0-0xDF).
Glyph16 box_glyph(int c);

}  // namespace fontgen
