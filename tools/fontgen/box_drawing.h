// Shade, block and box-drawing characters drawn for a 16x16 cell, so that
// lines run to the cell's edges and join the neighbouring cells.
#pragma once

#include <cstdint>
#include <vector>

#include "glyph.h"

namespace fontgen {

// Arms of box character c (0xB3-0xDA): up, right, down, left; '0' none,
// '1' single, '2' double.
const char* box_arms(int c);

// The lines of box character c (0xB3-0xDA) on a square grid of `size` dots,
// row by row: a single line on dot `centre`, double lines `gap` dots either
// side of it. Double arms are the outline of the union of their bands, so
// that double corners and junctions join without crossing; single arms run
// from the edge to the centre, stopping at a double band.
using BoxLines = std::vector<bool>;
BoxLines box_lines(int c, int size, int centre, int gap);

// The glyph of code page 437's code c (0xB0-0xDF).
Glyph16 box_glyph(int c);

}  // namespace fontgen
