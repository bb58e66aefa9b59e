// Shade, block and box-drawing characters drawn for a 16x16 cell, so that
// lines run to the cell's edges and join the neighbouring cells.
#pragma once

#include <cstdint>

#include "glyph.h"

namespace fontgen {

// The glyph of code page 437's code c (0xB0-0xDF).
Glyph16 box_glyph(int c);

}  // namespace fontgen
