// Hangul from an outline font whose syllables are composites of jamo glyphs
// (initial, medial and, when there is one, final): each component drawn on
// its own gives the piece exactly as the design places it.
#pragma once

#include <string>

#include "hangul_source.h"

namespace fontgen {

// The pieces at the size where the syllables fill `ink` dots of the 16x16
// cell, or an empty function when the font cannot be read that way; dots
// inked from `coverage` percent (see render_glyph_index).
PieceSource outline_hangul_source(const std::string& path, int ink, int coverage);

}  // namespace fontgen
